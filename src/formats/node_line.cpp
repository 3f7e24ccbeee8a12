#include "formats/node_line.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "formats/line_text.h"

namespace morvane {

std::vector<Point> line_points(const RecordTree& tree, NodeIndex node) {
  std::vector<Point> points;
  if (!tree.contains(node)) return points;
  std::vector<NodeIndex> line = tree.ancestors(node);
  std::reverse(line.begin(), line.end());
  line.push_back(node);
  std::array<bool, kPointCount> taken{};
  for (const NodeIndex n : line) {
    const Move mv = tree.nodes()[n].mv;
    if (!mv.on_board()) continue;
    const Point p = Point::at(mv.x(), mv.y());
    if (taken[p.index]) continue;
    taken[p.index] = true;
    points.push_back(p);
  }
  return points;
}

bool reaches_root(const RecordTree& tree, NodeIndex node) {
  if (!tree.contains(node) || tree.nodes()[node].mv.is_deleted()) return false;
  if (node == kRootNode) return true;
  const std::vector<NodeIndex> above = tree.ancestors(node);
  return !above.empty() && above.back() == kRootNode;
}

std::string line_notation(const RecordTree& tree, NodeIndex node, std::size_t max_chars) {
  const std::vector<Point> points = line_points(tree, node);
  std::string whole = export_notation(points);
  if (whole.size() <= max_chars) return whole;

  std::vector<std::string> moves;
  moves.reserve(points.size());
  for (const Point p : points) moves.push_back(export_notation(std::span<const Point>(&p, 1)));
  const std::string_view gap = "…";
  // Whole moves from the front and the back in turn, while they fit beside the gap.
  std::size_t front = 0;
  std::size_t back = 0;
  std::size_t used = gap.size();
  for (bool from_front = true; front + back < moves.size(); from_front = !from_front) {
    const std::string& next = from_front ? moves[front] : moves[moves.size() - 1 - back];
    if (used + next.size() > max_chars) break;
    used += next.size();
    (from_front ? front : back) += 1;
  }
  std::string out;
  for (std::size_t i = 0; i < front; ++i) out += moves[i];
  out += gap;
  for (std::size_t i = moves.size() - back; i < moves.size(); ++i) out += moves[i];
  return out;
}

}  // namespace morvane

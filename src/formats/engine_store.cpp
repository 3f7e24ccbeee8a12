#include "formats/engine_store.h"

#include <algorithm>

#include "core/position_keys.h"
#include "formats/db_format.h"
#include "formats/node_line.h"

namespace morvane {

std::string engine_eval_label(const EngineEval& eval) {
  // A database keeps a win's length counted from the start of the game and shows it
  // counted from the position read, so "W<n>" comes back as another number: a proven win
  // or loss is kept as the bare letter, which comes back as it went.
  switch (eval.kind) {
    case EngineEval::Kind::Win: return "W";
    case EngineEval::Kind::Loss: return "L";
    case EngineEval::Kind::Chance: break;
  }
  // 0% and 100% would be no evaluation in the file, and neither would 50% (an evaluation
  // of 0): the nearest percentages that are one stand for them.
  int percent = std::clamp(eval.percent, 1, 99);
  if (percent == 50) percent = 51;
  std::string label = std::to_string(percent);
  label.push_back('%');
  return label;
}

namespace {

// The child of `node` whose position is `key` up to the board's symmetries: its move, or
// a mirror image or turn of it. `here` is the node's line.
std::optional<NodeIndex> child_reaching(const RecordTree& tree, NodeIndex node, std::vector<Point> here,
                                        PositionKey key) {
  std::size_t seen = 0;  // a corrupt file's sibling links can loop
  for (NodeIndex c = tree.nodes()[node].first_child; c != kNoNode && seen < tree.node_count();
       c = tree.nodes()[c].next_sibling, ++seen) {
    const Move mv = tree.nodes()[c].mv;
    if (!mv.on_board()) continue;
    const Point p = Point::at(mv.x(), mv.y());
    if (std::find(here.begin(), here.end(), p) != here.end()) continue;
    here.push_back(p);
    const bool same = canonical_key(here) == key;
    here.pop_back();
    if (same) return c;
  }
  return std::nullopt;
}

}  // namespace

bool store_verdict(const RecordTree& tree, NodeIndex node, const EngineVerdict& verdict,
                   const std::function<bool(const TreeChange&)>& apply) {
  if (!tree.contains(node)) return false;
  bool changed = false;
  std::vector<Point> moves = line_points(tree, node);
  // Two lines can reach one position (a move and its mirror image): the better one, the
  // first, labels it.
  std::vector<NodeIndex> labelled;
  for (const EngineLine& line : verdict.lines) {
    // A move onto a stone is no child of this position.
    if (std::find(moves.begin(), moves.end(), line.move) != moves.end()) continue;
    moves.push_back(line.move);
    const PositionKey key = canonical_key(moves);
    moves.pop_back();
    std::optional<NodeIndex> child = tree.find_child(node, line.move.x(), line.move.y());
    // The position may be there under another move: the verdict goes onto it, not onto a twin.
    if (!child) child = child_reaching(tree, node, moves, key);
    if (!child) {
      const AddMoveChange add{node, static_cast<std::uint8_t>(line.move.x()), static_cast<std::uint8_t>(line.move.y()),
                              key};
      if (!apply(add)) continue;
      changed = true;
      child = tree.find_child(node, line.move.x(), line.move.y());
      if (!child) continue;
    }
    if (std::find(labelled.begin(), labelled.end(), *child) != labelled.end()) continue;
    labelled.push_back(*child);
    const std::string label = engine_eval_label(line.eval);
    if (board_text_half(tree.nodes()[*child].texts) != kNoText16) {
      // A text of the user's own stays; an older evaluation gives way to this one.
      if (!carries_evaluation(tree, *child)) continue;
      if (tree.text_pool().board_text(tree.nodes()[*child].texts, TextEncoding::UTF8) == label) continue;
    }
    // A full text pool refuses the label: the move stays without it.
    if (apply(SetTextChange{true, label, {*child}})) changed = true;
  }
  return changed;
}

bool store_verdict(RecordTree& tree, NodeIndex node, const EngineVerdict& verdict) {
  return store_verdict(tree, node, verdict, [&tree](const TreeChange& change) { return apply_tree_change(tree, change); });
}

bool carries_evaluation(const RecordTree& tree, NodeIndex node) {
  if (!tree.contains(node)) return false;
  const std::uint32_t texts = tree.nodes()[node].texts;
  if (board_text_half(texts) == kNoText16) return false;
  // Evaluation labels are ASCII, so any text encoding reads them alike.
  const std::optional<std::string> text = tree.text_pool().board_text(texts, TextEncoding::UTF8);
  return text && is_eval_label(*text);
}

bool has_evaluation(const RecordTree& tree, NodeIndex node) {
  if (!tree.contains(node)) return false;
  for (NodeIndex child = tree.nodes()[node].first_child; child != kNoNode; child = tree.nodes()[child].next_sibling) {
    if (!tree.nodes()[child].mv.is_deleted() && carries_evaluation(tree, child)) return true;
  }
  return false;
}

}  // namespace morvane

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

bool store_verdict(const RecordTree& tree, NodeIndex node, const EngineVerdict& verdict,
                   const std::function<bool(const TreeChange&)>& apply) {
  if (!tree.contains(node)) return false;
  bool changed = false;
  std::vector<Point> moves;
  for (const EngineLine& line : verdict.lines) {
    std::optional<NodeIndex> child = tree.find_child(node, line.move.x(), line.move.y());
    if (!child) {
      if (moves.empty()) moves = line_points(tree, node);
      // A move onto a stone is no child of this position.
      if (std::find(moves.begin(), moves.end(), line.move) != moves.end()) continue;
      moves.push_back(line.move);
      const AddMoveChange add{node, static_cast<std::uint8_t>(line.move.x()), static_cast<std::uint8_t>(line.move.y()),
                              canonical_key(moves)};
      moves.pop_back();
      if (!apply(add)) continue;
      changed = true;
      child = tree.find_child(node, line.move.x(), line.move.y());
      if (!child) continue;
    }
    if (board_text_half(tree.nodes()[*child].texts) != kNoText16) continue;
    // A full text pool refuses the label: the move stays without it.
    if (apply(SetTextChange{true, engine_eval_label(line.eval), {*child}})) changed = true;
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

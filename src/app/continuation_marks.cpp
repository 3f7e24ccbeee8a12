#include "app/continuation_marks.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "app/viewer_app.h"
#include "core/position_keys.h"

namespace morvane {

namespace {

struct ChildEntry {
  Move mv;
  NodeIndex node;
  PositionKey key;  // the position this child reaches, up to symmetry
};

class MarkScanner {
 public:
  MarkScanner(RecordTree& tree, const MarkQuery& query)
      : tree_(tree), query_(query), here_(position_keys(query.moves)),
        side_(static_cast<Color>(query.moves.size() & 1)) {
    if (query.shape == RecordShape::Tree && query.shown && tree.contains(*query.shown)) collect_children(*query.shown);
    if (query.shape == RecordShape::Positions) {
      for (const Point p : query.moves) on_line_[p.index] = true;
    }
  }

  std::optional<ContinuationMark> mark_at(int x, int y) {
    const PositionKey key = key_with(here_, x, y, side_);
    const Move mv = Move::at(x, y);
    const NodeIndex head = tree_.position_index().find(key);
    const std::optional<NodeIndex> direct = direct_child(mv);

    ContinuationMark mark;
    mark.x = static_cast<std::uint8_t>(x);
    mark.y = static_cast<std::uint8_t>(y);
    // The shown node's own continuation of this position: its move here, or a mirror image.
    const std::optional<NodeIndex> own = direct ? direct : child_reaching(key);
    if (head != kNoNode) {
      mark.node = node_of_chain(head, mv, direct);
      mark.count = chain_below(head);
      // What was written on this line (an evaluation just stored) shows, whatever other
      // lines to the position carry.
      if (own && board_text_half(tree_.nodes()[*own].texts) != kNoText16) mark.node = *own;
    } else if (own) {
      mark.node = *own;
    } else {
      return std::nullopt;
    }
    if (query_.shape == RecordShape::Positions) mark.count = std::max(mark.count, best_reply_below(x, y));
    mark.label = tree_.text_pool().board_text(tree_.nodes()[mark.node].texts, query_.encoding);
    // The mark belongs to the move, so the child played here counts even where another
    // node of the position gives the label.
    const auto is_marked = [&](NodeIndex n) { return (tree_.nodes()[n].flags & kNodeMarked) != 0; };
    mark.marked = is_marked(mark.node) || (direct && is_marked(*direct));
    mark.direct = query_.shape == RecordShape::Positions || direct.has_value();
    return mark;
  }

 private:
  static PositionKey key_with(SymmetricKeys keys, int x, int y, Color c) {
    add_stone(keys, x, y, c);
    return canonical(keys);
  }

  void collect_children(NodeIndex parent) {
    // Sibling links of a corrupt file can loop; a real child list is never longer than
    // the arena.
    std::size_t seen = 0;
    for (NodeIndex c = tree_.nodes()[parent].first_child; c != kNoNode && seen < tree_.node_count();
         c = tree_.nodes()[c].next_sibling, ++seen) {
      const Move mv = tree_.nodes()[c].mv;
      if (!mv.has_move()) continue;
      children_.push_back({mv, c, key_with(here_, mv.x(), mv.y(), side_)});
    }
  }

  std::optional<NodeIndex> direct_child(Move mv) const {
    for (const ChildEntry& c : children_) {
      if (c.mv == mv) return c.node;
    }
    return std::nullopt;
  }

  std::optional<NodeIndex> child_reaching(PositionKey key) const {
    for (const ChildEntry& c : children_) {
      if (c.key == key) return c.node;
    }
    return std::nullopt;
  }

  // The earliest-added node with a board text, else the earliest-added node whose own
  // move is this point, else the direct child, else the newest node.
  NodeIndex node_of_chain(NodeIndex head, Move mv, std::optional<NodeIndex> direct) const {
    NodeIndex with_text = kNoNode;
    NodeIndex with_move = kNoNode;
    for_chain(head, [&](NodeIndex n) {
      const RecordNode& node = tree_.nodes()[n];
      if (board_text_half(node.texts) != kNoText16) with_text = n;
      if (node.mv == mv) with_move = n;
    });
    if (with_text != kNoNode) return with_text;
    if (with_move != kNoNode) return with_move;
    if (direct) return *direct;
    return head;
  }

  std::uint64_t chain_below(NodeIndex head) {
    std::uint64_t most = 0;
    for_chain(head, [&](NodeIndex n) { most = std::max(most, tree_.below(n)); });
    return most;
  }

  // The largest count among the positions one reply further on.
  std::uint64_t best_reply_below(int x, int y) {
    SymmetricKeys after = here_;
    add_stone(after, x, y, side_);
    const Color reply = side_ == Color::Black ? Color::White : Color::Black;
    const int played = x + kBoardSize * y;
    std::uint64_t most = 0;
    for (int q = 0; q < kPointCount; ++q) {
      if (q == played || on_line_[q]) continue;
      const NodeIndex head = tree_.position_index().find(key_with(after, q % kBoardSize, q / kBoardSize, reply));
      if (head != kNoNode) most = std::max(most, chain_below(head));
    }
    return most;
  }

  template <class Visit>
  void for_chain(NodeIndex head, Visit visit) const {
    // Same-position links of a corrupt file can loop; no chain is longer than the arena.
    std::size_t seen = 0;
    for (NodeIndex n = head; n != kNoNode && seen < tree_.node_count(); n = tree_.nodes()[n].same_position_next, ++seen) {
      visit(n);
    }
  }

  RecordTree& tree_;
  const MarkQuery& query_;
  SymmetricKeys here_;
  Color side_;
  std::vector<ChildEntry> children_;
  std::array<bool, kPointCount> on_line_{};
};

}  // namespace

bool ContinuationMarks::is_highlighted(std::size_t position) const {
  return std::binary_search(highlighted.begin(), highlighted.end(), position);
}

std::vector<std::size_t> highlighted_positions(std::span<const std::uint64_t> counts,
                                               std::uint64_t highlight_count) {
  std::vector<std::size_t> order(counts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
  std::vector<std::size_t> out;
  for (std::size_t rank = 0; rank < order.size() && rank < highlight_count; ++rank) {
    if (counts[order[rank]] > 0) out.push_back(order[rank]);
  }
  std::sort(out.begin(), out.end());
  return out;
}

ContinuationMarks compute_continuation_marks(RecordTree& tree, const MarkQuery& query) {
  ContinuationMarks result;
  if (tree.node_count() == 0 || query.cells == nullptr) return result;
  MarkScanner scanner(tree, query);
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      if ((*query.cells)[Point::at(x, y).index] != static_cast<std::uint8_t>(Color::Empty)) continue;
      if (auto mark = scanner.mark_at(x, y)) result.marks.push_back(std::move(*mark));
    }
  }
  std::vector<std::uint64_t> counts;
  counts.reserve(result.marks.size());
  for (const ContinuationMark& m : result.marks) counts.push_back(m.count);
  result.highlighted = highlighted_positions(counts, query.highlight_count);
  return result;
}

ContinuationMarks compute_continuation_marks(ViewerApp& app, std::size_t shown_count) {
  const std::span<const Point> all = app.nav.board.moves();
  MarkQuery query;
  query.moves = all.first(std::min(shown_count, all.size()));
  query.cells = &app.nav.board.cells();
  query.shape = record_shape(app.document);
  query.shown = shown_node(app);
  query.encoding = document_encoding(app);
  query.highlight_count = app.settings.top_branch_highlight_count;
  return compute_continuation_marks(app.document.tree, query);
}

}  // namespace morvane

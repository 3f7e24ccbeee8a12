// Trees built in tests the way the library reader builds them: children in the order
// given (each new one last), keys and move numbers from the line, passes counted as moves,
// every placed node linked at the front of its position's chain.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/position_keys.h"
#include "core/record_tree.h"
#include "tests/support/make_more.h"

namespace morvane::testing_trees {

inline constexpr Move kPass = Move::none();
inline Move at(int x, int y) { return Move::at(x, y); }

// Follows the line from the root, adding what is missing; returns the line's nodes.
inline std::vector<NodeIndex> add_reader_line(RecordTree& made, std::initializer_list<Move> line) {
  std::vector<NodeIndex> nodes;
  make_more(made, [&](RecordTreeBuilder& tree) {
    SymmetricKeys keys{};
    std::array<bool, kPointCount> taken{};
    int counter = 0;
    NodeIndex parent = kRootNode;
    for (const Move mv : line) {
      bool placed = !mv.has_move();
      if (mv.on_board() && !taken[Point::at(mv.x(), mv.y()).index]) {
        taken[Point::at(mv.x(), mv.y()).index] = true;
        add_stone(keys, mv.x(), mv.y(), static_cast<Color>(counter & 1));
        placed = true;
      }
      if (placed) ++counter;
      NodeIndex found = kNoNode;
      NodeIndex last = kNoNode;
      for (NodeIndex c = tree.nodes()[parent].first_child; c != kNoNode; c = tree.nodes()[c].next_sibling) {
        if (tree.nodes()[c].mv == mv) {
          found = c;
          break;
        }
        last = c;
      }
      if (found == kNoNode) {
        RecordNode node;
        node.parent = parent;
        node.mv = mv;
        if (placed) {
          node.key = canonical(keys);
          node.move_number = static_cast<std::uint8_t>(counter);
        }
        found = tree.append_node(node);
        (last == kNoNode ? tree.nodes()[parent].first_child : tree.nodes()[last].next_sibling) = found;
        if (placed) tree.index_node(found);
      }
      nodes.push_back(found);
      parent = found;
    }
  });
  return nodes;
}

inline void set_texts(RecordTree& made, NodeIndex node, std::string_view comment, std::string_view board_text = {}) {
  make_more(made, [&](RecordTreeBuilder& tree) {
    const auto id = [&](std::string_view text) {
      return text.empty() ? kNoText16 : node_text_id(tree.text_pool().intern(text));
    };
    // The comment's id first, as the reader interns them.
    const std::uint16_t comment_id = id(comment);
    tree.nodes()[node].texts = pack_texts(comment_id, id(board_text));
  });
}

}  // namespace morvane::testing_trees

// RecordNode: one move of a record tree, a packed 32-byte record linked to the others by
// 32-bit indices into the tree's arena (record_tree.h). Apart from the tree, so that an
// edit described as data (tree_change.h) can carry nodes without knowing the tree.
#pragma once

#include <cstdint>

#include "core/point.h"
#include "core/position_index.h"
#include "core/position_keys.h"
#include "core/text_pool.h"

namespace morvane {

struct RecordNode {
  PositionKey key = 0;                   // position after this move; 0 while not computed
  NodeIndex parent = kNoNode;
  NodeIndex first_child = kNoNode;
  NodeIndex next_sibling = kNoNode;
  NodeIndex same_position_next = kNoNode;  // next older node with the same key
  std::uint32_t texts = kNoTexts;        // low half comment id, high half board-text id
  Move mv = Move::none();
  std::uint8_t move_number = 0;          // moves from the root, this one included
  std::uint8_t flags = 0;                // the marks below, and flags a library gave it
  friend bool operator==(const RecordNode&, const RecordNode&) = default;
};
static_assert(sizeof(RecordNode) == 32, "nodes are packed 32-byte records");

// A node's marks, with the values a library's record flags give them, so that reading and
// writing a library copy them as they are. The other bits of `flags` are flags of the
// record that this program does not use but writes back as it read them.
inline constexpr std::uint8_t kNodeMarked = 0x10;     // a marked move, shown with a sign on the board
inline constexpr std::uint8_t kNodeStartMark = 0x04;  // a start mark

inline constexpr NodeIndex kRootNode = 0;

}  // namespace morvane

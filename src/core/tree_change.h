// An edit of a record tree as data: what the journal of unsaved edits writes and, after a
// crash, replays. Applying a change to the tree it was made on gives the tree the edit
// gave, node for node and id for id, since the arena and the text pool only grow and
// every step is the tree's own.
//
// The common edits have records of their own, a few bytes each. Anything else (a merged
// library, an edit that writes nodes directly) is described after the fact by the nodes
// and texts it added, the nodes it rewrote and the position-index heads of their keys,
// found by comparing the arena with a copy taken before: exact, but as costly as the
// tree is large, so an edit made often deserves a record of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/record_tree.h"

namespace morvane {

struct AddMoveChange {
  NodeIndex parent = kNoNode;
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  PositionKey key = 0;
  friend bool operator==(const AddMoveChange&, const AddMoveChange&) = default;
};

struct DeleteSubtreeChange {
  NodeIndex node = kNoNode;
  friend bool operator==(const DeleteSubtreeChange&, const DeleteSubtreeChange&) = default;
};

// One text (interned, so an id the pool has is reused; empty: no text) set as the comment
// or the board text of each listed node.
struct SetTextChange {
  bool board_text = false;
  std::string bytes;
  std::vector<NodeIndex> nodes;
  friend bool operator==(const SetTextChange&, const SetTextChange&) = default;
};

struct ArenaChange {
  std::vector<std::string> added_texts;                       // pool ids from the old size on
  std::vector<RecordNode> added_nodes;                        // arena indices from the old size on
  std::vector<std::pair<NodeIndex, RecordNode>> rewritten;    // nodes that were there before
  std::vector<std::pair<PositionKey, NodeIndex>> index_heads;  // kNoNode: the key left the index
  friend bool operator==(const ArenaChange&, const ArenaChange&) = default;
};

using TreeChange = std::variant<AddMoveChange, DeleteSubtreeChange, SetTextChange, ArenaChange>;

// Applies the change; false (with the tree possibly part changed) when it names a node or
// text the tree does not have, which only a journal of another tree can cause.
bool apply_tree_change(RecordTree& tree, const TreeChange& change);

// The nodes and texts before an edit, to describe it afterwards.
struct TreeBefore {
  std::vector<RecordNode> nodes;
  std::size_t texts = 0;
};
TreeBefore tree_before(const RecordTree& tree);
// None when the edit changed nothing.
std::optional<ArenaChange> arena_change(const TreeBefore& before, const RecordTree& after);

}  // namespace morvane

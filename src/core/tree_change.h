// An edit of a record tree as data: the only way a finished tree changes, what the
// journal of unsaved edits writes and, after a crash, replays. Applying a change to the
// tree it was made on gives the tree the edit gave, node for node and id for id, since
// the arena and the text pool only grow and every step is the tree's own.
//
// Each kind is small for the edit it describes: a move, a deletion, a text set on a few
// nodes take a few bytes; a merged library carries what it adds, worked out beforehand
// from the two trees (tree_merge.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/record_node.h"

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

// A merged library, as what it adds: texts new to the pool (their ids follow the pool's
// last), nodes appended to the arena (their indices follow the arena's last), each node
// with a position (a key or a move number) linked in front of its key's chain as a reader
// links it, and the nodes already there that get a first child, a next sibling, texts or
// marks.
struct MergeChange {
  struct Relinked {
    NodeIndex node = kNoNode;
    NodeIndex first_child = kNoNode;
    NodeIndex next_sibling = kNoNode;
    std::uint32_t texts = kNoTexts;
    std::uint8_t flags = 0;  // a mark on either side stays
    friend bool operator==(const Relinked&, const Relinked&) = default;
  };
  std::vector<std::string> added_texts;
  std::vector<RecordNode> added_nodes;
  std::vector<Relinked> relinked;
  friend bool operator==(const MergeChange&, const MergeChange&) = default;
};

using TreeChange = std::variant<AddMoveChange, DeleteSubtreeChange, SetTextChange, MergeChange>;

class RecordTree;

// Applies the change; false (with the tree possibly part changed) when it names a node or
// text the tree does not have, which only a journal of another tree can cause.
bool apply_tree_change(RecordTree& tree, const TreeChange& change);

}  // namespace morvane

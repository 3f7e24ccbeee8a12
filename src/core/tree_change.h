// An edit of a record tree as data: the only way a finished tree changes, what the
// journal of unsaved edits writes and, after a crash, replays. Applying a change to the
// tree it was made on gives the tree the edit gave, node for node and id for id, since
// the arena and the text pool only grow and every step is the tree's own.
//
// Each kind is small for the edit it describes: a move, a deletion, a text set on a few
// nodes take a few bytes; a merged library carries what it adds, worked out beforehand
// from the two trees (tree_merge.h).
//
// Every other kind can be taken back: before it applies, restore_before says what it will
// replace, as a RestoreChange, which is a change like the others (it goes through the same
// door and into the same journal) and gives back the tree as it was, node for node. Since
// it gives back the arena's and the pool's sizes too, the changes it took back apply again
// as they first did, to the same indices and ids.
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

// The tree as it was before some changes: the arena and the text pool cut back to the sizes
// they had, then the nodes those changes wrote and the index's heads of the positions they
// touched put back as they were.
struct RestoreChange {
  struct Node {
    NodeIndex index = kNoNode;
    RecordNode node;
    friend bool operator==(const Node&, const Node&) = default;
  };
  struct Head {
    PositionKey key = 0;
    NodeIndex node = kNoNode;  // none: the position was not in the index
    friend bool operator==(const Head&, const Head&) = default;
  };
  std::uint32_t node_count = 0;
  std::uint32_t text_count = 0;
  std::vector<Node> nodes;
  std::vector<Head> heads;
  friend bool operator==(const RestoreChange&, const RestoreChange&) = default;
};

using TreeChange = std::variant<AddMoveChange, DeleteSubtreeChange, SetTextChange, MergeChange, RestoreChange>;

class RecordTree;

// Applies the change; false when it names a node or text the tree does not have, which
// only a journal of another tree can cause. The tree may then be part changed, except by
// a RestoreChange, which checks everything before it writes anything.
bool apply_tree_change(RecordTree& tree, const TreeChange& change);

// What applying `change` to `tree` as it is now will replace: the RestoreChange that takes
// it back. None for a RestoreChange, whose own undoing is to make again what it took back.
std::optional<RestoreChange> restore_before(const RecordTree& tree, const TreeChange& change);

// The restore of two changes made one after the other, `later` on the tree `earlier`
// left: `earlier` keeps what it holds and takes from `later` only what was there before
// both (nodes within its arena that it does not hold yet, positions it does not name).
void fold_restore(RestoreChange& earlier, const RestoreChange& later);

}  // namespace morvane

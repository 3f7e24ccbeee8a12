// Save Branch writes the line from the root to the current node and everything below
// that node. Writers skip every node whose move is marked 0xFEFE, so the branch is saved
// by marking all other nodes, writing, and putting their moves back.
//
// The marks go on the live arena rather than on a copy of it: a copy costs 32 bytes a
// node, the moves kept to put back only 2, and the largest libraries are saved from
// memory that holds little more than the tree. It is the one write to a finished tree
// that is no TreeChange, and it leaves the tree as it found it.
#pragma once

#include <vector>

#include "core/record_tree.h"

namespace morvane {

// While it lives, only the root, the ancestors of `current`, `current` and its subtree
// keep their moves; the others read 0xFEFE. Destroying it (also by an exception) puts
// every move back. Nothing may change the tree in between.
class BranchMarks {
 public:
  BranchMarks(RecordTree& tree, NodeIndex current);
  ~BranchMarks();
  BranchMarks(const BranchMarks&) = delete;
  BranchMarks& operator=(const BranchMarks&) = delete;

 private:
  std::vector<RecordNode>& nodes_;
  std::vector<Move> moves_;
};

}  // namespace morvane

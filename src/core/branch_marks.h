// Save Branch writes the line from the root to the current node and everything below
// that node. The writers take the whole arena with a mask of the nodes they write: a bit
// a node instead of a copy of 32 bytes a node, and the tree itself stays as it is, so the
// window goes on reading it (walking, drawing its marks) while the branch is written off
// the frame.
#pragma once

#include <vector>

#include "core/record_tree.h"

namespace morvane {

// Set for the root, the ancestors of `current`, `current` and its subtree; a node that
// does not exist leaves only the root.
std::vector<bool> branch_mask(const RecordTree& tree, NodeIndex current);

}  // namespace morvane

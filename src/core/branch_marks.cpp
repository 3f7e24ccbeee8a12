#include "core/branch_marks.h"

namespace morvane {

BranchMarks::BranchMarks(RecordTree& tree, NodeIndex current) : nodes_(tree.nodes_) {
  std::vector<bool> kept(nodes_.size(), false);
  for (NodeIndex i : tree.collect_subtree(current)) kept[i] = true;
  for (NodeIndex i : tree.ancestors(current)) {
    if (i < kept.size()) kept[i] = true;
  }
  if (!kept.empty()) kept[kRootNode] = true;
  moves_.reserve(nodes_.size());
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    moves_.push_back(nodes_[i].mv);
    if (!kept[i]) nodes_[i].mv = Move::deleted();
  }
}

BranchMarks::~BranchMarks() {
  for (std::size_t i = 0; i < moves_.size(); ++i) nodes_[i].mv = moves_[i];
}

}  // namespace morvane

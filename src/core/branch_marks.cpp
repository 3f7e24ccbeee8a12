#include "core/branch_marks.h"

namespace morvane {

std::vector<bool> branch_mask(const RecordTree& tree, NodeIndex current) {
  std::vector<bool> kept(tree.node_count(), false);
  for (NodeIndex i : tree.collect_subtree(current)) kept[i] = true;
  for (NodeIndex i : tree.ancestors(current)) {
    if (i < kept.size()) kept[i] = true;
  }
  if (!kept.empty()) kept[kRootNode] = true;
  return kept;
}

}  // namespace morvane

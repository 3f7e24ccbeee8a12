#include "core/library_merge.h"

#include <optional>
#include <utility>

namespace morvane {

namespace {

// Its index is not needed to merge: giving its memory back first keeps the peak lower.
RecordTree ready_to_merge(RecordTree other, TextEncoding other_encoding, TextEncoding tree_encoding) {
  return recode_texts(without_position_index(std::move(other)), other_encoding, tree_encoding);
}

}  // namespace

Result<LibraryMerge> plan_library_merge(const RecordTree& tree, TextEncoding tree_encoding, RecordTree other,
                                        TextEncoding other_encoding) {
  LibraryMerge merge;
  std::optional<MergeChange> change =
      merge_change(tree, ready_to_merge(std::move(other), other_encoding, tree_encoding), merge.counts, tree_encoding);
  if (!change) return IoError{ErrorKind::NodeLimit, "NODE_LIMIT_REACHED"};
  merge.change = std::move(*change);
  return merge;
}

Result<MergeCounts> merge_library(RecordTree& tree, TextEncoding tree_encoding, RecordTree other,
                                  TextEncoding other_encoding) {
  MergeCounts counts;
  if (!merge_tree(tree, ready_to_merge(std::move(other), other_encoding, tree_encoding), counts, tree_encoding)) {
    return IoError{ErrorKind::NodeLimit, "NODE_LIMIT_REACHED"};
  }
  return counts;
}

}  // namespace morvane

#include "core/library_merge.h"

#include <utility>

namespace morvane {

Result<MergeCounts> merge_library(RecordTree& tree, TextEncoding tree_encoding, RecordTree other,
                                  TextEncoding other_encoding) {
  // Its index is not needed to merge: giving its memory back first keeps the peak lower.
  other.position_index.clear();
  recode_texts(other, other_encoding, tree_encoding);
  MergeCounts counts;
  if (!merge_tree(tree, other, counts, tree_encoding)) return IoError{ErrorKind::NodeLimit, "NODE_LIMIT_REACHED"};
  return counts;
}

}  // namespace morvane

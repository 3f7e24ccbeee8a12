// Adding another file's library to this one, as the window's "Add library" and
// `morvane-cli merge` both do it.
//
// The other tree's texts are read in the encoding its file's texts are read in (see
// texts_encoding.h) and join this tree's in this tree's encoding: merged raw, they would
// show as mojibake. Then its lines join this tree's as merge_change joins them.
#pragma once

#include "core/record_tree.h"
#include "core/result.h"
#include "core/text_codec.h"
#include "core/tree_change.h"
#include "core/tree_merge.h"

namespace morvane {

struct LibraryMerge {
  MergeChange change;
  MergeCounts counts;
};

// The merge worked out as the change that makes it, for a tree that changes only through
// its editor; `other` is used up, so it is gone before the change makes the tree grow.
// Fails with "NODE_LIMIT_REACHED" when the merged arena would not fit 32-bit indices.
Result<LibraryMerge> plan_library_merge(const RecordTree& tree, TextEncoding tree_encoding, RecordTree other,
                                        TextEncoding other_encoding);

// The merge made at once, for a tree no editor holds (the command line's). Fails as
// plan_library_merge does, the tree unchanged.
Result<MergeCounts> merge_library(RecordTree& tree, TextEncoding tree_encoding, RecordTree other,
                                  TextEncoding other_encoding);

}  // namespace morvane

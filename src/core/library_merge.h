// Adding another file's library to this one, as the window's "Add library" and
// `morvane-cli merge` both do it.
//
// The other tree's texts are read in the encoding its file's texts are read in (see
// texts_encoding.h) and join this tree's in this tree's encoding: merged raw, they would
// show as mojibake. Then its lines join this tree's as merge_tree joins them.
#pragma once

#include "core/record_tree.h"
#include "core/result.h"
#include "core/text_codec.h"
#include "core/tree_merge.h"

namespace morvane {

// `other` is used up. Fails with "NODE_LIMIT_REACHED" (this tree unchanged) when the
// merged arena would not fit 32-bit indices.
Result<MergeCounts> merge_library(RecordTree& tree, TextEncoding tree_encoding, RecordTree other,
                                  TextEncoding other_encoding);

}  // namespace morvane

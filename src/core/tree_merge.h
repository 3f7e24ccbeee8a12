// Merging a second library into the open one.
//
// Every line of the other tree is followed from the root of this one by its moves (passes
// included); where this tree has no child with the next move, the rest of the line is
// added after the existing children. (A file may hold one move twice under a node: such
// twins pair up with twins here in order, and join the first one when there are fewer.) Added nodes take their position key and move number
// from the other tree, where its reader computed them for the very same line of moves,
// and are linked into the position index as a reader links them, so continuation marks,
// transpositions and saving see them at once. The merge is worked out first, as the change
// that makes it (tree_change.h), which the editor journals like any other edit.
//
// Texts stay raw bytes. A node without a comment or board text takes the other's; where
// both have a comment and they differ, the two are joined (this tree's first, a line feed,
// then the other's); a board text already here stays. A node's marks (RecordNode::flags)
// join those it has here. Both trees' texts are stored in `encoding`: a joined text that
// one of them holds as marked UTF-8 (or UTF-16) is joined as characters and stored as
// typed text is, since bytes after a mark's place would be read in the other's encoding.
#pragma once

#include <cstdint>
#include <optional>

#include "core/record_tree.h"
#include "core/text_codec.h"
#include "core/tree_change.h"

namespace morvane {

struct MergeCounts {
  std::uint64_t nodes_added = 0;
  std::uint64_t texts_added = 0;  // texts given to nodes, joined comments included
};

// The change that merges `other` into `tree`: nodes of `other` reachable from its root are
// merged; its deleted and unreachable ones are not. None only when the merged arena would
// not fit 32-bit indices (or `tree` has no root).
std::optional<MergeChange> merge_change(const RecordTree& tree, const RecordTree& other, MergeCounts& counts,
                                        TextEncoding encoding = TextEncoding::ShiftJIS);
// The change made at once. False (changing nothing) as merge_change fails.
bool merge_tree(RecordTree& tree, const RecordTree& other, MergeCounts& counts,
                TextEncoding encoding = TextEncoding::ShiftJIS);

// Re-encodes every text a node names from one encoding into another, for a tree about to
// be merged into one whose texts are stored otherwise: merged raw, its texts would show
// as mojibake. A text the target encoding cannot hold is kept as marked UTF-8, as typed
// text is (text_codec.h). Texts no node can name are dropped.
RecordTree recode_texts(RecordTree tree, TextEncoding from, TextEncoding to);

// The tree with another pool whose texts keep their ids (the same texts stored in another
// encoding, TextPool::recoded), so no node changes.
RecordTree with_text_pool(RecordTree tree, TextPool pool);

// A tree read only to be merged: the merge never looks a position up in it, so its index
// goes, which keeps the peak of a large merge lower.
RecordTree without_position_index(RecordTree tree);

}  // namespace morvane

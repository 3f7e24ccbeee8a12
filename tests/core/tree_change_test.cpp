#include "core/tree_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record_tree.h"
#include "core/tree_merge.h"
#include "tests/core/reader_like_tree.h"

namespace morvane {
namespace {

using namespace testing_trees;

// h8 i9 j10 and h8 g7, with a comment on i9; the counts below every node remembered.
RecordTree counted_tree(std::vector<NodeIndex>& line) {
  RecordTree tree = RecordTree::root_only();
  line = add_reader_line(tree, {at(7, 7), at(8, 8), at(9, 9)});
  add_reader_line(tree, {at(7, 7), at(6, 6)});
  set_texts(tree, line[1], "i9");
  for (NodeIndex n = 0; n < tree.node_count(); ++n) tree.below(n);
  return tree;
}

// Each kind of change leaves the tree's remembered counts right without anyone's help:
// what below() says afterwards is what walking the tree counts.
TEST(TreeChange, EveryKindKeepsTheCountsBelowEachNodeRight) {
  RecordTree branch = RecordTree::root_only();
  add_reader_line(branch, {at(7, 7), at(8, 8), at(10, 10), at(11, 11)});
  struct Case {
    const char* name;
    TreeChange change;
  };
  std::vector<NodeIndex> line;
  MergeCounts counts;
  const std::optional<MergeChange> merge = merge_change(counted_tree(line), branch, counts);
  ASSERT_TRUE(merge.has_value());
  ASSERT_EQ(counts.nodes_added, 2u);
  const Case cases[] = {
      {"a move", AddMoveChange{line[2], 10, 10, 12345}},
      {"a deletion", DeleteSubtreeChange{line[1]}},
      {"a text", SetTextChange{true, "a", {line[0], line[2]}}},
      {"a merge", *merge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordTree tree = counted_tree(line);
    ASSERT_TRUE(apply_tree_change(tree, c.change));
    for (NodeIndex n = 0; n < tree.node_count(); ++n) {
      if (tree.nodes()[n].mv.is_deleted()) continue;
      EXPECT_EQ(tree.below(n), tree.collect_subtree(n).size() - 1) << "node " << n;
    }
  }
}

// A change names nodes and texts by the ids they have in the tree it was made on; on any
// other tree (only a journal of another tree can bring one) it does not apply.
TEST(TreeChange, AChangeThatNamesWhatTheTreeLacksDoesNotApply) {
  std::vector<NodeIndex> line;
  const NodeIndex beyond = static_cast<NodeIndex>(counted_tree(line).node_count());
  RecordNode stray;
  stray.parent = beyond + 1;
  const struct Case {
    const char* name;
    TreeChange change;
  } cases[] = {
      {"a move below no node", AddMoveChange{beyond, 3, 3, 1}},
      {"a move off the board", AddMoveChange{kRootNode, 15, 3, 1}},
      {"the root deleted", DeleteSubtreeChange{kRootNode}},
      {"no node deleted", DeleteSubtreeChange{beyond}},
      {"a text on no node", SetTextChange{false, "x", {line[0], beyond}}},
      {"a merged node linked outside the arena", MergeChange{{}, {stray}, {}}},
      {"a merge relinking no node", MergeChange{{}, {}, {{beyond, kNoNode, kNoNode, kNoTexts}}}},
      {"a merge relinking outside the arena", MergeChange{{}, {}, {{line[2], beyond, kNoNode, kNoTexts}}}},
      {"a merge whose new text is there already", MergeChange{{"i9"}, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordTree tree = counted_tree(line);
    EXPECT_FALSE(apply_tree_change(tree, c.change));
  }
}

}  // namespace
}  // namespace morvane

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

// The tree as a restore has to give it back: every node, every text by its id, the head of
// every position the index holds, and the count of nodes a file would hold.
struct TreeState {
  std::vector<RecordNode> nodes;
  std::vector<std::string> texts;
  std::vector<std::pair<PositionKey, NodeIndex>> heads;
  std::size_t positions = 0;
  std::size_t live = 0;
  bool operator==(const TreeState&) const = default;
};

TreeState state_of(const RecordTree& tree, const std::vector<PositionKey>& keys) {
  TreeState s{{tree.nodes().begin(), tree.nodes().end()}, {}, {}, tree.position_index().size(), tree.live_node_count()};
  for (TextId id = 0; id < tree.text_pool().size(); ++id) s.texts.emplace_back(tree.text_pool().raw_bytes(id));
  for (const PositionKey key : keys) s.heads.emplace_back(key, tree.position_index().find(key));
  return s;
}

// Each kind of change, and several in a row folded into one restore, is taken back node
// for node; the changes then apply again as they first did. A change that does not apply
// part way (a text set on nodes the tree lacks) is taken back all the same.
TEST(TreeChange, TheRestoreOfEveryKindGivesBackTheTreeNodeForNode) {
  std::vector<NodeIndex> line;
  RecordTree branch = RecordTree::root_only();
  add_reader_line(branch, {at(7, 7), at(8, 8), at(10, 10), at(11, 11)});
  set_texts(branch, 2, "new text");
  MergeCounts counts;
  const std::optional<MergeChange> merge = merge_change(counted_tree(line), branch, counts);
  ASSERT_TRUE(merge.has_value());
  const NodeIndex beyond = static_cast<NodeIndex>(counted_tree(line).node_count()) + 5;
  const struct Case {
    const char* name;
    std::vector<TreeChange> changes;
    bool applies = true;
  } cases[] = {
      {"a move", {AddMoveChange{line[2], 10, 10, 12345}}},
      {"a move onto a position the tree holds", {AddMoveChange{kRootNode, 7, 7, 777}, AddMoveChange{kRootNode, 3, 3, 777}}},
      {"a deletion", {DeleteSubtreeChange{line[1]}}},
      {"a deletion of a move with a transposition", {AddMoveChange{line[0], 1, 1, 99}, AddMoveChange{kRootNode, 2, 2, 99},
                                                     DeleteSubtreeChange{line[0]}}},
      {"a new text", {SetTextChange{true, "a", {line[0], line[2]}}}},
      {"a text the pool holds", {SetTextChange{false, "i9", {line[2]}}}},
      {"a merge", {*merge}},
      {"moves, texts and a deletion", {AddMoveChange{line[2], 1, 2, 5}, SetTextChange{false, "x", {line[2] + 2}},
                                       SetTextChange{false, "y", {line[2] + 2, line[0]}}, DeleteSubtreeChange{line[1]}}},
      {"a text set part way", {SetTextChange{false, "z", {line[0], beyond}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordTree tree = counted_tree(line);
    std::vector<PositionKey> keys = {12345, 777, 99, 5};
    for (const RecordNode& node : tree.nodes()) keys.push_back(node.key);
    for (const RecordNode& node : merge->added_nodes) keys.push_back(node.key);
    const TreeState before = state_of(tree, keys);
    std::optional<RestoreChange> restore;
    for (const TreeChange& change : c.changes) {
      const std::optional<RestoreChange> one = restore_before(tree, change);
      ASSERT_TRUE(one.has_value());
      restore ? fold_restore(*restore, *one) : void(restore = one);
      EXPECT_EQ(apply_tree_change(tree, change), c.applies);
    }
    const TreeState after = state_of(tree, keys);
    ASSERT_TRUE(apply_tree_change(tree, *restore));
    EXPECT_TRUE(state_of(tree, keys) == before);
    for (NodeIndex n = 0; n < tree.node_count(); ++n) {
      if (!tree.nodes()[n].mv.is_deleted()) {
        EXPECT_EQ(tree.below(n), tree.collect_subtree(n).size() - 1) << n;
      }
    }
    if (!c.applies) continue;
    for (const TreeChange& change : c.changes) ASSERT_TRUE(apply_tree_change(tree, change));
    EXPECT_TRUE(state_of(tree, keys) == after) << "made again, the changes give what they gave";
    EXPECT_FALSE(restore_before(tree, TreeChange{*restore}).has_value()) << "a restore is undone by making again";
  }
}

// A restore checks all it names before it writes anything: one made on another tree (a
// damaged journal) leaves the tree as it is.
TEST(TreeChange, ARestoreThatDoesNotFitChangesNothing) {
  std::vector<NodeIndex> line;
  const RecordTree made = counted_tree(line);
  const auto size = static_cast<std::uint32_t>(made.node_count());
  RecordNode linked_beyond;
  linked_beyond.first_child = size;
  const struct Case {
    const char* name;
    RestoreChange restore;
  } cases[] = {
      {"no root left", {0, 0, {}, {}}},
      {"a larger arena", {size + 1, 0, {}, {}}},
      {"a larger pool", {size, 9, {}, {}}},
      {"a node cut away", {size - 1, 0, {{size - 1, RecordNode{}}}, {}}},
      {"a link beyond the arena", {size, 0, {{1, linked_beyond}}, {}}},
      {"a head beyond the arena", {size, 0, {{1, RecordNode{}}}, {{7, size}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordTree tree = counted_tree(line);
    const TreeState before = state_of(tree, {tree.nodes()[1].key, 7});
    EXPECT_FALSE(apply_tree_change(tree, c.restore));
    EXPECT_TRUE(state_of(tree, {tree.nodes()[1].key, 7}) == before);
  }
}

}  // namespace
}  // namespace morvane

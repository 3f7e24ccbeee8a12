#include "core/record_tree.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace morvane {
namespace {

// Plays a line from the root the way the application adds moves, one AddMoveChange each.
NodeIndex add_line(RecordTree& tree, std::initializer_list<std::pair<int, int>> xy) {
  NodeIndex at = kRootNode;
  std::vector<Point> moves;
  for (auto [x, y] : xy) {
    moves.push_back(Point::at(x, y));
    if (auto child = tree.find_child(at, x, y)) {
      at = *child;
    } else {
      const AddMoveChange add{at, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), canonical_key(moves)};
      at = static_cast<NodeIndex>(tree.node_count());
      EXPECT_TRUE(apply_tree_change(tree, add));
    }
  }
  return at;
}

std::vector<NodeIndex> chain_of(const RecordTree& tree, PositionKey key) {
  std::vector<NodeIndex> out;
  for (NodeIndex n = tree.position_index().find(key); n != kNoNode; n = tree.nodes()[n].same_position_next) {
    out.push_back(n);
  }
  return out;
}

TEST(RecordNode, IsA32ByteRecordWithAllOnesAsNone) {
  EXPECT_EQ(sizeof(RecordNode), 32u);
  EXPECT_EQ(kNoNode, 0xFFFFFFFFu);
  const RecordTree tree = RecordTree::root_only();
  ASSERT_EQ(tree.node_count(), 1u);
  EXPECT_EQ(tree.nodes()[0].mv, Move::none());
  EXPECT_EQ(tree.nodes()[0].texts, kNoTexts);
  EXPECT_EQ(tree.position_index().find(0), kRootNode);
}

TEST(RecordTree, NewChildGoesInFrontAndGetsItsMoveNumber) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex first = add_line(tree, {{7, 7}});
  const NodeIndex second = add_line(tree, {{8, 8}});
  EXPECT_EQ(tree.nodes()[kRootNode].first_child, second);
  EXPECT_EQ(tree.nodes()[second].next_sibling, first);
  EXPECT_EQ(tree.find_child(kRootNode, 7, 7), first);
  EXPECT_FALSE(tree.find_child(kRootNode, 3, 3).has_value());
  const NodeIndex deep = add_line(tree, {{7, 7}, {8, 6}, {6, 8}});
  EXPECT_EQ(tree.nodes()[deep].move_number, 3);
  EXPECT_EQ(tree.ancestors(deep), (std::vector<NodeIndex>{tree.nodes()[deep].parent, first, kRootNode}));
}

TEST(RecordTree, CollectSubtreeIsPreorderInSiblingOrder) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex a = add_line(tree, {{7, 7}});
  const NodeIndex a1 = add_line(tree, {{7, 7}, {8, 8}});
  const NodeIndex a2 = add_line(tree, {{7, 7}, {6, 6}});  // goes in front of a1
  const NodeIndex a2x = add_line(tree, {{7, 7}, {6, 6}, {5, 5}});
  EXPECT_EQ(tree.collect_subtree(a), (std::vector<NodeIndex>{a, a2, a2x, a1}));
  EXPECT_EQ(tree.below(a), 3u);
  EXPECT_EQ(tree.below(kRootNode), 4u);
}

TEST(RecordTree, DeleteLeavesTombstonesAndKeepsOtherNodesOfThePositionFindable) {
  RecordTree tree = RecordTree::root_only();
  // h8 i9 g7 and g7 i9 h8 reach the same position; the second line is newer.
  const NodeIndex keep = add_line(tree, {{7, 7}, {8, 6}, {6, 8}});
  const NodeIndex branch = add_line(tree, {{6, 8}});
  const NodeIndex doomed = add_line(tree, {{6, 8}, {8, 6}, {7, 7}});
  const NodeIndex sibling = add_line(tree, {{1, 1}});
  const PositionKey key = tree.nodes()[doomed].key;
  ASSERT_EQ(key, tree.nodes()[keep].key);
  ASSERT_EQ(chain_of(tree, key), (std::vector<NodeIndex>{doomed, keep}));
  ASSERT_EQ(tree.below(kRootNode), 7u);

  const std::size_t count = tree.node_count();
  ASSERT_TRUE(apply_tree_change(tree, DeleteSubtreeChange{branch}));
  EXPECT_EQ(tree.node_count(), count);
  EXPECT_EQ(tree.below(kRootNode), 4u);  // no count remembered from before
  EXPECT_EQ(chain_of(tree, key), (std::vector<NodeIndex>{keep}));
  for (NodeIndex n : tree.collect_subtree(branch)) {
    EXPECT_EQ(tree.nodes()[n].mv, Move::deleted());
    EXPECT_FALSE(tree.nodes()[n].mv.has_move());
  }
  EXPECT_EQ(tree.nodes()[tree.nodes()[branch].parent].first_child, sibling);
  const NodeIndex first_stone_of_keep = tree.ancestors(keep)[1];
  EXPECT_EQ(tree.nodes()[sibling].next_sibling, first_stone_of_keep);
  // The single-node key of the deleted branch's first stone left the index entirely.
  EXPECT_FALSE(tree.position_index().contains(tree.nodes()[branch].key));
}

TEST(RecordTree, DeletingANodeInTheMiddleOfItsChainSplicesIt) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex oldest = add_line(tree, {{7, 7}, {8, 6}, {6, 8}});
  const NodeIndex middle = add_line(tree, {{6, 8}, {8, 6}, {7, 7}});
  // A mirror image of the first line, as a newer node of the same key.
  const NodeIndex mirror = add_line(tree, {{7, 7}, {6, 6}, {8, 8}});
  const PositionKey key = tree.nodes()[oldest].key;
  ASSERT_EQ(chain_of(tree, key), (std::vector<NodeIndex>{mirror, middle, oldest}));
  ASSERT_TRUE(apply_tree_change(tree, DeleteSubtreeChange{middle}));
  EXPECT_EQ(chain_of(tree, key), (std::vector<NodeIndex>{mirror, oldest}));
}

TEST(RecordTree, TheRootCannotBeDeleted) {
  RecordTree made = RecordTree::root_only();
  add_line(made, {{7, 7}});
  RecordTreeBuilder tree(std::move(made));
  tree.delete_subtree(kRootNode);
  EXPECT_EQ(tree.nodes()[kRootNode].mv, Move::none());
  EXPECT_NE(tree.nodes()[kRootNode].first_child, kNoNode);
}

TEST(RecordTree, LookupPrefersTheFirstChainNodeWithAnyText) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex older = add_line(tree, {{7, 7}, {8, 6}, {6, 8}});
  const NodeIndex newer = add_line(tree, {{6, 8}, {8, 6}, {7, 7}});
  const PositionKey key = tree.nodes()[older].key;
  EXPECT_EQ(tree.lookup_position(key), newer);  // no texts: the chain's first node
  ASSERT_TRUE(apply_tree_change(tree, SetTextChange{true, "a", {older}}));
  EXPECT_EQ(tree.lookup_position(key), older);
  EXPECT_EQ(tree.lookup_position(12345), std::nullopt);
}

TEST(RecordTree, TextHalvesAreSetIndependently) {
  RecordTree made = RecordTree::root_only();
  const NodeIndex n = add_line(made, {{7, 7}});
  RecordTreeBuilder tree(std::move(made));
  tree.set_comment(n, 5);
  EXPECT_EQ(tree.nodes()[n].texts, 0xFFFF0005u);
  tree.set_board_text(n, 9);
  EXPECT_EQ(tree.nodes()[n].texts, 0x00090005u);
  tree.set_comment(n, kNoText16);
  EXPECT_EQ(tree.nodes()[n].texts, 0x0009FFFFu);
}

TEST(RecordTree, WalksEndOnLoopedLinksFromACorruptFile) {
  RecordTreeBuilder corrupt(RecordTree::root_only());
  RecordNode a, b;
  const NodeIndex ia = corrupt.append_node(a);
  const NodeIndex ib = corrupt.append_node(b);
  corrupt.nodes()[ia].parent = ib;
  corrupt.nodes()[ib].parent = ia;
  corrupt.nodes()[ia].first_child = ib;
  corrupt.nodes()[ib].first_child = ia;
  RecordTree tree = std::move(corrupt).finish();
  EXPECT_LE(tree.ancestors(ia).size(), tree.node_count());
  EXPECT_LE(tree.collect_subtree(ia).size(), tree.node_count() + 1);
  EXPECT_LE(tree.below(ia), tree.node_count() + 1);
}

}  // namespace
}  // namespace morvane

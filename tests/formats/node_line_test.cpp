/*
 * Builds small record trees by hand and checks what can be read off the path from a node back to
 * the root: the points it places, its notation, and whether the root is reached at all. Moves are
 * chained through the builder, and most checks run on the finished tree, once the builder has been
 * moved from.
 */
#include "formats/node_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

// A line from the root, one child per move; the keys only need to differ.
std::vector<NodeIndex> add_line(RecordTreeBuilder& tree, const std::vector<std::pair<int, int>>& line) {
  std::vector<NodeIndex> nodes;
  NodeIndex at = kRootNode;
  for (const auto& [x, y] : line) {
    // The node count grows with each child, so it serves as a fresh key every time: 1 for the
    // first move after a lone root, then 2, 3 and so on.
    at = tree.add_child(at, x, y, static_cast<PositionKey>(tree.tree().node_count()));
    nodes.push_back(at);
  }
  return nodes;
}

TEST(NodeLine, PassesAndOccupiedPointsPlaceNothing) {
  RecordTreeBuilder tree(RecordTree::root_only());
  RecordNode pass;
  pass.parent = kRootNode;
  const NodeIndex first = tree.add_child(kRootNode, 7, 7, 1);
  pass.parent = first;
  const NodeIndex passed = tree.append_node(pass);
  // The appended pass knows its parent, but the link down from the parent is set by hand here.
  tree.nodes()[first].first_child = passed;
  const NodeIndex again = tree.add_child(passed, 7, 7, 0);  // the same point: no stone
  const NodeIndex last = tree.add_child(again, 8, 8, 2);
  EXPECT_EQ(line_points(tree.tree(), last), (std::vector<Point>{Point::at(7, 7), Point::at(8, 8)}));
  EXPECT_EQ(line_notation(tree.tree(), last), "h8i7");
  EXPECT_EQ(line_notation(tree.tree(), kRootNode), "");
}

TEST(NodeLine, LongLinesKeepBothEndsAroundAGap) {
  RecordTreeBuilder made(RecordTree::root_only());
  const std::vector<NodeIndex> nodes =
      add_line(made, {{7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}});
  const RecordTree tree = std::move(made).finish();
  const NodeIndex last = nodes.back();
  EXPECT_EQ(line_notation(tree, last), "h8i7j6k5l4m3n2o1");
  EXPECT_EQ(line_notation(tree, last, 16), "h8i7j6k5l4m3n2o1");
  // Each move takes two bytes, so three moves, the gap and two moves make 6 + 3 + 4 = 13. One more
  // move would make 15, over the limit of 14.
  EXPECT_EQ(line_notation(tree, last, 14), "h8i7j6…n2o1");  // the gap takes three bytes
  EXPECT_EQ(line_notation(tree, last, 3), "…");
}

TEST(NodeLine, OnlyLiveNodesBelowTheRootReachIt) {
  RecordTreeBuilder made(RecordTree::root_only());
  const std::vector<NodeIndex> line = add_line(made, {{7, 7}, {8, 8}, {9, 9}});
  RecordNode stray;
  stray.mv = Move::at(3, 3);
  const NodeIndex n = made.append_node(stray);
  RecordTree tree = std::move(made).finish();
  EXPECT_TRUE(reaches_root(tree, kRootNode));
  EXPECT_TRUE(reaches_root(tree, line[2]));
  EXPECT_FALSE(reaches_root(tree, n));
  // The node count is one past the last index, so this number names no node.
  EXPECT_FALSE(reaches_root(tree, static_cast<NodeIndex>(tree.node_count())));
  ASSERT_TRUE(apply_tree_change(tree, DeleteSubtreeChange{line[1]}));
  EXPECT_FALSE(reaches_root(tree, line[1]));
  // Deleting the second move takes the third along with it, though only the second was named.
  EXPECT_FALSE(reaches_root(tree, line[2]));
}

}  // namespace
}  // namespace morvane

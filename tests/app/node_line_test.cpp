/*
 * Checks how a node of the record tree becomes a list of points, a notation text and a board
 * position. All three depend on the path from the root to the node, so the tests build small trees
 * and pick nodes by index. Showing a node keeps the board and current_node in step, except in
 * database mode, where the board moves alone.
 */
#include "app/node_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/test_lines.h"

namespace morvane {
namespace {

using namespace testing_lines;

TEST(NodeLine, PassesAndOccupiedPointsPlaceNothing) {
  RecordTree tree = RecordTree::root_only();
  RecordNode pass;
  pass.parent = kRootNode;
  const NodeIndex first = tree.add_child(kRootNode, 7, 7, 1);
  pass.parent = first;
  const NodeIndex passed = tree.append_node(pass);
  // The appended pass knows only its parent, so the link down from h8 is written by hand.
  tree.nodes[first].first_child = passed;
  const NodeIndex again = tree.add_child(passed, 7, 7, 0);  // the same point: no stone
  const NodeIndex last = tree.add_child(again, 8, 8, 2);
  EXPECT_EQ(line_points(tree, last), (std::vector<Point>{Point::at(7, 7), Point::at(8, 8)}));
  // Column 7 is the letter h and a row is written as 15 - y, so (7, 7) reads h8 and (8, 8) reads
  // i7.
  EXPECT_EQ(line_notation(tree, last), "h8i7");
  EXPECT_EQ(line_notation(tree, kRootNode), "");
}

TEST(NodeLine, LongLinesKeepBothEndsAroundAGap) {
  ViewerApp app;
  const std::vector<NodeIndex> nodes =
      add_line(app, {{7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}});
  const NodeIndex last = nodes.back();
  EXPECT_EQ(line_notation(app.tree, last), "h8i7j6k5l4m3n2o1");
  EXPECT_EQ(line_notation(app.tree, last, 16), "h8i7j6k5l4m3n2o1");
  // Six bytes of head, three of gap and four of tail make 13; one more point would need 15.
  EXPECT_EQ(line_notation(app.tree, last, 14), "h8i7j6…n2o1");  // the gap takes three bytes
  EXPECT_EQ(line_notation(app.tree, last, 3), "…");
}

TEST(NodeLine, ShowingANodeReplaysItsLineWithoutAddingNodes) {
  ViewerApp app;
  const std::vector<NodeIndex> a = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  const std::vector<NodeIndex> b = add_line(app, {{7, 7}, {6, 6}});
  go_to(app, {{7, 7}, {8, 8}, {9, 9}});
  const std::size_t nodes = app.tree.node_count();

  ASSERT_TRUE(show_node(app, b.back()));
  EXPECT_EQ(app.current_node, b.back());
  EXPECT_EQ(app.board.moves(), points({{7, 7}, {6, 6}}));
  EXPECT_EQ(app.tree.node_count(), nodes);
  undo_one(app);  // the tree and the board walk together afterwards
  // Both lines share the h8 node, so undoing the second move of b lands on a[0].
  EXPECT_EQ(app.current_node, a[0]);

  ASSERT_TRUE(show_node(app, kRootNode));
  EXPECT_TRUE(app.board.moves().empty());

  app.tree.delete_subtree(a[1]);
  // a[2] went with its parent's subtree: the call refuses and leaves current_node at the root.
  EXPECT_FALSE(show_node(app, a[2]));
  EXPECT_EQ(app.current_node, kRootNode);
}

TEST(NodeLine, DatabaseModeMovesTheBoardAlone) {
  ViewerApp app;
  const std::vector<NodeIndex> a = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  app.db_mode = true;
  app.current_node = kRootNode;
  ASSERT_TRUE(show_node(app, a[1]));
  EXPECT_EQ(app.board.moves(), points({{7, 7}, {8, 8}}));
  EXPECT_EQ(shown_node(app), a[1]);
  EXPECT_EQ(app.current_node, kRootNode);
}

TEST(NodeLine, ANodeThatDoesNotHangFromTheRootCannotBeShown) {
  ViewerApp app;
  RecordNode stray;
  // Only the move is filled in, so no chain of parents leads from this node to the root.
  stray.mv = Move::at(3, 3);
  const NodeIndex n = app.tree.append_node(stray);
  EXPECT_FALSE(reaches_root(app.tree, n));
  EXPECT_FALSE(show_node(app, n));
  EXPECT_TRUE(reaches_root(app.tree, kRootNode));
}

}  // namespace
}  // namespace morvane

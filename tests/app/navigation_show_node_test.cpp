/*
 * Jumps straight to a node with show_node and checks that the board is rebuilt from that node's
 * line, that the tree does not grow and that a refused jump returns false. In a library the
 * current node moves along; in Database mode it stays and shown_node gives the answer.
 */
#include "app/navigation.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/viewer_app.h"
#include "tests/app/test_lines.h"
#include "tests/support/make_more.h"

namespace morvane {
namespace {

using namespace testing_lines;

TEST(ShowNode, ShowingANodeReplaysItsLineWithoutAddingNodes) {
  ViewerApp app;
  const std::vector<NodeIndex> a = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  const std::vector<NodeIndex> b = add_line(app, {{7, 7}, {6, 6}});
  go_to(app, {{7, 7}, {8, 8}, {9, 9}});
  const std::size_t nodes = app.document.tree.node_count();

  ASSERT_TRUE(show_node(app, b.back()));
  EXPECT_EQ(app.nav.current_node, b.back());
  EXPECT_EQ(app.nav.board.moves(), points({{7, 7}, {6, 6}}));
  EXPECT_EQ(app.document.tree.node_count(), nodes);
  undo_one(app);  // the tree and the board walk together afterwards
  // Both lines share h8, so one step back from the second line lands on the first line's node.
  EXPECT_EQ(app.nav.current_node, a[0]);

  ASSERT_TRUE(show_node(app, kRootNode));
  EXPECT_TRUE(app.nav.board.moves().empty());

  ASSERT_TRUE(change_tree(app, DeleteSubtreeChange{a[1]}));
  // Deleting the second move took the third with it; the refusal leaves the view at the root.
  EXPECT_FALSE(show_node(app, a[2]));
  EXPECT_EQ(app.nav.current_node, kRootNode);
}

TEST(ShowNode, DatabaseModeMovesTheBoardAlone) {
  ViewerApp app;
  const std::vector<NodeIndex> a = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  app.document.kind = FileKind::Database;
  app.nav.current_node = kRootNode;
  ASSERT_TRUE(show_node(app, a[1]));
  EXPECT_EQ(app.nav.board.moves(), points({{7, 7}, {8, 8}}));
  EXPECT_EQ(shown_node(app), a[1]);
  EXPECT_EQ(app.nav.current_node, kRootNode);
}

TEST(ShowNode, ANodeThatDoesNotHangFromTheRootCannotBeShown) {
  ViewerApp app;
  RecordNode stray;
  stray.mv = Move::at(3, 3);
  NodeIndex n = kNoNode;
  // append_node stores the node without linking it, and no parent was set.
  make_more(app.document.tree, [&](RecordTreeBuilder& tree) { n = tree.append_node(stray); });
  EXPECT_FALSE(show_node(app, n));
}

}  // namespace
}  // namespace morvane

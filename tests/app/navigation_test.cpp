/*
 * Walks, extends and prunes small record trees through the app's commands, then compares the
 * current node, the stones on the board and often the redo list, which have to stay in step. In a
 * library, playing a move follows a child or adds one and the current node moves with the board.
 * In Database mode moves add no nodes, and shown_node finds the node from the position on the
 * board. Deleting takes two calls: request_delete puts a question in the queue, and confirm_delete
 * or cancel_delete answers it.
 */
#include "app/viewer_app.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/position_keys.h"
#include "tests/app/test_lines.h"
#include "tests/app/test_questions.h"
#include "tests/support/make_more.h"

namespace morvane {
namespace {

using testing_questions::asked_to_delete;

using namespace testing_lines;

// Follows first_child and then the next_sibling chain, so the result is in the tree's own order,
// with the first continuation at the front; a leaf gives an empty list.
std::vector<NodeIndex> children_of(const RecordTree& tree, NodeIndex parent) {
  std::vector<NodeIndex> out;
  for (NodeIndex c = tree.nodes()[parent].first_child; c != kNoNode; c = tree.nodes()[c].next_sibling) out.push_back(c);
  return out;
}

void expect_board(const ViewerApp& app, const Line& line) { EXPECT_EQ(app.nav.board.moves(), points(line)); }

TEST(ViewerAppStart, HoldsOnlyTheRootAndTheEmptyLine) {
  ViewerApp app;
  EXPECT_EQ(app.document.tree.node_count(), 1u);
  // The empty board has key 0, and the root is indexed under it from the start.
  EXPECT_EQ(app.document.tree.position_index().find(0), kRootNode);
  EXPECT_EQ(app.nav.current_node, kRootNode);
  EXPECT_EQ(shown_node(app), kRootNode);
  EXPECT_TRUE(app.nav.board.moves().empty());
  EXPECT_EQ(app.line_fields.notation, "");
  EXPECT_EQ(app.line_fields.sgf, "(;GM[1]SZ[15])");
  EXPECT_TRUE(app.line_fields.portal_v1.ends_with("/board/?mv="));
  EXPECT_TRUE(app.line_fields.portal_v2.ends_with("/board?mvs="));
  EXPECT_EQ(app.exports.state.index(), 0u);
  EXPECT_EQ(app.exports.gif.gif_last_move, 225u);
  EXPECT_EQ(app.document.kind, FileKind::Library);
  EXPECT_FALSE(app.document.path.has_value());
}

TEST(Navigation, CommandsAtTheRootChangeNothing) {
  ViewerApp app;
  add_line(app, {{7, 7}, {8, 8}});
  add_line(app, {{6, 6}});  // two children: nothing to follow
  // redo_one returns a bool and so does not fit this table; it is checked on its own after the
  // loop.
  const std::vector<void (*)(ViewerApp&)> commands = {undo_one, undo_all, redo_all};
  for (auto command : commands) {
    command(app);
    EXPECT_EQ(app.nav.current_node, kRootNode);
    EXPECT_TRUE(app.nav.board.moves().empty());
    EXPECT_TRUE(app.nav.board.redo().empty());
  }
  EXPECT_FALSE(redo_one(app));
}

TEST(Navigation, RedoDoesNotEnterAChildWithoutMove) {
  ViewerApp app;
  RecordNode pass;
  pass.parent = kRootNode;
  pass.move_number = 1;
  // append_node does not link the node to its parent's list, so first_child is set by hand. The
  // right side of the assignment is evaluated first, so the root is looked up after the append may
  // have moved the nodes in memory.
  make_more(app.document.tree, [&](RecordTreeBuilder& tree) { tree.nodes()[kRootNode].first_child = tree.append_node(pass); });
  EXPECT_FALSE(redo_one(app));
  EXPECT_EQ(app.nav.current_node, kRootNode);
}

TEST(Navigation, UndoThenRedoRetracesTheSameNodes) {
  ViewerApp app;
  const Line line = {{7, 7}, {8, 6}, {6, 8}, {10, 3}};
  const std::vector<NodeIndex> nodes = add_line(app, line);
  replace_line(app, std::span<const std::pair<int, int>>(line));
  // replace_line followed the stored nodes instead of adding a second line. The checks below
  // compare against these same indices, so they mean nothing if this fails.
  ASSERT_EQ(app.nav.current_node, nodes.back());

  undo_all(app);
  EXPECT_EQ(app.nav.current_node, kRootNode);
  EXPECT_EQ(app.nav.board.redo().size(), line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    ASSERT_TRUE(redo_one(app));
    EXPECT_EQ(app.nav.current_node, nodes[i]);
    EXPECT_EQ(app.nav.board.moves().size(), i + 1);
  }
  EXPECT_FALSE(redo_one(app));  // a leaf

  undo_one(app);
  undo_one(app);
  // Four stones less two leaves the second node of the line.
  EXPECT_EQ(app.nav.current_node, nodes[1]);
  expect_board(app, {line[0], line[1]});
}

TEST(Navigation, RedoAllReplaysTheRedoListThenFollowsSingleContinuations) {
  ViewerApp app;
  const std::vector<NodeIndex> main = add_line(app, {{7, 7}, {8, 6}, {6, 8}, {10, 3}});
  add_line(app, {{7, 7}, {8, 6}, {6, 8}, {10, 3}, {0, 0}});
  add_line(app, {{7, 7}, {8, 6}, {6, 8}, {10, 3}, {1, 1}});  // branch after move 4
  play_move(app, 7, 7);
  play_move(app, 8, 6);
  undo_all(app);  // redo list: the first two moves
  // The redo list gives back the first two moves; the next two are single children and are
  // followed without it. The fourth move has two children, so the walk stops there with four
  // stones.
  redo_all(app);
  EXPECT_EQ(app.nav.current_node, main.back());
  EXPECT_TRUE(app.nav.board.redo().empty());
  EXPECT_EQ(app.nav.board.moves().size(), 4u);
}

// Root, h8, then a node whose move places no stone, then i9 below it: the board must hold
// the placed stones of the current node's line at every step, both ways.
TEST(Navigation, NodesThatPlaceNoStoneLeaveTheBoardWithTheLine) {
  struct Case {
    const char* name;
    Move between;
  };
  const Case cases[] = {
      {"a point off the board (row 15)", Move::at(4, 15)},
      {"the occupied h8", Move::at(7, 7)},
      {"a pass", Move::none()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerApp app;
    NodeIndex h8 = kNoNode;
    NodeIndex middle = kNoNode;
    NodeIndex i9 = kNoNode;
    make_more(app.document.tree, [&](RecordTreeBuilder& tree) {
      h8 = tree.add_child(kRootNode, 7, 7, canonical_key(points({{7, 7}})));
      RecordNode between;
      between.parent = h8;
      between.mv = c.between;
      middle = tree.append_node(between);
      // The middle node is linked under h8 by hand, and i9 then hangs from it. The key of i9 is
      // made from the two placed stones alone, as the middle node adds nothing to the position.
      tree.nodes()[h8].first_child = middle;
      i9 = tree.add_child(middle, 8, 6, canonical_key(points({{7, 7}, {8, 6}})));
    });
    const std::vector<NodeIndex> line = {kRootNode, h8, middle, i9};
    // Indexed by depth like the nodes above: depths 1 and 2 share a board because the middle node
    // places no stone.
    const std::vector<Line> boards = {{}, {{7, 7}}, {{7, 7}}, {{7, 7}, {8, 6}}};
    const auto expect_at = [&](std::size_t depth) {
      EXPECT_EQ(app.nav.current_node, line[depth]);
      expect_board(app, boards[depth]);
    };
    // The node and the board are set separately here, so they must be made to agree: three nodes
    // deep, but two stones.
    app.nav.current_node = i9;
    app.nav.board.play(7, 7);
    app.nav.board.play(8, 6);

    for (std::size_t depth = 3; depth > 0; --depth) {
      undo_one(app);
      expect_at(depth - 1);
    }
    for (std::size_t depth = 1; depth <= 3; ++depth) {
      EXPECT_TRUE(redo_one(app));
      expect_at(depth);
    }
    undo_all(app);
    expect_at(0);
    redo_all(app);
    expect_at(3);
    // Two steps back from i9 pass the middle node and stop at h8 with one stone on the redo list.
    // redo_all has to cross the stoneless node before it can put that stone back.
    undo_one(app);
    undo_one(app);
    redo_all(app);
    expect_at(3);
  }
}

TEST(KeyboardWalk, ForwardFollowsTheChildLastVisitedElseTheFirst) {
  ViewerApp app;
  const std::vector<NodeIndex> main = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  const std::vector<NodeIndex> side = add_line(app, {{7, 7}, {6, 6}});  // now the first child
  // With no visited child remembered, the walk has to take the first child at the branch, which is
  // g9 on the side line.
  app.nav.last_child.clear();
  walk_to_end(app);
  EXPECT_EQ(app.nav.current_node, side.back());

  go_to(app, {{7, 7}, {8, 8}, {9, 9}});
  undo_all(app);  // Home, then End, comes back to where the board was
  walk_to_end(app);
  EXPECT_EQ(app.nav.current_node, main.back());
  expect_board(app, {{7, 7}, {8, 8}, {9, 9}});
  EXPECT_FALSE(step_forward(app));

  step_back_by(app, 2);
  ASSERT_TRUE(step_forward(app));
  // Two steps back from three stones lead to h8, where g9 is the first child; the step still takes
  // i7, since that was the child visited last.
  EXPECT_EQ(app.nav.current_node, main[1]);

  // A remembered child that was deleted gives way to the first one left.
  request_delete(app);
  ASSERT_EQ(asked_to_delete(app), main[1]);
  confirm_delete(app);
  ASSERT_EQ(app.nav.current_node, main[0]);
  ASSERT_TRUE(step_forward(app));
  // The remembered i7 is gone, so g9, the child that is left, is taken.
  EXPECT_EQ(app.nav.current_node, side.back());
  expect_board(app, {{7, 7}, {6, 6}});
}

TEST(KeyboardWalk, SiblingStepsMoveAmongTheParentsContinuations) {
  ViewerApp app;
  add_line(app, {{7, 7}, {8, 8}});
  add_line(app, {{7, 7}, {6, 6}});
  add_line(app, {{7, 7}, {8, 6}, {9, 5}});  // children of the centre: (8,6), (6,6), (8,8)
  go_to(app, {{7, 7}, {6, 6}});
  struct Step {
    int direction;
    bool moves;
    Line board;
  };
  // The walk starts on the middle one of three siblings. A step past either end returns false and
  // leaves the board alone; it does not wrap round to the other end.
  const std::vector<Step> steps = {
      {+1, true, {{7, 7}, {8, 8}}}, {+1, false, {{7, 7}, {8, 8}}}, {-1, true, {{7, 7}, {6, 6}}},
      {-1, true, {{7, 7}, {8, 6}}}, {-1, false, {{7, 7}, {8, 6}}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step_to_sibling(app, step.direction), step.moves);
    expect_board(app, step.board);
  }
  EXPECT_EQ(app.nav.current_node, app.document.tree.find_child(*app.document.tree.find_child(kRootNode, 7, 7), 8, 6));
  undo_one(app);
  EXPECT_FALSE(step_to_sibling(app, +1));  // the centre stone has no sibling
  undo_one(app);
  EXPECT_FALSE(step_to_sibling(app, -1));  // nor the root
  EXPECT_EQ(app.nav.current_node, kRootNode);
}

TEST(KeyboardWalk, PagesStepTenMovesAndStopAtTheEnds) {
  ViewerApp app;
  Line line;
  // Twelve different points on two rows, so that each move can be placed.
  for (int i = 0; i < 12; ++i) line.push_back({i, i % 2});
  add_line(app, line);
  struct Page {
    void (*step)(ViewerApp&, int);
    std::size_t stones;
  };
  // On a line of 12 moves, pages of ten give 10 stones, then 12 because two moves are left, then
  // 2, then 0. A page that runs past an end stops there.
  const std::vector<Page> pages = {
      {step_forward_by, 10}, {step_forward_by, 12}, {step_back_by, 2}, {step_back_by, 0}};
  for (const Page& page : pages) {
    page.step(app, 10);
    EXPECT_EQ(app.nav.board.moves().size(), page.stones);
  }
}

TEST(PlayMove, FollowsAddsOrIgnores) {
  ViewerApp app;
  const std::vector<NodeIndex> old = add_line(app, {{7, 7}});
  const std::size_t before = app.document.tree.node_count();

  // Following an existing continuation adds nothing and empties the redo list.
  play_move(app, 7, 7);
  play_move(app, 8, 8);
  undo_one(app);
  // The redo list must hold a stone first, or finding it empty after the next play would prove
  // nothing.
  ASSERT_EQ(app.nav.board.redo().size(), 1u);
  undo_one(app);
  play_move(app, 7, 7);
  EXPECT_EQ(app.nav.current_node, old[0]);
  EXPECT_TRUE(app.nav.board.redo().empty());
  EXPECT_EQ(app.document.tree.node_count(), before + 1);  // only (8, 8) was new

  // A new point becomes the first continuation, and is followed from then on.
  undo_all(app);
  play_move(app, 3, 3);
  const NodeIndex added = *app.nav.current_node;
  EXPECT_EQ(children_of(app.document.tree, kRootNode).front(), added);
  EXPECT_EQ(app.document.tree.nodes()[added].key, canonical_key(points({{3, 3}})));
  // The new node is entered in the position index at once, under the same canonical key that the
  // node itself carries.
  EXPECT_EQ(app.document.tree.position_index().find(app.document.tree.nodes()[added].key), added);
  undo_all(app);
  play_move(app, 3, 3);
  EXPECT_EQ(app.nav.current_node, added);

  // An occupied point that is no continuation, and points off the board, change nothing.
  const std::size_t count = app.document.tree.node_count();
  for (const auto& [x, y] : Line{{3, 3}, {15, 0}, {-1, 4}, {0, 15}}) {
    play_move(app, x, y);
    EXPECT_EQ(app.nav.current_node, added);
    EXPECT_EQ(app.document.tree.node_count(), count);
    expect_board(app, {{3, 3}});
  }
}

// A move added where the tree holds the position already (a mirror image of a stored move,
// a transposition) says so, naming a line that reaches it; a move to a new position says
// nothing, nor does walking.
TEST(PlayMove, AMoveOntoAPositionStoredElsewhereSaysWhere) {
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  add_line(app, {{7, 7}, {8, 8}, {9, 9}, {6, 6}});
  // A point (x, y) is written as the letter x places after a and the number 15 - y, so (6, 6) is
  // g9 and (8, 8) is i7. Those two are half-turn images around h8. In the transposition black
  // still has h8 and j6 and white i7 and g9, only in another order.
  const struct Case {
    const char* name;
    Line line;
    const char* said;
  } cases[] = {
      {"a mirror image", {{7, 7}, {6, 6}}, "Added g9: this position is also reached by h8 i7"},
      {"a transposition", {{9, 9}, {6, 6}, {7, 7}, {8, 8}}, "Added i7: this position is also reached by h8 i7 j6 g9"},
      {"a new position", {{7, 7}, {1, 1}}, nullptr},
      {"a stored move", {{7, 7}, {8, 8}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one app, so moves added by earlier cases stay in the tree; each line starts
    // again from the root.
    go_to(app, {});
    for (const auto& [x, y] : c.line) {
      // Cleared before each move, so that what is checked below was said by the last move of the
      // line and not by one on the way.
      app.status.message.reset();
      play_move(app, x, y);
    }
    if (c.said) {
      ASSERT_TRUE(app.status.message);
      EXPECT_EQ(app.status.message->text, c.said);
    } else {
      EXPECT_FALSE(app.status.message);
    }
  }
}

// "Delete i7 and the 2 moves below it?": the move the board stands on, and what goes with it.
TEST(Delete, TheQuestionNamesTheMoveAndHowManyGoWithIt) {
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  add_line(app, {{7, 7}, {8, 8}, {9, 9}, {6, 6}});
  const struct Case {
    Line line;
    const char* asked;
  } cases[] = {
      {{{7, 7}, {8, 8}}, "Delete i7 and the 2 moves below it?"},
      {{{7, 7}, {8, 8}, {9, 9}}, "Delete j6 and the 1 move below it?"},
      {{{7, 7}, {8, 8}, {9, 9}, {6, 6}}, "Delete g9?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    go_to(app, c.line);
    request_delete(app);
    const DeleteQuestion* question = first_waiting<DeleteQuestion>(app.questions);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(delete_question_text(app, *question), c.asked);
    // A waiting question makes the next request_delete change nothing, so without this the
    // following case would read the question about the previous move.
    cancel_delete(app);
  }
}

TEST(PlayMove, NewMoveEmptiesTheCountCache) {
  ViewerApp app;
  add_line(app, {{7, 7}});
  // Asking before the move gives the tree a count to keep; if it were not dropped, the second call
  // would still answer 1.
  EXPECT_EQ(app.document.tree.below(kRootNode), 1u);
  play_move(app, 0, 0);
  EXPECT_EQ(app.document.tree.below(kRootNode), 2u);
}

TEST(ReplaceLine, FollowsAddsAndSkipsUnplayablePoints) {
  ViewerApp app;
  const std::vector<NodeIndex> stored = add_line(app, {{7, 7}, {8, 8}});
  play_move(app, 1, 1);  // the replay starts from the root whatever the board shows
  const std::size_t before = app.document.tree.node_count();
  // The first two points follow stored nodes. The second (7, 7) is occupied and (20, 1) is off the
  // board, so both are skipped, and the last two points add two nodes.
  const Line line = {{7, 7}, {8, 8}, {7, 7}, {20, 1}, {9, 9}, {10, 10}};
  replace_line(app, std::span<const std::pair<int, int>>(line));
  expect_board(app, {{7, 7}, {8, 8}, {9, 9}, {10, 10}});
  EXPECT_EQ(app.document.tree.node_count(), before + 2);
  // Two parents up from the last new node is the stored i7: the skipped points left no node
  // between them.
  EXPECT_EQ(app.document.tree.nodes()[app.document.tree.nodes()[*app.nav.current_node].parent].parent, stored[1]);

  // An empty line is valid and takes the board back to the root.
  replace_line(app, std::span<const Point>());
  EXPECT_TRUE(app.nav.board.moves().empty());
  EXPECT_EQ(app.nav.current_node, kRootNode);
}

// [SECTION] Database mode

// The positions of these lines are stored; the app then walks them by position only.
ViewerApp database_app(std::initializer_list<Line> lines) {
  ViewerApp app;
  for (const Line& line : lines) add_line(app, line);
  // The kind changes once the lines are stored, because playing a move in Database mode does not
  // add it to the tree.
  app.document.kind = FileKind::Database;
  return app;
}

TEST(DatabaseMode, ClickPlacesAStoneWhetherOrNotStored) {
  ViewerApp app = database_app({{{7, 7}}});
  const std::size_t count = app.document.tree.node_count();
  play_move(app, 2, 2);
  expect_board(app, {{2, 2}});
  // The position is not in the tree, so there is no node to show although the stone is on the
  // board.
  EXPECT_FALSE(shown_node(app).has_value());
  EXPECT_EQ(app.document.tree.node_count(), count);
}

TEST(DatabaseMode, RedoMovesOnlyToASingleStoredContinuation) {
  // After a black centre stone and a white one on (0,1) no symmetry maps the position to
  // itself, so every later stored move is reached from one point only.
  const Line asymmetric = {{7, 7}, {0, 1}, {3, 5}, {9, 2}};
  struct Case {
    const char* name;
    std::vector<Line> stored;
    Line start;
    Line expected;  // the board after redo_all
  };
  const std::vector<Case> cases = {
      {"single continuations", {asymmetric}, {{7, 7}, {0, 1}}, asymmetric},
      {"two continuations", {asymmetric, {{7, 7}, {0, 1}, {4, 4}}}, {{7, 7}, {0, 1}}, {{7, 7}, {0, 1}}},
      // (6,6), (8,6), (6,8) and (8,8) reach one stored position: four points, no move.
      {"four points reach one position", {{{7, 7}, {8, 8}}}, {}, {{7, 7}}},
      {"nothing stored", {}, {{7, 7}}, {{7, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerApp app;
    for (const Line& line : c.stored) add_line(app, line);
    app.document.kind = FileKind::Database;
    for (const auto& [x, y] : c.start) play_move(app, x, y);
    // Nothing was undone, so the redo list is empty and redo_all can go by the stored positions
    // alone. It stops when more than one point leads on, or none.
    redo_all(app);
    expect_board(app, c.expected);
  }
}

TEST(DatabaseMode, KeysWalkTheStoredPositions) {
  const Line asymmetric = {{7, 7}, {0, 1}, {3, 5}, {9, 2}};
  ViewerApp app = database_app({asymmetric, {{7, 7}, {0, 1}, {4, 4}}});
  go_to(app, {{7, 7}, {0, 1}});
  ASSERT_TRUE(step_forward(app));  // the first stored continuation, row by row
  // (4, 4) comes before (3, 5) because the points are ordered by y first.
  expect_board(app, {{7, 7}, {0, 1}, {4, 4}});
  ASSERT_TRUE(step_to_sibling(app, +1));
  expect_board(app, {{7, 7}, {0, 1}, {3, 5}});
  EXPECT_FALSE(step_to_sibling(app, +1));
  expect_board(app, {{7, 7}, {0, 1}, {3, 5}});
  walk_to_end(app);
  expect_board(app, asymmetric);
  undo_one(app);
  ASSERT_TRUE(step_forward(app));  // the stone taken back comes back first
  expect_board(app, asymmetric);
  EXPECT_FALSE(step_forward(app));
}

TEST(DatabaseMode, ShownNodePrefersANodeWithText) {
  ViewerApp app;
  const NodeIndex older = add_line(app, {{7, 7}, {8, 8}, {6, 6}}).back();
  // Black holds the same two points and white the same one in both lines, so the two nodes share a
  // position though their moves came in another order.
  const NodeIndex newer = add_line(app, {{6, 6}, {8, 8}, {7, 7}}).back();  // a transposition, newest in the index
  app.document.kind = FileKind::Database;
  play_move(app, 7, 7);
  play_move(app, 8, 8);
  play_move(app, 6, 6);
  EXPECT_EQ(shown_node(app), newer);
  make_more(app.document.tree, [&](RecordTreeBuilder& tree) { tree.set_comment(older, 0); });
  // The node with a comment wins even though the other one comes first in the index.
  EXPECT_EQ(shown_node(app), older);
}

// [SECTION] Deleting

TEST(Delete, RequestIsRefusedAtTheRootWhilePendingOrWhileEditingText) {
  struct Case {
    const char* name;
    bool at_root;
    bool already_pending;
    bool text_window_open;
  };
  const std::vector<Case> cases = {
      {"root", true, false, false},
      {"pending", false, true, false},
      {"text window", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerApp app;
    const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 8}});
    // The temporary line lives until the end of this statement, so the span stays valid during the
    // call.
    if (!c.at_root) replace_line(app, std::span<const std::pair<int, int>>(Line{{7, 7}, {8, 8}}));
    // The waiting question names the first move while the board stands on the second, so a request
    // that wrongly got through would show as another node.
    if (c.already_pending) ask(app.questions, DeleteQuestion{nodes[0], std::nullopt});
    app.text_edit.open = c.text_window_open;
    request_delete(app);
    EXPECT_EQ(asked_to_delete(app), c.already_pending ? std::optional<NodeIndex>(nodes[0]) : std::nullopt);
  }
}

TEST(Delete, ConfirmingTheShownNodeShowsItsParent) {
  ViewerApp app;
  const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  const std::size_t count = app.document.tree.node_count();
  // Read while the node is still live, to look the position up after the deletion.
  const PositionKey deleted_key = app.document.tree.nodes()[nodes[1]].key;
  play_move(app, 7, 7);
  play_move(app, 8, 8);
  request_delete(app);
  ASSERT_EQ(asked_to_delete(app), nodes[1]);
  confirm_delete(app);

  EXPECT_FALSE(asked_to_delete(app).has_value());
  EXPECT_EQ(app.nav.current_node, nodes[0]);
  expect_board(app, {{7, 7}});
  // Going back to the parent is an ordinary step back for the board, so the stone taken off goes
  // to the redo list.
  EXPECT_EQ(app.nav.board.redo(), points({{8, 8}}));
  EXPECT_EQ(app.document.tree.node_count(), count);  // tombstones stay
  EXPECT_FALSE(app.document.tree.lookup_position(deleted_key).has_value());
  EXPECT_FALSE(app.document.tree.find_child(nodes[0], 8, 8).has_value());
  // Only h8 is left below the root: the third move went together with the second.
  EXPECT_EQ(app.document.tree.below(kRootNode), 1u);

  // The stone comes back, but the deleted node does not.
  ASSERT_TRUE(redo_one(app));
  expect_board(app, {{7, 7}, {8, 8}});
  EXPECT_EQ(app.nav.current_node, nodes[0]);
}

TEST(Delete, ConfirmingAnotherNodeLeavesTheBoard) {
  ViewerApp app;
  const std::vector<NodeIndex> side = add_line(app, {{1, 1}, {2, 2}});
  const std::vector<NodeIndex> main = add_line(app, {{7, 7}});
  play_move(app, 7, 7);
  // Asked directly, because request_delete would name the node the board stands on, and this case
  // needs one on another branch.
  ask(app.questions, DeleteQuestion{side[0], std::nullopt});
  confirm_delete(app);
  EXPECT_EQ(app.nav.current_node, main[0]);
  expect_board(app, {{7, 7}});
  EXPECT_EQ(children_of(app.document.tree, kRootNode), std::vector<NodeIndex>{main[0]});
}

TEST(Delete, BoardThatMovedBelowThePendingNodeReturnsToItsParent) {
  ViewerApp app;
  const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  play_move(app, 7, 7);
  play_move(app, 8, 8);
  request_delete(app);
  redo_all(app);  // the confirmation does not block the board
  ASSERT_EQ(app.nav.current_node, nodes[2]);
  confirm_delete(app);
  // The board was two moves below h8 and both are taken back, since the current node went with the
  // deleted subtree. Stopping one move short would leave it on the deleted node.
  EXPECT_EQ(app.nav.current_node, nodes[0]);
  expect_board(app, {{7, 7}});

  // New moves hang off a live node, so they are reachable and saved.
  play_move(app, 0, 0);
  EXPECT_EQ(app.document.tree.nodes()[*app.nav.current_node].parent, nodes[0]);
}

TEST(Delete, CancelKeepsEverything) {
  ViewerApp app;
  add_line(app, {{7, 7}});
  play_move(app, 7, 7);
  request_delete(app);
  cancel_delete(app);
  EXPECT_FALSE(asked_to_delete(app).has_value());
  expect_board(app, {{7, 7}});
  EXPECT_EQ(app.document.tree.below(kRootNode), 1u);
}

TEST(Delete, DatabaseModeTakesBackTheDeletedPosition) {
  ViewerApp app = database_app({{{7, 7}, {8, 8}}});
  play_move(app, 7, 7);
  play_move(app, 8, 8);
  request_delete(app);
  ASSERT_TRUE(asked_to_delete(app).has_value());
  confirm_delete(app);
  // The board steps back here too, although moves in this mode are found by position and not by
  // the current node.
  expect_board(app, {{7, 7}});
  // The stone comes back from the redo list, but its position is no longer stored.
  EXPECT_TRUE(redo_one(app));
  expect_board(app, {{7, 7}, {8, 8}});
  EXPECT_FALSE(shown_node(app).has_value());
}

}  // namespace
}  // namespace morvane

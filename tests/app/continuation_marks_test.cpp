/*
 * Checks which points a viewer marks as possible next moves from the shown position, and which
 * tree node, text label and count each mark carries. Most tests build lines in a fresh ViewerApp,
 * walk to a position with go_to and compute the marks again, since a ContinuationMarks is a result
 * that does not follow later edits. Candidates come from the children of the shown node, their
 * mirror images, and nodes elsewhere that hold the same position. Some tests write links and keys
 * straight into the tree, to stand for databases and corrupt files. The last two tests cover the
 * ranking of counts and their short text form, which need no app.
 */
#include "app/continuation_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/count_text.h"
#include "app/viewer_app.h"
#include "core/position_keys.h"
#include "tests/app/test_lines.h"
#include "tests/support/make_more.h"

namespace morvane {
namespace {

using namespace testing_lines;

// Passes the full number of moves on the board, so the marks belong to the last move played. A
// smaller number would give the marks of an earlier position, as in ShownCountLimitsTheLine.
ContinuationMarks marks_of(ViewerApp& app) { return compute_continuation_marks(app, app.nav.board.moves().size()); }

// The result points into the given marks, so they must outlive it. A temporary from marks_of lasts
// only to the end of its full expression, which is enough for a direct ->label or ->count. Gives
// nullptr when the point has no mark.
const ContinuationMark* mark_at(const ContinuationMarks& marks, int x, int y) {
  for (const ContinuationMark& m : marks.marks) {
    if (m.x == x && m.y == y) return &m;
  }
  return nullptr;
}

// Keeps the order of the marks, so comparing the result with a Line checks their order as well as
// their points.
std::vector<std::pair<int, int>> marked_points(const ContinuationMarks& marks) {
  std::vector<std::pair<int, int>> out;
  for (const ContinuationMark& m : marks.marks) out.emplace_back(m.x, m.y);
  return out;
}

// The change lists a single node, so other nodes of the same position keep their own text. The
// tests on which text wins depend on that.
void set_board_text(ViewerApp& app, NodeIndex node, std::string_view text) {
  change_tree(app, SetTextChange{true, std::string(text), {node}});
}

TEST(ContinuationMarks, ChildrenInRowMajorOrderWithTheirCounts) {
  ViewerApp app;
  const std::vector<NodeIndex> a = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  const std::vector<NodeIndex> b = add_line(app, {{3, 2}});
  add_line(app, {{7, 7}, {6, 6}});
  const ContinuationMarks marks = marks_of(app);
  // (3,2) brings its seven mirror images along.
  ASSERT_EQ(marked_points(marks),
            (Line{{3, 2}, {11, 2}, {2, 3}, {12, 3}, {7, 7}, {2, 11}, {12, 11}, {3, 12}, {11, 12}}));
  // Only (7, 7) has x == 7, so the one condition separates it from the eight images of (3, 2).
  // Below a[0] lie (8, 8), (9, 9) and (6, 6), which makes 3; b[0] is a leaf, so its images all say
  // 0.
  for (const ContinuationMark& m : marks.marks) {
    EXPECT_EQ(m.node, m.x == 7 ? a[0] : b[0]);
    EXPECT_EQ(m.count, m.x == 7 ? 3u : 0u);
    EXPECT_FALSE(m.label.has_value());
  }
  // These are indices into marks.marks, not points: (7, 7) comes fifth in row order, so its index
  // is 4. The other marks have a count of 0 and are not highlighted.
  EXPECT_EQ(marks.highlighted, std::vector<std::size_t>{4});
}

TEST(ContinuationMarks, TranspositionIsMarkedWithTheLabelAndCountOfItsPosition) {
  ViewerApp app;
  const std::vector<NodeIndex> main = add_line(app, {{7, 7}, {8, 8}, {6, 6}, {5, 5}, {4, 4}});
  set_board_text(app, main[2], "A");
  go_to(app, {{6, 6}, {8, 8}});  // a new line; (7, 7) now reaches main[2]'s position
  const ContinuationMarks marks = marks_of(app);
  const ContinuationMark* m = mark_at(marks, 7, 7);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->node, main[2]);
  EXPECT_EQ(m->label, "A");
  // (5, 5) and (4, 4) follow main[2] on its own line. The line being shown has nothing stored
  // after its second move, so the 2 can come only from the other node.
  EXPECT_EQ(m->count, 2u);
}

TEST(ContinuationMarks, AllFourSymmetricRepliesAreMarked) {
  ViewerApp app;
  const std::vector<NodeIndex> line = add_line(app, {{7, 7}, {8, 8}});
  go_to(app, {{7, 7}});
  const ContinuationMarks marks = marks_of(app);
  // With a single stone on the centre the position looks the same under all eight symmetries. (8,
  // 8) lies on a diagonal, so its eight images fall on four points, where (3, 2) on the empty
  // board gave eight.
  EXPECT_EQ(marked_points(marks), (Line{{6, 6}, {8, 6}, {6, 8}, {8, 8}}));
  for (const ContinuationMark& m : marks.marks) {
    EXPECT_EQ(m.node, line[1]);
    // Only the stored move walks into the line; a click on a mirror image adds a move.
    EXPECT_EQ(m.direct, m.x == 8 && m.y == 8) << int{m.x} << "," << int{m.y};
  }
}

TEST(ContinuationMarks, WithoutAnIndexDirectAndSymmetricChildrenRemainWithoutCounts) {
  ViewerApp app;
  add_line(app, {{7, 7}, {8, 8}});
  go_to(app, {{7, 7}});
  const NodeIndex shown = *app.nav.current_node;
  // Emptying the index leaves the parent and child links intact. The direct child and its mirror
  // images can still be found through these, but the counts fall to 0, and a count of 0 is never
  // highlighted.
  make_more(app.document.tree, [](RecordTreeBuilder& tree) { tree.position_index().clear(); });
  const ContinuationMarks marks = marks_of(app);
  EXPECT_EQ(marked_points(marks), (Line{{6, 6}, {8, 6}, {6, 8}, {8, 8}}));
  for (const ContinuationMark& m : marks.marks) {
    EXPECT_EQ(m.node, app.document.tree.nodes()[shown].first_child);
    EXPECT_EQ(m.count, 0u);
  }
  EXPECT_TRUE(marks.highlighted.empty());
}

TEST(ContinuationMarks, EarliestBoardTextOfThePositionWinsWhateverTheOrder) {
  // Three nodes of one position (transpositions); which of them carry a text varies.
  struct Case {
    const char* name;
    std::vector<int> with_text;  // by age, 0 the oldest
    const char* label;
  };
  const std::vector<Case> cases = {
      {"oldest only", {0}, "T0"},
      {"newest only", {2}, "T2"},
      {"middle and newest", {1, 2}, "T1"},
      {"all", {0, 1, 2}, "T0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerApp app;
    // Each order puts the first player on (7, 7), (6, 6), (5, 5) and the second on (0, 0), (1, 1),
    // so all three end in the same position. They are added in turn, which makes nodes[0] the
    // oldest.
    const std::vector<Line> orders = {{{7, 7}, {0, 0}, {6, 6}, {1, 1}, {5, 5}},
                                      {{6, 6}, {0, 0}, {5, 5}, {1, 1}, {7, 7}},
                                      {{5, 5}, {1, 1}, {7, 7}, {0, 0}, {6, 6}}};
    std::vector<NodeIndex> nodes;
    for (const Line& line : orders) nodes.push_back(add_line(app, line).back());
    for (int i : c.with_text) set_board_text(app, nodes[i], std::string{'T', static_cast<char>('0' + i)});
    // This is the first order without its last move, so the direct child at (5, 5) is nodes[0]. In
    // the cases where that node has no text, the label must come from one of the other two lines.
    go_to(app, {{7, 7}, {0, 0}, {6, 6}, {1, 1}});
    const ContinuationMarks marks = marks_of(app);
    const ContinuationMark* m = mark_at(marks, 5, 5);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->label, c.label);
  }
}

// What was written on the line shown (an evaluation stored from here) shows on its mark,
// whatever an older node of the position elsewhere carries; without one, the earliest text.
TEST(ContinuationMarks, TheShownLinesOwnTextWinsOverTheSamePositionElsewhere) {
  ViewerApp app;
  const NodeIndex elsewhere = add_line(app, {{7, 7}, {0, 0}, {6, 6}, {1, 1}, {5, 5}}).back();
  const NodeIndex own = add_line(app, {{6, 6}, {0, 0}, {5, 5}, {1, 1}, {7, 7}}).back();
  set_board_text(app, elsewhere, "old");
  go_to(app, {{6, 6}, {0, 0}, {5, 5}, {1, 1}});
  EXPECT_EQ(mark_at(marks_of(app), 7, 7)->label, "old");
  set_board_text(app, own, "new");
  // The newer node wins here although "old" sits on an older one: age decides only when the direct
  // child has no text of its own.
  EXPECT_EQ(mark_at(marks_of(app), 7, 7)->label, "new");
  go_to(app, {{7, 7}, {0, 0}, {6, 6}, {1, 1}});
  EXPECT_EQ(mark_at(marks_of(app), 5, 5)->label, "old") << "that line's own";
}

TEST(ContinuationMarks, WithoutTextsTheNodeWhoseOwnMoveIsThePointIsChosen) {
  ViewerApp app;
  const NodeIndex own = add_line(app, {{7, 7}, {0, 0}, {6, 6}}).back();
  add_line(app, {{6, 6}, {0, 0}, {7, 7}});  // newer, last move elsewhere
  go_to(app, {{6, 6}, {0, 0}});
  ContinuationMarks marks = marks_of(app);
  const ContinuationMark* m = mark_at(marks, 7, 7);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->node, own);  // the direct child's own move is (7, 7) too, and it is newer
  EXPECT_EQ(m->node, *app.document.tree.find_child(*app.nav.current_node, 7, 7));
  go_to(app, {{7, 7}, {0, 0}});
  marks = marks_of(app);
  // The assignment above replaced the marks that m pointed into, so m has to be looked up again
  // before it is used.
  m = mark_at(marks, 6, 6);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->node, own);
}

TEST(ContinuationMarks, CountIsTheLargestBelowAnyNodeOfThePosition) {
  ViewerApp app;
  add_line(app, {{7, 7}, {0, 0}, {6, 6}, {1, 1}});
  add_line(app, {{6, 6}, {0, 0}, {7, 7}, {2, 2}, {3, 3}, {4, 4}});
  go_to(app, {{7, 7}, {0, 0}});
  // The position after (6, 6) has two nodes: one with (1, 1) below it, the other with (2, 2), (3,
  // 3) and (4, 4). The larger count, 3, is taken; the two are not added up to 4.
  EXPECT_EQ(mark_at(marks_of(app), 6, 6)->count, 3u);
}

TEST(ContinuationMarks, ShownCountLimitsTheLine) {
  // During a GIF capture the board shows one move of three; the stones further on still
  // cover their points.
  ViewerApp app;
  add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  go_to(app, {{7, 7}, {8, 8}, {9, 9}});
  const ContinuationMarks marks = compute_continuation_marks(app, 1);
  // The fourth image, (8, 8), is missing because the second move of the played line stands there,
  // though only one move is shown. The count of 1 on the others is (9, 9), below the stored (8,
  // 8).
  EXPECT_EQ(marked_points(marks), (Line{{6, 6}, {8, 6}, {6, 8}}));
  for (const ContinuationMark& m : marks.marks) EXPECT_EQ(m.count, 1u);
}

TEST(ContinuationMarks, DeletionShrinksTheCountsAtOnce) {
  ViewerApp app;
  const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  EXPECT_EQ(mark_at(marks_of(app), 7, 7)->count, 2u);
  // Deletes the last node of the line by way of the question, which confirm_delete then answers. A
  // count remembered from the check above would still say 2.
  ask(app.questions, DeleteQuestion{nodes[2], std::nullopt});
  confirm_delete(app);
  EXPECT_EQ(mark_at(marks_of(app), 7, 7)->count, 1u);
}

// A stored position as a database leaves it: linked by key, not necessarily by parent.
NodeIndex store_position(RecordTree& made, const Line& line, NodeIndex parent) {
  std::vector<Point> moves;
  for (const auto& [x, y] : line) moves.push_back(Point::at(x, y));
  RecordNode node;
  // The key is made from the whole line, not just its last move, so the node can be found by
  // position even without a parent. The line must not be empty, since its last move is read below.
  node.key = canonical_key(moves);
  node.parent = parent;
  node.mv = Move::at(line.back().first, line.back().second);
  node.move_number = static_cast<std::uint8_t>(line.size());
  NodeIndex index = kNoNode;
  make_more(made, [&](RecordTreeBuilder& tree) {
    index = tree.append_node(node);
    // Puts the new node at the head of the parent's child list, with the former first child as its
    // sibling. With kNoNode no link is made, and the node can be reached only through the index.
    if (parent != kNoNode) {
      tree.nodes()[index].next_sibling = tree.nodes()[parent].first_child;
      tree.nodes()[parent].first_child = index;
    }
    tree.index_node(index);
  });
  return index;
}

TEST(ContinuationMarks, DatabaseLookAheadCountsThroughReplies) {
  ViewerApp app;
  RecordTree& tree = app.document.tree;
  // (7,7) is stored with nothing below it; its reply (8,8) is stored elsewhere with two
  // nodes below it.
  store_position(tree, {{7, 7}}, kRootNode);
  const NodeIndex reply = store_position(tree, {{7, 7}, {8, 8}}, kNoNode);
  const NodeIndex next = store_position(tree, {{7, 7}, {8, 8}, {9, 9}}, reply);
  store_position(tree, {{7, 7}, {8, 8}, {9, 9}, {10, 10}}, next);
  app.document.kind = FileKind::Database;
  const ContinuationMarks marks = marks_of(app);
  ASSERT_EQ(marked_points(marks), (Line{{7, 7}}));
  // The 2 stands for (9, 9) and (10, 10) below the reply. The reply itself is not counted, and (7,
  // 7) has no child link to it: only the position key connects them.
  EXPECT_EQ(marks.marks[0].count, 2u);
  EXPECT_EQ(marks.highlighted, std::vector<std::size_t>{0});

  app.document.kind = FileKind::Library;  // tree mode has no look-ahead
  EXPECT_EQ(marks_of(app).marks[0].count, 0u);
}

TEST(ContinuationMarks, LoopingLinksOfACorruptFileEndTheWalks) {
  ViewerApp app;
  const NodeIndex a = store_position(app.document.tree, {{7, 7}}, kRootNode);
  const NodeIndex b = store_position(app.document.tree, {{7, 7}, {8, 8}}, a);
  // The loops are made last, because store_position reads a's child link when it adds b.
  make_more(app.document.tree, [&](RecordTreeBuilder& tree) {
    tree.nodes()[b].next_sibling = b;        // a sibling list that never ends
    tree.nodes()[b].first_child = a;         // a line that climbs back up
    tree.nodes()[a].same_position_next = a;  // a chain that never ends
  });
  const ContinuationMarks marks = marks_of(app);
  ASSERT_EQ(marked_points(marks), (Line{{7, 7}}));
  // The exact count on looping links does not matter, so only an upper bound is checked. The main
  // point is that the call returns at all.
  EXPECT_LE(marks.marks[0].count, app.document.tree.node_count() + 1);
  go_to(app, {{7, 7}});
  EXPECT_FALSE(marks_of(app).marks.empty());
}

TEST(HighlightedPositions, StableRankingOfNonZeroCounts) {
  struct Case {
    std::vector<std::uint64_t> counts;
    std::uint64_t top;
    std::vector<std::size_t> expected;
  };
  // The result lists indices in ascending order, not by rank. In {5, 5, 10, 0, 5} with top 3, the
  // 10 ranks first and the two earliest fives follow, which gives {0, 1, 2} and not {2, 0, 1}.
  // Zeros are left out even when fewer than top remain.
  const std::vector<Case> cases = {
      {{10, 5, 5, 5, 0}, 3, {0, 1, 2}},
      {{5, 5, 10, 0, 5}, 3, {0, 1, 2}},
      {{4, 0, 0}, 3, {0}},
      {{0, 0}, 3, {}},
      {{1, 2, 3}, 0, {}},
      {{1, 2, 3}, 100, {0, 1, 2}},
      {{}, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.counts) + " top " + std::to_string(c.top));
    EXPECT_EQ(highlighted_positions(c.counts, c.top), c.expected);
  }
}

TEST(CountText, RoundsHalvesUpAndDropsAZeroDecimal) {
  // The unit is chosen before rounding: 999950 is still below a million, so it becomes "1000k" and
  // not "1m". 1049 rounds to 1.0 and loses its decimal, while 1050 rounds up to 1.1. The largest
  // 64-bit value is there because adding half a step to it before dividing would wrap around.
  const std::vector<std::pair<std::uint64_t, const char*>> cases = {
      {1, "1"},           {999, "999"},         {1000, "1k"},          {1049, "1k"},
      {1050, "1.1k"},     {9950, "10k"},        {12345, "12.3k"},      {999949, "999.9k"},
      {999950, "1000k"},  {999999, "1000k"},    {1000000, "1m"},       {1049999, "1m"},
      {1050000, "1.1m"},  {1250000, "1.3m"},    {999950000, "1000m"},  {~std::uint64_t{0}, "18446744073709.6m"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(count_text(count), text) << count;
}

}  // namespace
}  // namespace morvane

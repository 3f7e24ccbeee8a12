/*
 * Checks that engine evaluations stored in a record tree become board texts on the children of the
 * judged position. Each test plays a line with play_line, hands store_verdict one or more
 * EngineLines and reads the children's texts back. The first test also sends the tree through
 * write_db and read_db. The other two pin down when a child is added, when an existing text stays,
 * and that the returned bool says whether anything changed. Node indices taken early are used
 * after later additions, so growing a tree must not renumber its nodes.
 */
#include "formats/engine_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/position_keys.h"
#include "formats/db_format.h"
#include "tests/support/db_bytes.h"
#include "tests/support/tree_lines.h"

namespace morvane {
namespace {

using EvalKind = EngineEval::Kind;

std::optional<std::string> board_text(const RecordTree& tree, NodeIndex node) {
  return tree.text_pool().board_text(tree.nodes()[node].texts, TextEncoding::UTF8);
}

using test::play_line;

// The line's pv holds just its first move, which is enough here: the tests look at labels and at
// direct children of the node, never deeper.
EngineLine line_at(Point move, EngineEval eval) {
  EngineLine line;
  line.move = move;
  line.eval = eval;
  line.pv = {move};
  return line;
}

TEST(EngineStore, EveryLabelComesBackFromADatabaseAsItWent) {
  std::vector<EngineEval> evals = {{EvalKind::Win, 1, 100}, {EvalKind::Win, 12, 100}, {EvalKind::Loss, 3, 0},
                                   {EvalKind::Win, 0, 100}, {EvalKind::Loss, 0, 0}};
  for (int percent = 0; percent <= 100; ++percent) evals.push_back({EvalKind::Chance, 0, percent});
  // Depth counts in how a database keeps a win's length, so positions at two depths.
  const std::vector<std::vector<Point>> positions = {{}, {Point::at(7, 7), Point::at(8, 8), Point::at(6, 9)}};
  for (const std::vector<Point>& position : positions) {
    for (const EngineEval& eval : evals) {
      SCOPED_TRACE(std::to_string(static_cast<int>(eval.kind)) + " " + std::to_string(eval.moves) + " " +
                   std::to_string(eval.percent) + " after " + std::to_string(position.size()));
      // A fresh tree for each evaluation: store_verdict returns false when the child already has
      // the same label, and different evaluations can share one (wins of 3 and of 5 moves are both
      // "W").
      RecordTree tree = RecordTree::root_only();
      const NodeIndex node = play_line(tree, position);
      const Point move = Point::at(3, 4);
      EngineVerdict verdict;
      verdict.lines = {line_at(move, eval)};
      ASSERT_TRUE(store_verdict(tree, node, verdict));
      const auto child = tree.find_child(node, move.x(), move.y());
      ASSERT_TRUE(child.has_value());
      // The expected text comes from the label function itself, so this test is about storage and
      // not wording. Literal labels such as "30%" are checked in the next test.
      const std::string label = engine_eval_label(eval);
      EXPECT_EQ(board_text(tree, *child), label);
      EXPECT_TRUE(has_evaluation(tree, node));

      const std::string bytes = write_db(tree.nodes(), tree.text_pool(), TextEncoding::UTF8, tree.unlinked_positions());
      auto back = read_db(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), 1'000'000, TextEncoding::UTF8);
      ASSERT_TRUE(back.ok());
      std::vector<Point> after = position;
      after.push_back(move);
      // The position is sought by its canonical key, built from the whole move sequence, so the
      // check does not depend on how read_db numbers the nodes.
      const auto found = back.value().lookup_position(canonical_key(after));
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(board_text(back.value(), *found), label);
    }
  }
}

TEST(EngineStore, ChildrenAreAddedAndTheirOwnTextsKept) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex node = play_line(tree, {Point::at(7, 7)});
  const NodeIndex noted = play_line(tree, {Point::at(7, 7), Point::at(8, 8)});
  ASSERT_TRUE(apply_tree_change(tree, SetTextChange{true, "A", {noted}}));
  // 6,6 is 8,8 turned half way round h8, so this child and the noted one are the same position by
  // symmetry. A line whose exact move has a child must still go to that child, which is why "W" is
  // expected here and not on the other.
  const NodeIndex bare = play_line(tree, {Point::at(7, 7), Point::at(6, 6)});
  EXPECT_FALSE(has_evaluation(tree, node));  // "A" labels a move, it does not judge it

  EngineVerdict verdict;
  verdict.lines = {line_at(Point::at(8, 8), {EvalKind::Chance, 0, 70}), line_at(Point::at(6, 6), {EvalKind::Win, 5, 100}),
                   line_at(Point::at(9, 9), {EvalKind::Chance, 0, 30}),
                   line_at(Point::at(7, 7), {EvalKind::Chance, 0, 10})};  // onto a stone: no move
  // Counted after both children exist. Of the four lines, 8,8 meets the user's "A" and 6,6 finds
  // its child, while 7,7 is occupied; that leaves 9,9 as the one new node.
  const std::size_t nodes_before = tree.node_count();
  EXPECT_TRUE(store_verdict(tree, node, verdict));
  EXPECT_EQ(tree.node_count(), nodes_before + 1);
  EXPECT_EQ(board_text(tree, noted), "A");
  EXPECT_EQ(board_text(tree, bare), "W");
  const auto added = tree.find_child(node, 9, 9);
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(board_text(tree, *added), "30%");
  // The new child needs the key of the full position, h8 included, or a lookup by position would
  // miss it.
  EXPECT_EQ(tree.nodes()[*added].key, canonical_key(std::vector<Point>{Point::at(7, 7), Point::at(9, 9)}));
  EXPECT_TRUE(has_evaluation(tree, node));
  EXPECT_FALSE(store_verdict(tree, node, verdict));  // all stored already
}

// The engine's move may be a mirror image (or turn) of a child the position has: the label
// goes onto that child, never onto a twin, and an older evaluation there gives way.
TEST(EngineStore, APositionTheNodeHasUnderAnotherMoveIsLabelledNotTwinned) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // the child's board text
    std::vector<EngineLine> lines;
    bool changed;
    std::string after;
  };
  // 6,6 and 8,6 are mirror images of 8,8 about h8.
  const EngineLine win = line_at(Point::at(6, 6), {EvalKind::Win, 3, 100});
  const EngineLine even = line_at(Point::at(8, 6), {EvalKind::Chance, 0, 52});
  // In the last case both lines lead to the child at 8,8. The win is stored although the 52% line
  // comes after it, so a later line must not simply overwrite an earlier one.
  const std::vector<Case> cases = {
      {"no text yet", std::nullopt, {win}, true, "W"},
      {"an older evaluation", "40%", {win}, true, "W"},
      {"the same evaluation", "W", {win}, false, "W"},
      {"a text of the user's own", "A", {win}, false, "A"},
      {"two lines to the position: the better", std::nullopt, {win, even}, true, "W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordTree tree = RecordTree::root_only();
    const NodeIndex node = play_line(tree, {Point::at(7, 7)});
    const NodeIndex child = play_line(tree, {Point::at(7, 7), Point::at(8, 8)});
    // Without a starting text the child is left untouched, which differs from giving it an empty
    // one.
    if (c.before) {
      make_more(tree, [&](RecordTreeBuilder& made) {
        made.set_board_text(child, node_text_id(made.text_pool().intern(*c.before)));
      });
    }
    // The child at 8,8 is already counted, so an equal count afterwards proves that no twin was
    // added for 6,6 or 8,6.
    const std::size_t count = tree.node_count();
    EngineVerdict verdict;
    verdict.lines = c.lines;
    EXPECT_EQ(store_verdict(tree, node, verdict), c.changed);
    EXPECT_EQ(tree.node_count(), count);
    EXPECT_EQ(board_text(tree, child), c.after);
  }
}

}  // namespace
}  // namespace morvane

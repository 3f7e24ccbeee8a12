/*
 * Checks how positions are picked for an engine, in what order a batch asks about them, and how a
 * run moves through its queue. Trees are grown with play_line, which returns the node at the end
 * of a line and reuses nodes already there. plan_engine_batch fills the queue once; batch_position
 * then yields the next position that still wants a verdict, and batch_judged or batch_skip moves
 * the run past it. Board texts that are evaluations are what marks a position as judged.
 */
#include "formats/engine_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/position_keys.h"
#include "formats/engine_store.h"
#include "tests/support/tree_lines.h"

namespace morvane {
namespace {

using test::play_line;

void label(RecordTree& tree, NodeIndex node, const std::string& text) {
  make_more(tree, [&](RecordTreeBuilder& made) {
    made.set_board_text(node, node_text_id(made.text_pool().intern(text)));
  });
}

// The letter counts columns from the left and the number counts rows from the bottom, while y runs
// from the top: i9 is x = 8 and y = 15 - 9 = 6.
const Point h8 = Point::at(7, 7);
const Point i9 = Point::at(8, 6);
const Point j10 = Point::at(9, 5);
const Point a1 = Point::at(0, 14);

TEST(EngineBatch, APositionWantsAVerdictUntilItHasOneOrAVerdictAddedIt) {
  struct Case {
    const char* what;
    std::vector<Point> line;                           // the node asked about
    std::vector<std::pair<Point, std::string>> below;  // its children and their board texts
    std::string own;                                   // its own board text
    bool wants;
  };
  // One child with an evaluation is enough to count as judged. A position's own evaluation settles
  // it only when it has no children: "W" on a leaf does, "51%" above an unlabelled move doesn't.
  // Texts such as "a" are ignored in both places.
  const std::vector<Case> cases = {
      {"a leaf of the file", {h8, i9}, {}, "", true},
      {"the empty board", {}, {}, "", true},
      {"a move labelled by a verdict", {h8, i9}, {{j10, "63%"}}, "", false},
      {"a proven win among its moves", {h8}, {{i9, "W"}, {j10, ""}}, "", false},
      {"a move a verdict added", {h8, i9}, {}, "W", false},
      {"labelled, but its own moves are not", {h8, i9}, {{j10, ""}}, "51%", true},
      {"a board text that is no evaluation", {h8, i9}, {{j10, "a"}}, "b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordTree tree = RecordTree::root_only();
    const NodeIndex node = play_line(tree, c.line);
    if (!c.own.empty()) label(tree, node, c.own);
    for (const auto& [move, text] : c.below) {
      std::vector<Point> line = c.line;
      line.push_back(move);
      const NodeIndex child = play_line(tree, line);
      if (!text.empty()) label(tree, child, text);
    }
    EXPECT_EQ(wants_verdict(tree, node), c.wants);
    // Having a verdict and being fit for one are separate questions, so the cases that want none
    // pass here too.
    EXPECT_TRUE(judgeable_moves(tree, node).has_value());
  }
}

TEST(EngineBatch, PositionsWithoutAPositionAreNoneForTheEngine) {
  RecordTree tree = RecordTree::root_only();
  // Three kinds are refused: a stone on an occupied point, a finished game and a deleted node. In
  // `five` black has every other move, from (3,7) to (7,7), which makes five in a row.
  const NodeIndex twice = play_line(tree, {h8, i9, h8});
  const std::vector<Point> five = {Point::at(3, 7), Point::at(0, 0), Point::at(4, 7), Point::at(0, 1), Point::at(5, 7),
                                   Point::at(0, 2), Point::at(6, 7), Point::at(0, 3), Point::at(7, 7)};
  const NodeIndex won = play_line(tree, five);
  const NodeIndex gone = play_line(tree, {j10, a1});
  make_more(tree, [&](RecordTreeBuilder& made) { made.delete_subtree(gone); });
  for (const NodeIndex node : {twice, won, gone}) {
    EXPECT_FALSE(judgeable_moves(tree, node).has_value()) << node;
    EXPECT_FALSE(wants_verdict(tree, node)) << node;
  }
  // One move short of the win the position is fit again, and its moves come back in playing order.
  std::vector<Point> before_five(five.begin(), five.end() - 1);
  EXPECT_EQ(judgeable_moves(tree, play_line(tree, before_five)), before_five);
}

TEST(EngineBatch, ChildrenComeBeforeTheirParentsAndTheLineUpToTheRootLast) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex top = play_line(tree, {h8, i9});
  const NodeIndex left = play_line(tree, {h8, i9, j10});
  const NodeIndex deep = play_line(tree, {h8, i9, j10, a1});
  const NodeIndex right = play_line(tree, {h8, i9, a1});
  const NodeIndex judged = play_line(tree, {h8, i9, a1, j10});
  label(tree, play_line(tree, {h8, i9, a1, j10, Point::at(1, 1)}), "L");  // `judged` has its verdict
  const NodeIndex aside = play_line(tree, {h8, j10});                     // not on the line to `top`
  // The node exists already, so this only looks it up.
  const NodeIndex h8_node = play_line(tree, {h8});

  // The six are `deep`, `left`, `right`, `top`, h8 and the empty board. `right` is among them
  // because the move below it carries no evaluation.
  const EngineBatch batch = plan_engine_batch(tree, top);
  // Not `judged` (it has its verdict), not the move its verdict added, not what lies aside.
  ASSERT_EQ(batch.queue.size(), 6u) << ::testing::PrintToString(batch.queue);
  const auto at = [&](NodeIndex n) {
    const auto found = std::find(batch.queue.begin(), batch.queue.end(), n);
    EXPECT_NE(found, batch.queue.end()) << n;
    return found - batch.queue.begin();
  };
  EXPECT_LT(at(deep), at(left));
  EXPECT_LT(at(left), at(top));
  EXPECT_LT(at(right), at(top));
  EXPECT_LT(at(top), at(h8_node));
  EXPECT_LT(at(h8_node), at(kRootNode));
  EXPECT_EQ(std::find(batch.queue.begin(), batch.queue.end(), aside), batch.queue.end());
  EXPECT_EQ(std::find(batch.queue.begin(), batch.queue.end(), judged), batch.queue.end());
}

TEST(EngineBatch, ARunPassesWhatWasJudgedMeanwhileAndSkipsWhatTheEngineFailedOn) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex first = play_line(tree, {h8, i9, j10});
  const NodeIndex second = play_line(tree, {h8, i9, a1});
  EngineBatch batch = plan_engine_batch(tree, kRootNode);
  ASSERT_EQ(batch.queue.size(), 5u);  // the two leaves, i9, h8, the empty board

  ASSERT_EQ(batch_position(tree, batch), batch.queue[0]);
  batch_judged(batch, true);
  // The other leaf is judged by someone else meanwhile: it is passed, not asked about.
  const bool first_went_first = batch.queue[0] == first;
  EXPECT_EQ(batch_position(tree, batch), first_went_first ? second : first);
  std::vector<Point> verdict_move = {h8, i9, first_went_first ? a1 : j10, Point::at(2, 2)};
  label(tree, play_line(tree, verdict_move), "51%");
  // The labelled move gives the second leaf its verdict, so the run passes on to i9, the second
  // move.
  const std::optional<NodeIndex> third = batch_position(tree, batch);
  ASSERT_TRUE(third.has_value());
  EXPECT_EQ(tree.nodes()[*third].move_number, 2);

  struct Failure {
    std::optional<EngineFailure> failure;
    bool goes_on;
  };
  const std::vector<Failure> failures = {
      {EngineFailure::Exited, true},      {EngineFailure::Garbled, true},    {EngineFailure::Refused, true},
      {std::nullopt, true},  // it took too long
      {EngineFailure::CannotStart, false}, {EngineFailure::NoAnswer, false},
  };
  for (const Failure& f : failures) {
    // Each failure starts from a copy, so an earlier skip can't shift the position under test.
    EngineBatch copy = batch;
    EXPECT_EQ(batch_skip(copy, f.failure), f.goes_on);
    EXPECT_EQ(copy.skipped.size(), f.goes_on ? 1u : 0u);
    if (f.goes_on) {
      EXPECT_EQ(copy.skipped[0].node, *third);
      EXPECT_EQ(copy.skipped[0].failure, f.failure);
      EXPECT_NE(batch_position(tree, copy), third);
    }
  }
  // The leaf that was passed counts neither as judged nor as stored.
  EXPECT_EQ(batch.judged, 1u);
  EXPECT_EQ(batch.stored, 1u);
}

TEST(EngineBatch, TheTimeLeftIsTheAverageSoFarAtMostTheTimeOfAPosition) {
  EngineBatch batch;
  // Only the length of the queue and the place reached in it matter, so the root fills each slot.
  batch.queue.assign(3000, kRootNode);
  struct Case {
    std::size_t done;
    double so_far;
    double left;
  };
  // Two seconds a position at most.
  const std::vector<Case> cases = {
      {0, 0.0, 6000.0},       // nothing to go by yet
      {1000, 500.0, 1000.0},  // half a second each so far
      {10, 200.0, 5980.0},    // a slow start counts no more than the time of a position
      {3000, 6000.0, 0.0},
  };
  // The time is the positions left times the smaller of the average and 2 seconds. After 10
  // positions in 200 seconds the average is 20, so 2990 * 2 = 5980; after 1000 in 500 it is 0.5,
  // so 2000 * 0.5 = 1000. With none done there is no average and the 2 seconds are used.
  for (const Case& c : cases) {
    batch.next = c.done;
    EXPECT_DOUBLE_EQ(batch_seconds_left(batch, c.so_far, 2.0), c.left) << c.done;
  }
}

}  // namespace
}  // namespace morvane

#include "app/analysis.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/test_lines.h"
#include "app/viewer_app.h"
#include "core/text_codec.h"
#include "formats/engine_store.h"

namespace morvane {
namespace {

using testing_lines::add_line;
using testing_lines::go_to;
using testing_lines::Line;
using testing_lines::points;
using Phase = EngineConnection::Phase;

EngineLine line_at(int x, int y, EngineEval eval, std::vector<Point> rest = {}) {
  EngineLine line;
  line.move = Point::at(x, y);
  line.eval = eval;
  line.depth = 12;
  line.speed = 250000;
  line.pv.push_back(line.move);
  line.pv.insert(line.pv.end(), rest.begin(), rest.end());
  return line;
}

const EngineEval kWinIn3{EngineEval::Kind::Win, 3, 0};
const EngineEval kEven{EngineEval::Kind::Chance, 0, 52};

EngineConnection::Snapshot word(std::uint64_t request, std::vector<EngineLine> lines, bool final = false) {
  EngineConnection::Snapshot snapshot;
  snapshot.phase = final ? Phase::Done : Phase::Thinking;
  snapshot.request = request;
  snapshot.verdict.lines = std::move(lines);
  snapshot.verdict.final = final;
  return snapshot;
}

ViewerApp app_with_engine() {
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  app.options.engine.path = "/opt/エンジン dir/pbrain-test";
  return app;
}

// What the frame does with a real connection, the engine's number for the question given.
void ask(ViewerApp& app, std::uint64_t request, double now = 0.0) {
  std::optional<AnalysisTarget> target = position_to_ask(app);
  ASSERT_TRUE(target.has_value());
  note_asked(app, std::move(*target), request, now);
}

std::string board_text(const ViewerApp& app, NodeIndex node) {
  const RecordTree& tree = app.document.tree;
  return tree.text_pool().board_text(tree.nodes()[node].texts, TextEncoding::UTF8).value_or("(none)");
}

TEST(Analysis, TheModeAsksAboutTheBoardsPositionAndFollowsIt) {
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  toggle_analysis(app);
  EXPECT_FALSE(analysis_on(app.analysis)) << "no engine chosen";
  ASSERT_TRUE(app.status.message.has_value());
  EXPECT_TRUE(app.status.message->failure);
  EXPECT_TRUE(app.windows.settings) << "the settings window shows where to choose one";

  app.options.engine.path = "/e/pbrain";
  go_to(app, {{7, 7}});
  toggle_analysis(app);
  ASSERT_TRUE(analysis_on(app.analysis));
  std::optional<AnalysisTarget> target = position_to_ask(app);
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->moves, points({{7, 7}}));
  EXPECT_FALSE(target->node.has_value());
  note_asked(app, *target, 1, 0.0);
  EXPECT_FALSE(position_to_ask(app).has_value()) << "asked once per position";

  take_engine_word(app, word(1, {line_at(8, 8, kEven)}), 0.1);
  ASSERT_NE(verdict_on_board(app), nullptr);
  EXPECT_EQ(verdict_on_board(app)->lines.size(), 1u);

  // Another position: the old word leaves the board at once, and a late word about the
  // old position never reaches it.
  play_move(app, 8, 8);
  EXPECT_EQ(verdict_on_board(app), nullptr);
  ask(app, 2, 0.2);
  take_engine_word(app, word(1, {line_at(9, 9, kEven)}), 0.3);
  EXPECT_EQ(verdict_on_board(app), nullptr);
  take_engine_word(app, word(2, {line_at(6, 6, kEven)}), 0.3);
  ASSERT_NE(verdict_on_board(app), nullptr);
  EXPECT_EQ(verdict_on_board(app)->lines[0].move, Point::at(6, 6));

  // Stop rests on this position; Start asks about it again.
  stop_analysis(app);
  EXPECT_FALSE(position_to_ask(app).has_value());
  resume_analysis(app);
  EXPECT_TRUE(position_to_ask(app).has_value());

  toggle_analysis(app);
  EXPECT_FALSE(analysis_on(app.analysis));
  EXPECT_FALSE(analysis_target(app).has_value());
  EXPECT_EQ(verdict_on_board(app), nullptr);
}

// The engine may talk a hundred times a second; the window shows its word a few times a
// second, at once when it is the first, a change of phase or the last.
TEST(Analysis, ShowsTheEnginesWordAFewTimesASecond) {
  ViewerApp app = app_with_engine();
  toggle_analysis(app);
  ask(app, 7, 10.0);
  take_engine_word(app, word(7, {line_at(8, 8, kEven)}), 10.0);
  EXPECT_EQ(verdict_on_board(app)->lines[0].move, Point::at(8, 8));
  EXPECT_FALSE(analysis_wake_in(app, 10.0).has_value()) << "nothing held back: sleep until news";

  take_engine_word(app, word(7, {line_at(9, 9, kEven)}), 10.1);
  EXPECT_EQ(verdict_on_board(app)->lines[0].move, Point::at(8, 8)) << "held back";
  const std::optional<double> wake = analysis_wake_in(app, 10.1);
  ASSERT_TRUE(wake.has_value());
  EXPECT_NEAR(*wake, kAnalysisRefreshSeconds - 0.1, 1e-9);
  take_engine_word(app, word(7, {line_at(9, 9, kEven)}), 10.1 + *wake);
  EXPECT_EQ(verdict_on_board(app)->lines[0].move, Point::at(9, 9));

  EXPECT_FALSE(analysis_resting(app));
  take_engine_word(app, word(7, {line_at(10, 10, kWinIn3)}, true), 10.36);
  EXPECT_EQ(verdict_on_board(app)->lines[0].move, Point::at(10, 10)) << "the last word shows at once";
  EXPECT_FALSE(analysis_wake_in(app, 10.36).has_value());
  // Ended by itself: Start asks again.
  EXPECT_TRUE(analysis_resting(app));
  EXPECT_FALSE(position_to_ask(app).has_value());
  resume_analysis(app);
  EXPECT_TRUE(position_to_ask(app).has_value());
}

TEST(Analysis, AFailingEngineIsReportedAndEndsTheModeLeavingTheTreeAlone) {
  struct Case {
    EngineFailure failure;
    std::optional<IoError> error;
    std::string detail;
    std::string expected;
  };
  const Case cases[] = {
      {EngineFailure::CannotStart, IoError{ErrorKind::NotFound, "ENOENT"}, "",
       "Could not start the engine pbrain-test: the file was not found"},
      {EngineFailure::NoAnswer, std::nullopt, "", "The engine pbrain-test did not answer within 10 s; analysis stopped"},
      {EngineFailure::Exited, std::nullopt, "", "The engine pbrain-test ended unexpectedly; analysis stopped"},
      {EngineFailure::Garbled, std::nullopt, "", "The engine pbrain-test wrote something outside the protocol; analysis stopped"},
      {EngineFailure::Refused, std::nullopt, "unsupported rule", "The engine pbrain-test answered with an error: unsupported rule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ViewerApp app = app_with_engine();
    add_line(app, {{7, 7}, {8, 8}});
    go_to(app, {{7, 7}});
    app.document.unsaved = false;
    toggle_analysis(app);
    start_branch_analysis(app, 0.0);
    ask(app, 3);
    const std::size_t nodes = app.document.tree.node_count();
    EngineConnection::Snapshot failed;
    failed.phase = Phase::Failed;
    failed.request = 3;
    failed.problem = EngineProblem{c.failure, c.error, c.detail};
    take_engine_word(app, failed, 1.0);
    ASSERT_TRUE(app.status.message.has_value());
    EXPECT_TRUE(app.status.message->failure);
    if (c.failure == EngineFailure::CannotStart) {
      EXPECT_EQ(app.status.message->text.rfind("Could not start the engine pbrain-test: ", 0), 0u)
          << app.status.message->text;
    } else {
      EXPECT_EQ(app.status.message->text, c.expected);
    }
    EXPECT_FALSE(analysis_on(app.analysis));
    EXPECT_EQ(running_branch(app.analysis), nullptr);
    EXPECT_FALSE(app.document.unsaved);
    EXPECT_EQ(app.document.tree.node_count(), nodes);
  }
}

// The user's toggle and a failing engine turn the mode off the same way: nothing of the
// branch or of the engine's last word is left, and the next start is a fresh one.
TEST(Analysis, EveryWayOffLeavesTheSameState) {
  const auto fail = [](ViewerApp& app) {
    EngineConnection::Snapshot failed;
    failed.phase = Phase::Failed;
    failed.request = engine_asked(app.analysis)->request;
    take_engine_word(app, failed, 1.0);
  };
  struct Case {
    const char* name;
    bool branch;  // else stopped on the board's position
    std::function<void(ViewerApp&)> turn_off;
  };
  const Case cases[] = {
      {"the user, in a branch", true, [](ViewerApp& app) { toggle_analysis(app); }},
      {"the user, stopped", false, [](ViewerApp& app) { toggle_analysis(app); }},
      {"the engine fails in a branch", true, fail},
      {"the engine fails stopped", false, fail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerApp app = app_with_engine();
    add_line(app, {{7, 7}, {8, 8}});
    go_to(app, {{7, 7}});
    toggle_analysis(app);
    ask(app, 3);
    take_engine_word(app, word(3, {line_at(8, 8, kEven)}), 0.5);
    preview_line(app, 0);
    if (c.branch) {
      start_branch_analysis(app, 0.5);
      ask(app, 4);
      take_engine_word(app, word(4, {line_at(6, 6, kEven)}), 0.6);
      ASSERT_NE(running_branch(app.analysis), nullptr);
    } else {
      stop_analysis(app);
      ASSERT_TRUE(analysis_resting(app));
    }

    c.turn_off(app);
    EXPECT_FALSE(analysis_on(app.analysis));
    EXPECT_EQ(running_branch(app.analysis), nullptr);
    EXPECT_EQ(engine_asked(app.analysis), nullptr);
    EXPECT_EQ(verdict_on_board(app), nullptr);
    EXPECT_FALSE(previewed_line(app.analysis).has_value());
    EXPECT_FALSE(analysis_wake_in(app, 0.7).has_value());
    EXPECT_FALSE(analysis_resting(app));

    toggle_analysis(app);
    const std::optional<AnalysisTarget> next = position_to_ask(app);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->moves, points({{7, 7}}));
    EXPECT_FALSE(next->node.has_value()) << "the branch came back";
  }
}

TEST(Analysis, StoreAddsTheBestMovesWithTheirLabelsAndMarksTheTreeUnsaved) {
  ViewerApp app = app_with_engine();
  const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 8}});
  go_to(app, {{7, 7}});
  // The child already there has a text of the user's own, which stays.
  change_tree(app, SetTextChange{true, "a", {nodes[1]}});
  app.document.unsaved = false;
  toggle_analysis(app);

  store_shown_verdict(app);
  EXPECT_TRUE(app.status.message->failure) << "nothing to store yet";
  EXPECT_FALSE(app.document.unsaved);

  ask(app, 1);
  const EngineEval loss{EngineEval::Kind::Loss, 4, 0};
  take_engine_word(app, word(1, {line_at(6, 6, kWinIn3, {Point::at(5, 5)}), line_at(8, 8, kEven), line_at(9, 6, loss)}), 0.0);
  ASSERT_TRUE(can_store_verdict(app));
  store_shown_verdict(app);
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(app.status.message->text, "Stored the engine's 3 best moves");
  const RecordTree& tree = app.document.tree;
  const std::optional<NodeIndex> win = tree.find_child(nodes[0], 6, 6);
  const std::optional<NodeIndex> lost = tree.find_child(nodes[0], 9, 6);
  ASSERT_TRUE(win && lost);
  EXPECT_EQ(board_text(app, *win), engine_eval_label(kWinIn3));
  EXPECT_EQ(board_text(app, *lost), engine_eval_label(loss));
  EXPECT_EQ(board_text(app, nodes[1]), "a");
  EXPECT_FALSE(tree.find_child(*win, 5, 5).has_value()) << "only the best moves, not their lines";
  EXPECT_EQ(app.nav.current_node, nodes[0]) << "the board stays where it was";

  store_shown_verdict(app);
  EXPECT_FALSE(app.status.message->failure);
  EXPECT_EQ(app.status.message->text, "The engine's best moves are all stored already");
}

// A database keeps each position once, in the orientation it was first stored in; the board
// may show it mirrored, and the moves go in as the database stores them.
TEST(Analysis, StoreInADatabaseFollowsTheStoredOrientation) {
  ViewerApp app = app_with_engine();
  const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 7}, {9, 5}});
  app.document.kind = FileKind::Database;
  app.nav.board.reset();
  for (const auto& [x, y] : Line{{7, 7}, {6, 7}, {5, 5}}) app.nav.board.play(x, y);  // mirrored left to right
  toggle_analysis(app);
  ask(app, 1);
  take_engine_word(app, word(1, {line_at(6, 6, kWinIn3)}, true), 0.0);
  app.document.unsaved = false;
  store_shown_verdict(app);
  EXPECT_TRUE(app.document.unsaved) << app.status.message->text;
  EXPECT_TRUE(app.document.tree.find_child(nodes[2], 8, 6).has_value());
  EXPECT_FALSE(app.document.tree.find_child(nodes[2], 6, 6).has_value());

  // A position the database does not hold has no node to store at.
  app.nav.board.play(1, 1);
  ask(app, 2);
  take_engine_word(app, word(2, {line_at(6, 6, kWinIn3)}, true), 0.0);
  const std::size_t count = app.document.tree.node_count();
  store_shown_verdict(app);
  EXPECT_TRUE(app.status.message->failure);
  EXPECT_EQ(app.document.tree.node_count(), count);
}

// The branch: the line from the root to the shown node, then what lies below it; a position
// judged already is passed over, each final word is stored, and a cancel keeps what went in.
TEST(Analysis, AnalysesABranchPositionByPositionAndCancellingKeepsWhatWasStored) {
  ViewerApp app = app_with_engine();
  app.options.engine.time_ms = 0;  // "until stopped": the branch takes its own time
  const std::vector<NodeIndex> main = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  const std::vector<NodeIndex> side = add_line(app, {{7, 7}, {6, 6}});
  add_line(app, {{1, 1}});  // not in the branch
  EngineVerdict judged;
  judged.lines.push_back(line_at(9, 9, kEven));  // labels the child that is there
  store_verdict(app.document.tree, main[1], judged, [&app](const TreeChange& change) { return change_tree(app, change); });
  go_to(app, {{7, 7}});
  start_branch_analysis(app, 100.0);
  ASSERT_TRUE(analysis_on(app.analysis)) << "the branch turns the mode on";
  ASSERT_NE(running_branch(app.analysis), nullptr);
  // Newest child first, as the tree keeps them; 8,8 is judged already and passed over.
  const std::vector<NodeIndex> expected = {kRootNode, main[0], side[1], main[2]};
  EXPECT_EQ(running_branch(app.analysis)->queue, expected);
  EXPECT_EQ(running_branch(app.analysis)->time_ms, kBranchDefaultTimeMs);

  std::optional<BranchProgress> progress = branch_progress(app, 100.5);
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->done, 0u);
  EXPECT_EQ(progress->total, 4u);
  EXPECT_NEAR(progress->seconds_left, 4 * kBranchDefaultTimeMs / 1000.0 - 0.5, 1e-9);

  // Each verdict names a move the tree has, so no new position joins the branch.
  const Line best = {{7, 7}, {8, 8}};
  std::uint64_t request = 10;
  for (std::size_t i = 0; i < best.size(); ++i) {
    const std::optional<AnalysisTarget> target = position_to_ask(app);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->node, expected[i]);
    note_asked(app, *target, ++request, 101.0);
    const EngineLine line = line_at(best[i].first, best[i].second, kEven);
    take_engine_word(app, word(request, {line}), 101.0);
    EXPECT_EQ(running_branch(app.analysis)->next, i) << "a word before the last stores nothing";
    take_engine_word(app, word(request, {line}, true), 103.0);
    EXPECT_EQ(running_branch(app.analysis)->next, i + 1);
    EXPECT_TRUE(has_evaluation(app.document.tree, expected[i]));
  }
  EXPECT_EQ(running_branch(app.analysis)->stored, 2u);
  EXPECT_EQ(branch_progress(app, 103.0)->done, 2u);
  // The user walks elsewhere meanwhile: the engine stays on the branch.
  undo_all(app);
  play_move(app, 3, 3);
  EXPECT_EQ(position_to_ask(app)->node, expected[2]);

  cancel_branch_analysis(app);
  EXPECT_EQ(running_branch(app.analysis), nullptr);
  EXPECT_EQ(app.status.message->text, "Branch analysis cancelled; the 2 positions stored stay");
  EXPECT_TRUE(has_evaluation(app.document.tree, kRootNode));
  EXPECT_TRUE(has_evaluation(app.document.tree, main[0]));
  EXPECT_FALSE(has_evaluation(app.document.tree, side[1]));
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_FALSE(position_to_ask(app)->node.has_value()) << "back to the board's position";

  // Again to the end: only the two left are asked about, and the end is reported.
  go_to(app, {{7, 7}});
  start_branch_analysis(app, 200.0);
  const std::vector<NodeIndex> left = {side[1], main[2]};
  EXPECT_EQ(running_branch(app.analysis)->queue, left);
  while (running_branch(app.analysis) != nullptr) {
    const std::optional<AnalysisTarget> target = position_to_ask(app);
    ASSERT_TRUE(target.has_value());
    note_asked(app, *target, ++request, 200.0);
    take_engine_word(app, word(request, {line_at(12, 12, kEven)}, true), 202.0);
  }
  EXPECT_EQ(app.status.message->text, "Analysed and stored 2 positions of the branch");
  // Their best moves are positions of the branch now, not judged yet.
  start_branch_analysis(app, 300.0);
  ASSERT_NE(running_branch(app.analysis), nullptr);
  const std::vector<NodeIndex> new_leaves = {*app.document.tree.find_child(side[1], 12, 12),
                                             *app.document.tree.find_child(main[2], 12, 12)};
  EXPECT_EQ(running_branch(app.analysis)->queue, new_leaves);
}

TEST(Analysis, PlayingALineWalksItsMovesAsClicksWould) {
  ViewerApp app = app_with_engine();
  toggle_analysis(app);
  ask(app, 1);
  take_engine_word(app, word(1, {line_at(7, 7, kEven, {Point::at(8, 8), Point::at(9, 7)})}), 0.0);
  preview_line(app, 0);
  EXPECT_EQ(previewed_line(app.analysis), 0u);
  play_line(app, 0);
  EXPECT_EQ(app.nav.board.moves().size(), 3u);
  EXPECT_EQ(app.nav.board.moves()[2], Point::at(9, 7));
  EXPECT_TRUE(app.document.unsaved) << "in tree mode the moves became nodes";
  EXPECT_FALSE(previewed_line(app.analysis).has_value());
  EXPECT_EQ(verdict_on_board(app), nullptr) << "the word was about the position left behind";
  play_line(app, 0);  // nothing to play: no word about this position
  EXPECT_EQ(app.nav.board.moves().size(), 3u);
}

}  // namespace
}  // namespace morvane

#include "app/analysis.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/continuation_marks.h"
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
  // One that can't be started: a branch would fail on every position alike.
  const auto fail = [](ViewerApp& app) {
    EngineConnection::Snapshot failed;
    failed.phase = Phase::Failed;
    failed.request = engine_asked(app.analysis)->request;
    failed.problem = EngineProblem{EngineFailure::CannotStart, IoError{ErrorKind::NotFound, "ENOENT"}, {}};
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
  ASSERT_TRUE(change_tree(app, SetTextChange{true, "a", {nodes[1]}}));
  app.document.unsaved = false;
  toggle_analysis(app);

  store_shown_verdict(app);
  EXPECT_TRUE(app.status.message->failure) << "nothing to store yet";
  EXPECT_FALSE(app.document.unsaved);

  ask(app, 1);
  const EngineEval loss{EngineEval::Kind::Loss, 4, 0};
  take_engine_word(app, word(1, {line_at(7, 5, kWinIn3, {Point::at(5, 5)}), line_at(8, 8, kEven), line_at(9, 6, loss)}), 0.0);
  ASSERT_TRUE(can_store_verdict(app));
  store_shown_verdict(app);
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(app.status.message->text, "Stored the engine's 3 best moves");
  const RecordTree& tree = app.document.tree;
  const std::optional<NodeIndex> win = tree.find_child(nodes[0], 7, 5);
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

// The branch: everything below the shown node with children before parents, then the line
// up to the root; a position judged already is passed over, each final word is stored,
// the time left follows the pace so far, and a cancel says how far it got.
TEST(Analysis, AnalysesABranchPositionByPositionAndCancellingSaysHowFarItGot) {
  ViewerApp app = app_with_engine();
  app.options.engine.time_ms = 0;  // "until stopped": the branch takes its own time
  const std::vector<NodeIndex> main = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  const std::vector<NodeIndex> side = add_line(app, {{7, 7}, {6, 6}});
  add_line(app, {{1, 1}});  // not in the branch
  // 8,8's position is judged already: its move 9,9 carries an evaluation.
  ASSERT_TRUE(change_tree(app, SetTextChange{true, "60%", {main[2]}}));
  go_to(app, {{7, 7}});
  start_branch_analysis(app, 100.0);
  ASSERT_TRUE(analysis_on(app.analysis)) << "the branch turns the mode on";
  ASSERT_NE(running_branch(app.analysis), nullptr);
  const std::vector<NodeIndex> expected = {side[1], main[0], kRootNode};
  EXPECT_EQ(running_branch(app.analysis)->batch.queue, expected);
  EXPECT_EQ(running_branch(app.analysis)->time_ms, kBranchDefaultTimeMs);

  std::optional<BranchProgress> progress = branch_progress(app, 100.2);
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->done, 0u);
  EXPECT_EQ(progress->total, 3u);
  EXPECT_NEAR(progress->seconds_left, 3 * kBranchDefaultTimeMs / 1000.0 - 0.2, 1e-9);

  // Each verdict names a move; a new one joins the tree as a judged leaf.
  const Line best = {{5, 5}, {8, 8}};
  std::uint64_t request = 10;
  double now = 100.0;
  for (std::size_t i = 0; i < best.size(); ++i) {
    const std::optional<AnalysisTarget> target = position_to_ask(app);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->node, expected[i]);
    note_asked(app, *target, ++request, now);
    const EngineLine line = line_at(best[i].first, best[i].second, kEven);
    take_engine_word(app, word(request, {line}), now + 0.1);
    EXPECT_EQ(branch_progress(app, now + 0.1)->done, i) << "a word before the last stores nothing";
    now += 0.5;
    take_engine_word(app, word(request, {line}, true), now);
    EXPECT_EQ(branch_progress(app, now)->done, i + 1);
    EXPECT_TRUE(has_evaluation(app.document.tree, expected[i]));
  }
  // Half a second a position so far: the one left takes about as long, not its 2 s.
  EXPECT_NEAR(branch_progress(app, now)->seconds_left, 0.5, 1e-9);
  // The user walks elsewhere meanwhile: the engine stays on the branch.
  undo_all(app);
  play_move(app, 3, 3);
  EXPECT_EQ(position_to_ask(app)->node, kRootNode);

  cancel_branch_analysis(app);
  EXPECT_EQ(running_branch(app.analysis), nullptr);
  EXPECT_EQ(app.status.message->text, "Branch analysis cancelled after 2 of 3 positions; the 2 positions stored stay");
  EXPECT_TRUE(has_evaluation(app.document.tree, side[1]));
  EXPECT_TRUE(has_evaluation(app.document.tree, main[0]));
  EXPECT_FALSE(has_evaluation(app.document.tree, kRootNode));
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_FALSE(position_to_ask(app)->node.has_value()) << "back to the board's position";

  // Again: only the root is left, not the move the verdict added, and the end is reported.
  go_to(app, {{7, 7}});
  start_branch_analysis(app, 200.0);
  EXPECT_EQ(running_branch(app.analysis)->batch.queue, std::vector<NodeIndex>{kRootNode});
  const std::optional<AnalysisTarget> target = position_to_ask(app);
  ASSERT_TRUE(target.has_value());
  note_asked(app, *target, ++request, 200.0);
  take_engine_word(app, word(request, {line_at(7, 7, kEven)}, true), 202.0);
  EXPECT_EQ(running_branch(app.analysis), nullptr);
  EXPECT_EQ(app.status.message->text, "Analysed and stored 1 position of the branch");
  start_branch_analysis(app, 300.0);
  EXPECT_EQ(running_branch(app.analysis), nullptr);
  EXPECT_EQ(app.status.message->text, "Every position of the branch has an evaluation already");
}

EngineConnection::Snapshot failure(std::uint64_t request, EngineFailure why, std::string detail = {}) {
  EngineConnection::Snapshot failed;
  failed.phase = Phase::Failed;
  failed.request = request;
  failed.problem = EngineProblem{why, std::nullopt, std::move(detail)};
  return failed;
}

// A position the engine dies on, writes garbage on or overruns its time on is skipped and
// named, and the branch goes on with a new engine; an engine that can't be started at all
// ends it, saying how far it got.
TEST(Analysis, ABranchSkipsThePositionsTheEngineFailsOnAndSaysSo) {
  ViewerApp app = app_with_engine();
  const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 8}, {9, 7}});
  go_to(app, {{7, 7}});
  app.document.unsaved = false;
  start_branch_analysis(app, 0.0);
  ASSERT_EQ(running_branch(app.analysis)->batch.queue, (std::vector<NodeIndex>{nodes[2], nodes[1], nodes[0], kRootNode}));

  ask(app, 1, 0.0);
  take_engine_word(app, failure(1, EngineFailure::Exited), 1.0);
  ASSERT_NE(running_branch(app.analysis), nullptr) << "the branch goes on";
  EXPECT_TRUE(app.status.message->failure);
  EXPECT_EQ(app.status.message->text,
            "Skipped h8 i7 j8: the engine ended unexpectedly; the engine was started again and the branch goes on");
  EXPECT_EQ(branch_progress(app, 1.0)->skipped, 1u);
  EXPECT_EQ(position_to_ask(app)->node, nodes[1]);

  ask(app, 2, 1.0);
  take_engine_word(app, failure(2, EngineFailure::Refused, "bad board"), 2.0);
  EXPECT_EQ(app.status.message->text,
            "Skipped h8 i7: the engine answered with an error: bad board; the engine was started again and the branch goes on");

  // Past its time and the grace, the engine is told to stop; deaf to that too, it is ended.
  ask(app, 3, 2.0);
  const double overdue = 2.0 + kBranchDefaultTimeMs / 1000.0 + kBranchGraceSeconds;
  watch_branch_time(app, overdue - 0.1);
  EXPECT_FALSE(running_branch(app.analysis)->stop_sent.has_value());
  watch_branch_time(app, overdue + 0.1);
  EXPECT_TRUE(running_branch(app.analysis)->stop_sent.has_value());
  EXPECT_EQ(branch_progress(app, overdue + 0.1)->skipped, 2u) << "a stopped engine still names its move";
  watch_branch_time(app, overdue + 0.2 + kBranchStopGraceSeconds);
  EXPECT_EQ(app.status.message->text,
            "Skipped h8: the engine did not end its search in time; the engine was started again and the branch goes on");
  EXPECT_EQ(position_to_ask(app)->node, kRootNode);

  ask(app, 4, 30.0);
  take_engine_word(app, word(4, {line_at(7, 7, kEven)}, true), 31.0);
  EXPECT_EQ(running_branch(app.analysis), nullptr);
  EXPECT_FALSE(app.status.message->failure);
  EXPECT_EQ(app.status.message->text,
            "Analysed the branch and stored 1 position; skipped 3 the engine failed on: h8 i7 j8, h8 i7, h8");
  EXPECT_TRUE(analysis_on(app.analysis)) << "back to watching the board";
  EXPECT_TRUE(has_evaluation(app.document.tree, kRootNode));
  EXPECT_FALSE(has_evaluation(app.document.tree, nodes[0]));

  // An engine that can't be started would fail every position: the branch ends there.
  ASSERT_TRUE(change_tree(app, SetTextChange{true, "", {nodes[0]}}));  // the root's verdict goes
  go_to(app, {{7, 7}, {8, 8}});
  start_branch_analysis(app, 40.0);
  ask(app, 5, 40.0);
  take_engine_word(app, word(5, {line_at(10, 10, kEven)}, true), 41.0);
  ask(app, 6, 41.0);
  EngineConnection::Snapshot cannot = failure(6, EngineFailure::CannotStart);
  cannot.problem->error = IoError{ErrorKind::NotFound, "ENOENT"};
  take_engine_word(app, cannot, 42.0);
  EXPECT_FALSE(analysis_on(app.analysis));
  EXPECT_TRUE(app.status.message->failure);
  EXPECT_EQ(app.status.message->text.rfind("Branch analysis stopped after 1 of 4 positions; ", 0), 0u)
      << app.status.message->text;
  EXPECT_NE(app.status.message->text.find("the 1 stored stays: Could not start the engine pbrain-test: "),
            std::string::npos)
      << app.status.message->text;
}

TEST(Analysis, WalkingALineFollowsTheLibraryAndAddsNothing) {
  struct Case {
    const char* name;
    std::vector<Point> pv;
    std::size_t walked;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"all in the library", points({{7, 7}, {8, 8}, {9, 7}}), 3, "Walked the engine's line to its end"},
      {"part of it", points({{7, 7}, {8, 8}, {6, 6}, {10, 10}}), 2,
       "Walked 2 of the line's 4 moves, as far as the library holds it; “Add line to library” (+) adds the rest"},
      {"none of it", points({{1, 1}, {8, 8}}), 0,
       "The library holds no move of this line; “Add line to library” (+) adds it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerApp app = app_with_engine();
    add_line(app, {{7, 7}, {8, 8}, {9, 7}});
    app.document.unsaved = false;
    const std::size_t count = app.document.tree.node_count();
    toggle_analysis(app);
    ask(app, 1);
    EngineLine line = line_at(c.pv[0].x(), c.pv[0].y(), kEven, {c.pv.begin() + 1, c.pv.end()});
    take_engine_word(app, word(1, {line}), 0.0);
    preview_line(app, 0);
    walk_line(app, 0);
    EXPECT_EQ(app.nav.board.moves(), std::vector<Point>(c.pv.begin(), c.pv.begin() + static_cast<std::ptrdiff_t>(c.walked)));
    EXPECT_EQ(app.document.tree.node_count(), count);
    EXPECT_FALSE(app.document.unsaved);
    EXPECT_EQ(app.status.message->text, c.said);
    EXPECT_FALSE(app.status.message->failure);
    EXPECT_FALSE(previewed_line(app.analysis).has_value());
  }

  // A database's board moves alone: the whole line is walked, and still nothing added.
  ViewerApp app = app_with_engine();
  add_line(app, {{7, 7}});
  app.document.kind = FileKind::Database;
  app.document.unsaved = false;
  const std::size_t count = app.document.tree.node_count();
  toggle_analysis(app);
  ask(app, 1);
  take_engine_word(app, word(1, {line_at(7, 7, kEven, {Point::at(8, 8), Point::at(9, 7)})}), 0.0);
  walk_line(app, 0);
  EXPECT_EQ(app.nav.board.moves(), points({{7, 7}, {8, 8}, {9, 7}}));
  EXPECT_EQ(app.document.tree.node_count(), count);
  EXPECT_FALSE(app.document.unsaved);
  walk_line(app, 0);  // no word about this position: nothing to walk
  EXPECT_EQ(app.nav.board.moves().size(), 3u);
}

TEST(Analysis, AddingALineAddsTheMovesTheLibraryLacksAndLeavesTheBoard) {
  ViewerApp app = app_with_engine();
  const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 8}});
  app.document.unsaved = false;
  const std::size_t count = app.document.tree.node_count();
  toggle_analysis(app);
  ask(app, 1);
  take_engine_word(app, word(1, {line_at(7, 7, kEven, {Point::at(8, 8), Point::at(9, 7), Point::at(6, 6)})}), 0.0);
  add_line_to_library(app, 0);
  EXPECT_EQ(app.status.message->text, "Added the line to the library: 2 of its 4 moves are new");
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(app.document.tree.node_count(), count + 2);
  const std::optional<NodeIndex> third = app.document.tree.find_child(nodes[1], 9, 7);
  ASSERT_TRUE(third.has_value());
  EXPECT_TRUE(app.document.tree.find_child(*third, 6, 6).has_value());
  EXPECT_TRUE(app.nav.board.moves().empty()) << "the board stays";
  add_line_to_library(app, 0);
  EXPECT_EQ(app.status.message->text, "The library holds this whole line already");
  EXPECT_EQ(app.document.tree.node_count(), count + 2);
  walk_line(app, 0);
  EXPECT_EQ(app.nav.board.moves().size(), 4u);

  // In a database, the moves go in as it stores the position: here mirrored left to right.
  ViewerApp database = app_with_engine();
  const std::vector<NodeIndex> stored = add_line(database, {{7, 7}, {8, 7}, {9, 5}});
  database.document.kind = FileKind::Database;
  for (const auto& [x, y] : Line{{7, 7}, {6, 7}, {5, 5}}) database.nav.board.play(x, y);
  toggle_analysis(database);
  ask(database, 1);
  take_engine_word(database, word(1, {line_at(6, 6, kEven, {Point::at(6, 4)})}), 0.0);
  add_line_to_library(database, 0);
  const std::optional<NodeIndex> added = database.document.tree.find_child(stored[2], 8, 6);
  ASSERT_TRUE(added.has_value()) << database.status.message->text;
  EXPECT_TRUE(database.document.tree.find_child(*added, 8, 4).has_value());
}

// Store writes onto the child that reaches the engine's position by a mirror image of its
// move, rather than adding a twin, and an older evaluation there gives way, so that the mark
// shows what was stored.
TEST(Analysis, StoreWritesOntoTheMirrorImageChildAndItsMarkShowsTheNewLabel) {
  ViewerApp app = app_with_engine();
  const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 8}});
  ASSERT_TRUE(change_tree(app, SetTextChange{true, "40%", {nodes[1]}}));
  go_to(app, {{7, 7}});
  const std::size_t count = app.document.tree.node_count();
  toggle_analysis(app);
  ask(app, 1);
  // 6,6 and 8,6 are both mirror images of 8,8 about h8: the better line labels the position.
  const EngineEval loss{EngineEval::Kind::Loss, 4, 0};
  take_engine_word(app, word(1, {line_at(6, 6, kWinIn3), line_at(8, 6, kEven), line_at(10, 10, loss)}, true), 0.0);
  store_shown_verdict(app);
  EXPECT_EQ(app.document.tree.node_count(), count + 1) << "only 10,10 is a new position";
  EXPECT_FALSE(app.document.tree.find_child(nodes[0], 6, 6).has_value());
  EXPECT_EQ(board_text(app, nodes[1]), "W");
  const ContinuationMarks marks = compute_continuation_marks(app, app.nav.board.moves().size());
  std::size_t labelled = 0;
  for (const ContinuationMark& mark : marks.marks) {
    if (mark.label == "W") ++labelled;
  }
  EXPECT_EQ(labelled, 4u) << "the position's four points on the board";
}

// A failure's report goes once what caused it is over: an engine is chosen, or one answers.
TEST(Analysis, AnEnginesFailureLeavesTheStatusLineOnceAnEngineAnswers) {
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  toggle_analysis(app);
  ASSERT_TRUE(app.status.message && app.status.message->failure);
  app.options.engine.path = "/e/pbrain";
  toggle_analysis(app);
  EXPECT_FALSE(app.status.message.has_value());

  ask(app, 1);
  take_engine_word(app, failure(1, EngineFailure::Exited), 1.0);
  EXPECT_FALSE(analysis_on(app.analysis));
  ASSERT_TRUE(app.status.message && app.status.message->failure);
  toggle_analysis(app);
  ask(app, 2);
  EngineConnection::Snapshot starting;
  starting.phase = Phase::Starting;
  starting.request = 2;
  take_engine_word(app, starting, 2.0);
  EXPECT_TRUE(app.status.message.has_value()) << "not answered yet";
  take_engine_word(app, word(2, {}), 2.5);
  EXPECT_FALSE(app.status.message.has_value());

  // A message that replaced it meanwhile stays.
  play_move(app, 7, 7);
  ask(app, 3);
  take_engine_word(app, failure(3, EngineFailure::Exited), 3.0);
  report(app, "Opened x.lib", false);
  toggle_analysis(app);
  ask(app, 4);
  take_engine_word(app, word(4, {}), 4.0);
  ASSERT_TRUE(app.status.message.has_value());
  EXPECT_EQ(app.status.message->text, "Opened x.lib");
}

TEST(Analysis, ThePanelNamesTheEngineAndSaysWhyThereIsNoLine) {
  ViewerApp app = app_with_engine();
  toggle_analysis(app);
  EXPECT_EQ(engine_display_name(app), "pbrain-test") << "its program's name until it answers ABOUT";
  ask(app, 1);
  EngineConnection::Snapshot played = word(1, {}, true);
  played.engine_name = "Rapfi 0.43.02";
  played.verdict.played = Point::at(7, 7);
  take_engine_word(app, played, 0.0);
  EXPECT_EQ(engine_display_name(app), "Rapfi 0.43.02");
  // Another program chosen: it is asked in turn, and named by its file until it answers.
  app.options.engine.path = "/opt/other/pbrain-embryo";
  EXPECT_EQ(engine_display_name(app), "pbrain-embryo");
  ask(app, 9);
  EXPECT_EQ(engine_display_name(app), "pbrain-embryo");
  app.options.engine.path = "/opt/エンジン dir/pbrain-test";
  ask(app, 1);
  take_engine_word(app, played, 0.0);
  EXPECT_EQ(no_line_reason(app), "On the empty board the engine plays h8 at once, without searching: there is no line to show");

  go_to(app, {{7, 7}, {0, 0}, {8, 7}, {0, 1}, {9, 7}, {0, 2}, {10, 7}, {0, 3}, {11, 7}});
  EXPECT_EQ(no_line_reason(app), "The game is over on this board: there is nothing to analyse");
  go_to(app, {{7, 7}});
  ask(app, 2);
  EXPECT_EQ(no_line_reason(app), "") << "no word yet";
  EngineConnection::Snapshot at_once = word(2, {}, true);
  at_once.verdict.played = Point::at(8, 8);
  take_engine_word(app, at_once, 1.0);
  EXPECT_EQ(no_line_reason(app), "The engine played i7 at once, without a line to show");
  take_engine_word(app, word(2, {line_at(8, 8, kEven)}, true), 1.5);
  EXPECT_EQ(no_line_reason(app), "");
}

}  // namespace
}  // namespace morvane

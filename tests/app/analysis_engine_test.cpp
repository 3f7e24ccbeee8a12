// Engine analysis with an engine really running: the stand-in (which can be told to die on
// a board), and the real engine where the build names one. The frame's work is done by
// update_analysis, woken by the engine's news; the clock it is given moves on a little at
// each news, so no outcome depends on how fast the engines are.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/analysis.h"
#include "app/continuation_marks.h"
#include "app/test_lines.h"
#include "app/viewer_app.h"
#include "core/position_keys.h"
#include "formats/engine_store.h"
#include "formats/line_text.h"
#include "platform/utf8_path.h"
#include "tests/engine.h"
#include "tests/platform/stand_in/stand_in.h"

namespace morvane {
namespace {

using testing_lines::add_line;
using testing_lines::go_to;
using testing_lines::Line;
using testing_lines::points;

// The app with an engine, and the frame loop around it until something is so.
class EngineLoop {
 public:
  explicit EngineLoop(const std::filesystem::path& engine, int time_ms = 100, int nbest = 3) {
    app.settings.ui_language = UiLanguage::English;
    app.options.engine.path = utf8_from_path(engine);
    app.options.engine.time_ms = time_ms;
    app.options.engine.nbest = nbest;
    app.options.engine.hash_mb = 16;
    app.analysis.wake = [this] {
      {
        std::lock_guard lock(mutex_);
        news_ = true;
      }
      cv_.notify_all();
    };
  }
  ~EngineLoop() { app.analysis.engine.reset(); }  // before the wake it calls goes

  // Frames until `done` holds; `each_frame` looks at every one. The limits only keep a
  // broken build from hanging the suite.
  bool run_until(const std::function<bool()>& done, const std::function<void()>& each_frame = {}) {
    for (int frame = 0; frame < 5000; ++frame) {
      update_analysis(app, now);
      if (each_frame) each_frame();
      if (done()) return true;
      // As the window waits: for news, or as long as the analysis asks.
      const std::optional<double> wake_in = analysis_wake_in(app, now);
      std::unique_lock lock(mutex_);
      cv_.wait_for(lock, std::chrono::milliseconds(static_cast<int>(1000 * wake_in.value_or(30.0))), [this] { return news_; });
      news_ = false;
      now += 0.1;
    }
    return false;
  }

  // Until the engine has ended its search on the board's position.
  bool run_until_verdict(const std::function<void()>& each_frame = {}) {
    return run_until(
        [this] {
          const EngineAsked* asked = engine_asked(app.analysis);
          return !analysis_on(app.analysis) || (verdict_on_board(app) != nullptr && asked->word.verdict.final);
        },
        each_frame);
  }

  ViewerApp app;
  double now = 0.0;

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool news_ = false;
};

// A copy of the stand-in in a folder of its own, told to die on the boards of these lines.
class StandIn {
 public:
  explicit StandIn(const std::vector<std::vector<Point>>& dies_on) {
    folder_ = std::filesystem::temp_directory_path() /
              ("morvane_analysis_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
    program_ = folder_ / test::stand_in_engine().filename();
    std::filesystem::copy_file(test::stand_in_engine(), program_);
    std::ofstream boards(program_.string() + ".dies-on");
    for (const std::vector<Point>& line : dies_on) {
      for (const Point p : line) boards << p.x() << ',' << p.y() << ' ';
      boards << '\n';
    }
  }
  ~StandIn() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& program() const { return program_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path program_;
};

// h8, a1 and o14 below it, a15 and o1 below o14: positions no two alike in any orientation,
// with the leaves at the edge, where the stand-in's moves (those nearest the centre) never go.
const std::vector<Line> kBranchLines = {{{7, 7}, {0, 14}}, {{7, 7}, {14, 1}, {0, 0}}, {{7, 7}, {14, 1}, {14, 14}}};

TEST(AnalysisWithAnEngine, ABranchGoesOnPastAPositionTheEngineDiesOnAndNamesIt) {
  const StandIn engine({points({{7, 7}, {14, 1}})});
  EngineLoop loop(engine.program());
  ViewerApp& app = loop.app;
  for (const Line& line : kBranchLines) add_line(app, line);
  app.document.unsaved = false;
  start_branch_analysis(app, loop.now);
  ASSERT_NE(running_branch(app.analysis), nullptr);
  EXPECT_EQ(running_branch(app.analysis)->batch.queue.size(), 6u);
  bool skip_reported = false;
  ASSERT_TRUE(loop.run_until([&] { return running_branch(app.analysis) == nullptr; },
                             [&] {
                               if (app.status.message && app.status.message->text.starts_with("Skipped h8 o14: ")) {
                                 skip_reported = true;
                               }
                             }));
  EXPECT_TRUE(skip_reported) << "the restart is told while the branch goes on";
  ASSERT_TRUE(app.status.message.has_value());
  EXPECT_EQ(app.status.message->text,
            "Analysed the branch and stored 5 positions; skipped 1 the engine failed on: h8 o14");
  EXPECT_TRUE(analysis_on(app.analysis));
  const RecordTree& tree = app.document.tree;
  EXPECT_FALSE(has_evaluation(tree, *tree.lookup_position(canonical_key(points({{7, 7}, {14, 1}})))));
  EXPECT_TRUE(has_evaluation(tree, *tree.lookup_position(canonical_key(points({{7, 7}, {14, 1}, {0, 0}})))));
  EXPECT_TRUE(has_evaluation(tree, kRootNode)) << "the engine started again judged the rest";
  EXPECT_TRUE(app.document.unsaved);
}

TEST(AnalysisWithAnEngine, ClickingALineOfTheStandInAddsNothing) {
  const StandIn engine({});
  EngineLoop loop(engine.program());
  ViewerApp& app = loop.app;
  add_line(app, {{7, 7}, {7, 6}});
  app.document.unsaved = false;
  const std::size_t count = app.document.tree.node_count();
  toggle_analysis(app);
  ASSERT_TRUE(loop.run_until_verdict());
  ASSERT_TRUE(analysis_on(app.analysis)) << app.status.message->text;
  // The stand-in names the points nearest the centre: h8 first, which the library holds.
  ASSERT_FALSE(verdict_on_board(app)->lines.empty());
  walk_line(app, 0);
  EXPECT_EQ(app.nav.board.moves(), points({{7, 7}}));
  ASSERT_TRUE(loop.run_until_verdict());
  walk_line(app, 0);
  EXPECT_EQ(app.nav.board.moves(), points({{7, 7}, {7, 6}}));
  ASSERT_TRUE(loop.run_until_verdict());
  walk_line(app, 0);  // none of it in the library
  EXPECT_EQ(app.nav.board.moves(), points({{7, 7}, {7, 6}}));
  EXPECT_EQ(app.document.tree.node_count(), count);
  EXPECT_FALSE(app.document.unsaved);
}

// The real engine: its lines come by their evaluation in every word the panel shows, a
// click on one adds nothing, and Store puts each line's evaluation onto the position's one
// child (a mirror image of the engine's move included), which its mark then shows.
TEST(AnalysisWithAnEngine, TheRealEnginesLinesComeInOrderAndStoreLabelsThePositionsOnce) {
  MORVANE_ENGINE_OR_SKIP(program);
  EngineLoop loop(program, 1000, 4);
  ViewerApp& app = loop.app;
  // After h8 the engine likes the points next to it; the library has one of each kind.
  const std::vector<NodeIndex> nodes = add_line(app, {{7, 7}, {8, 8}});
  const NodeIndex beside = add_line(app, {{7, 7}, {8, 7}}).back();
  ASSERT_TRUE(change_tree(app, SetTextChange{true, "12%", {nodes[1], beside}}));
  go_to(app, {{7, 7}});
  app.document.unsaved = false;
  const std::size_t count = app.document.tree.node_count();
  toggle_analysis(app);
  std::size_t words_seen = 0;
  ASSERT_TRUE(loop.run_until_verdict([&] {
    const EngineVerdict* verdict = verdict_on_board(app);
    if (verdict == nullptr) return;
    ++words_seen;
    for (std::size_t i = 1; i < verdict->lines.size(); ++i) {
      EXPECT_FALSE(better_for_side_to_move(verdict->lines[i].eval, verdict->lines[i - 1].eval)) << "line " << i;
    }
  }));
  ASSERT_TRUE(analysis_on(app.analysis)) << app.status.message->text;
  EXPECT_GT(words_seen, 0u);
  const EngineVerdict verdict = *verdict_on_board(app);
  ASSERT_GE(verdict.lines.size(), 2u);

  walk_line(app, 1);
  EXPECT_EQ(app.document.tree.node_count(), count);
  EXPECT_FALSE(app.document.unsaved);
  go_to(app, {{7, 7}});
  ASSERT_TRUE(loop.run_until_verdict());
  const EngineVerdict again = *verdict_on_board(app);

  // The library's two children stand for the kinds of move the engine likes there.
  const auto reaches = [&](const EngineLine& line, NodeIndex child) {
    const Move mv = app.document.tree.nodes()[child].mv;
    return canonical_key(points({{7, 7}, {line.move.x(), line.move.y()}})) ==
           canonical_key(points({{7, 7}, {mv.x(), mv.y()}}));
  };
  EXPECT_TRUE(std::any_of(again.lines.begin(), again.lines.end(), [&](const EngineLine& line) {
    return reaches(line, nodes[1]) || reaches(line, beside);
  })) << "no line to a position the library has: the test shows nothing";

  store_shown_verdict(app);
  const RecordTree& tree = app.document.tree;
  // No two children of h8 reach one position.
  std::vector<PositionKey> keys;
  for (NodeIndex c = tree.nodes()[nodes[0]].first_child; c != kNoNode; c = tree.nodes()[c].next_sibling) {
    const Move mv = tree.nodes()[c].mv;
    keys.push_back(canonical_key(points({{7, 7}, {mv.x(), mv.y()}})));
  }
  std::vector<PositionKey> distinct = keys;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(distinct.size(), keys.size()) << "a twin was added";
  // Each line's point shows the label of the best line to its position.
  const ContinuationMarks marks = compute_continuation_marks(app, 1);
  for (const EngineLine& line : again.lines) {
    const PositionKey key = canonical_key(points({{7, 7}, {line.move.x(), line.move.y()}}));
    const auto best = std::find_if(again.lines.begin(), again.lines.end(), [&](const EngineLine& other) {
      return canonical_key(points({{7, 7}, {other.move.x(), other.move.y()}})) == key;
    });
    const auto mark = std::find_if(marks.marks.begin(), marks.marks.end(), [&](const ContinuationMark& m) {
      return m.x == line.move.x() && m.y == line.move.y();
    });
    ASSERT_NE(mark, marks.marks.end());
    EXPECT_EQ(mark->label, engine_eval_label(best->eval)) << export_notation(std::span<const Point>(&line.move, 1));
  }
}

}  // namespace
}  // namespace morvane

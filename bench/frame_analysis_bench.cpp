// What the window spends on each message of the analysis engine, headless: Dear ImGui with
// no window or GPU, the real frame function with the engine's panel and marks, on a
// middle-game position of a 1,000,000-node library. The engine's words are handed to the
// app as the frame takes them from its connection.
//
//   BM_EngineMessageShown     a new word (five lines of twenty moves) taken and a frame
//                             drawn: a message that reaches the screen
//   BM_EngineMessageHeldBack  a new word within the refresh interval: taken and held back,
//                             no frame, which is what most messages of a fast engine cost
//   BM_FrameWithAnalysis      a frame with analysis on and nothing new, for comparison

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "app/analysis.h"
#include "headless_window.h"
#include "tests/support/synthetic_library.h"

namespace morvane {
namespace {

class AnalysedViewer {
 public:
  AnalysedViewer() : window_("morvane_frame_analysis_bench.json") {
    app.settings.ui_language = UiLanguage::English;
    app.document.tree = synthetic_record_tree(1'000'000);
    app.document.name = "synthetic.lib";
    for (int i = 0; i < 12; ++i) {
      const NodeIndex child = app.document.tree.nodes()[*app.nav.current_node].first_child;
      if (child == kNoNode) break;
      play_move(app, app.document.tree.nodes()[child].mv.x(), app.document.tree.nodes()[child].mv.y());
    }
    app.options.engine.path = "/bench/engine";
    toggle_analysis(app);
    note_asked(app, *position_to_ask(app), 1, 0.0);
    for (int i = 0; i < 4; ++i) frame();
  }
  void frame() { window_.frame(app); }

  // A word deeper than the last: five lines on empty points, their evaluations changing.
  EngineConnection::Snapshot next_word() {
    ++depth_;
    EngineConnection::Snapshot word;
    word.phase = EngineConnection::Phase::Thinking;
    word.request = 1;
    for (int rank = 0; rank < 5; ++rank) {
      EngineLine line;
      line.depth = depth_;
      line.speed = 1'500'000;
      line.eval.percent = (depth_ + rank) % 100;
      for (int y = 0; y < kBoardSize && line.pv.size() < 20; ++y) {
        for (int x = rank; x < kBoardSize && line.pv.size() < 20; x += 5) {
          if (app.nav.board.is_empty(x, y)) line.pv.push_back(Point::at(x, y));
        }
      }
      line.move = line.pv.front();
      word.verdict.lines.push_back(std::move(line));
    }
    return word;
  }

  bench::HeadlessWindow window_;  // first: the context is there before the app draws
  ViewerApp app;

 private:
  int depth_ = 0;
};

AnalysedViewer& viewer() {
  static auto* instance = new AnalysedViewer();  // kept to the end: ImGui's context outlives the runs
  return *instance;
}

void BM_EngineMessageShown(benchmark::State& state) {
  AnalysedViewer& v = viewer();
  double now = 1000.0;
  for (auto _ : state) {
    now += kAnalysisRefreshSeconds;
    take_engine_word(v.app, v.next_word(), now);
    v.frame();
  }
}
BENCHMARK(BM_EngineMessageShown)->Unit(benchmark::kMicrosecond);

void BM_EngineMessageHeldBack(benchmark::State& state) {
  AnalysedViewer& v = viewer();
  take_engine_word(v.app, v.next_word(), 1e9);
  for (auto _ : state) take_engine_word(v.app, v.next_word(), 1e9);
}
BENCHMARK(BM_EngineMessageHeldBack)->Unit(benchmark::kMicrosecond);

void BM_FrameWithAnalysis(benchmark::State& state) {
  AnalysedViewer& v = viewer();
  for (auto _ : state) v.frame();
}
BENCHMARK(BM_FrameWithAnalysis)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvane

BENCHMARK_MAIN();

// What the opening explorer adds to a frame, headless: Dear ImGui with no window or GPU,
// the real frame function on a 1,000,000-node library with a game base of 50,000 games of
// 20 to 60 moves, read from a file of notation lines through the window's own reading.
//
//   BM_FrameWithExplorer/<on>/<moves>  a frame <moves> deep along the games' common
//                                      opening, the explorer off (0) or on (1): its numbers
//                                      on the board and its panel with the list
//   BM_StepAndFrameWithExplorer/<on>   one move forward or back, then the frame: the
//                                      explorer answers for every new position and lists
//                                      the games through it

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/explorer.h"
#include "headless_window.h"
#include "tests/support/synthetic_library.h"

namespace morvane {
namespace {

constexpr std::size_t kGames = 50'000;
// The games' common opening, which the benchmarks walk: h8 i9 j8.
constexpr std::array<std::pair<int, int>, 3> kOpening{{{7, 7}, {8, 6}, {9, 7}}};

std::string board_name(int x, int y) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%d", 'a' + x, 15 - y);
  return name;
}

// Games that share the opening, two or three moves of it, then go on near their stones.
std::filesystem::path write_games() {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "morvane_frame_explorer_bench.txt";
  std::ofstream out(file, std::ios::binary);
  std::mt19937_64 random(7);
  for (std::size_t g = 0; g < kGames; ++g) {
    std::array<bool, kPointCount> taken{};
    std::vector<std::pair<int, int>> moves(kOpening.begin(), kOpening.begin() + 2 + static_cast<int>(g % 2));
    for (const auto& [x, y] : moves) taken[Point::at(x, y).index] = true;
    const std::size_t length = 20 + random() % 41;
    for (int tries = 0; moves.size() < length && tries < 1000; ++tries) {
      const auto [bx, by] = moves[random() % moves.size()];
      const int x = bx + static_cast<int>(random() % 3) - 1;
      const int y = by + static_cast<int>(random() % 3) - 1;
      if (!Point::on_board(x, y) || taken[Point::at(x, y).index]) continue;
      taken[Point::at(x, y).index] = true;
      moves.push_back({x, y});
    }
    for (std::size_t i = 0; i < moves.size(); ++i) out << (i ? " " : "") << board_name(moves[i].first, moves[i].second);
    out << '\n';
  }
  return file;
}

class ExploringViewer {
 public:
  ExploringViewer() : window_("morvane_frame_explorer_bench.json") {
    app.settings.ui_language = UiLanguage::English;
    app.document.tree = synthetic_record_tree(1'000'000);
    app.document.name = "synthetic.lib";
    app.options.game_base = {write_games().string()};
    read_game_base(app);
    while (reading_game_base(app.explorer)) {
      update_explorer(app);
      std::this_thread::yield();
    }
  }

  void frame() { window_.frame(app); }

  // Database mode walks any position, whatever the library holds.
  void go_to(int moves, bool explorer_on) {
    app.document.kind = FileKind::Database;
    undo_all(app);
    for (int i = 0; i < moves; ++i) play_move(app, kOpening[i].first, kOpening[i].second);
    app.explorer.on = explorer_on;
    for (int i = 0; i < 4; ++i) frame();
  }

 private:
  bench::HeadlessWindow window_;  // first: the context outlives the app's use of it

 public:
  ViewerApp app;
};

ExploringViewer& viewer() {
  static auto* instance = new ExploringViewer();  // kept to the end: ImGui's context outlives the runs
  return *instance;
}

void BM_FrameWithExplorer(benchmark::State& state) {
  ExploringViewer& v = viewer();
  v.go_to(static_cast<int>(state.range(1)), state.range(0) != 0);
  for (auto _ : state) v.frame();
  const ExplorerAnswer* answer = explorer_answer(v.app);
  std::size_t points = 0;
  if (answer != nullptr) {
    for (const ExplorerCounts& counts : answer->points) points += counts.games > 0;
  }
  state.counters["games"] = answer != nullptr ? answer->position.games : 0;
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_FrameWithExplorer)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

void BM_StepAndFrameWithExplorer(benchmark::State& state) {
  ExploringViewer& v = viewer();
  v.go_to(2, state.range(0) != 0);
  bool forward = true;
  for (auto _ : state) {
    if (forward) {
      play_move(v.app, kOpening[2].first, kOpening[2].second);
    } else {
      undo_one(v.app);
    }
    forward = !forward;
    v.frame();
  }
}
BENCHMARK(BM_StepAndFrameWithExplorer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvane

BENCHMARK_MAIN();

// Black's forbidden points, computed every frame the board is drawn with Black to move:
// a middle-game position should cost next to nothing (target: 50 us at most).
//
// Measured in the release build on the shared 2-core machine (load about 4): the middle
// game 10-11 us of CPU (16-17 us wall), the crowded position 20 us of CPU.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/board_position.h"
#include "core/renju_rules.h"

namespace morvane {
namespace {

BoardPosition position_of(const std::string& line) {
  BoardPosition position;
  std::istringstream words(line);
  for (std::string w; words >> w;) position.play(w[0] - 'a', kBoardSize - std::stoi(w.substr(1)));
  return position;
}

// 40 stones, Black to move, five forbidden points (all double threes, some of them found
// only by looking a move further).
const char* const kMiddleGame =
    "h8 j10 h9 j6 j7 l10 j9 n8 o7 l5 n12 h6 f4 g3 j11 n3 f2 h2 o2 e5 "
    "f3 d6 i11 f1 j13 f8 f10 d7 d5 g9 i8 l12 g7 l13 i5 c9 g10 g5 e11 c12";

void BM_ForbiddenPointsMiddleGame(benchmark::State& state) {
  const BoardPosition position = position_of(kMiddleGame);
  for (auto _ : state) benchmark::DoNotOptimize(forbidden_points(position));
  state.counters["forbidden"] = static_cast<double>(forbidden_points(position).size());
}
BENCHMARK(BM_ForbiddenPointsMiddleGame)->Unit(benchmark::kMicrosecond);

// Far more black shapes than a game ever has: 45 black and 20 white stones crowded into
// the middle 9x9 square.
void BM_ForbiddenPointsCrowded(benchmark::State& state) {
  BoardCells cells;
  cells.fill(static_cast<std::uint8_t>(Color::Empty));
  std::mt19937 rng(3);
  for (int placed = 0; placed < 65;) {
    const int x = 3 + static_cast<int>(rng() % 9);
    const int y = 3 + static_cast<int>(rng() % 9);
    std::uint8_t& cell = cells[Point::at(x, y).index];
    if (cell != static_cast<std::uint8_t>(Color::Empty)) continue;
    cell = static_cast<std::uint8_t>(placed < 45 ? Color::Black : Color::White);
    ++placed;
  }
  for (auto _ : state) benchmark::DoNotOptimize(forbidden_points(cells));
  state.counters["forbidden"] = static_cast<double>(forbidden_points(cells).size());
}
BENCHMARK(BM_ForbiddenPointsCrowded)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvane

BENCHMARK_MAIN();

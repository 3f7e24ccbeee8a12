// Black's forbidden points, computed every frame the board is drawn with Black to move:
// a middle-game position should cost next to nothing (target: 50 us at most).
//
// Measured in the release build on the shared 2-core machine (load about 4): the middle
// game 10-11 us of CPU (16-17 us wall), the crowded position 20 us of CPU.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/board_position.h"
#include "core/renju_rules.h"
#include "middle_game.h"

namespace morvane {
namespace {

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

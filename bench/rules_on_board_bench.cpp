// What the rules add to every frame the board is drawn: the crosses, the winner and the
// words under the board, computed afresh from the position each time (nothing is cached).
//
//   BM_RulesOnBoard/MiddleGame  40 stones, Black to move: five forbidden points
//   BM_RulesOnBoard/AfterMove   the same line one black move further, White to move: no
//                               crosses, but the last move is checked
//
// Measured in the release build on the shared 2-core machine (load about 5): the middle
// game 14 us of CPU (22 us wall), after the move 1.1 us of CPU.
#include <benchmark/benchmark.h>

#include <string>

#include "app/rules_on_board.h"
#include "core/board_position.h"
#include "middle_game.h"

namespace morvane {
namespace {

void run(benchmark::State& state, const BoardPosition& position) {
  for (auto _ : state) benchmark::DoNotOptimize(rules_on_board(position, true, UiLanguage::English));
  state.counters["crosses"] =
      static_cast<double>(rules_on_board(position, true, UiLanguage::English).forbidden_points.size());
}

void BM_RulesOnBoard_MiddleGame(benchmark::State& state) { run(state, position_of(kMiddleGame)); }
BENCHMARK(BM_RulesOnBoard_MiddleGame)->Name("BM_RulesOnBoard/MiddleGame")->Unit(benchmark::kMicrosecond);

void BM_RulesOnBoard_AfterMove(benchmark::State& state) {
  run(state, position_of(std::string(kMiddleGame) + " k7"));
}
BENCHMARK(BM_RulesOnBoard_AfterMove)->Name("BM_RulesOnBoard/AfterMove")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvane

BENCHMARK_MAIN();

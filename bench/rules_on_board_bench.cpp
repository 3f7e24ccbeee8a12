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

#include <sstream>
#include <string>

#include "app/rules_on_board.h"
#include "core/board_position.h"

namespace morvane {
namespace {

BoardPosition position_of(const std::string& line) {
  BoardPosition position;
  std::istringstream words(line);
  for (std::string w; words >> w;) position.play(w[0] - 'a', kBoardSize - std::stoi(w.substr(1)));
  return position;
}

const char* const kMiddleGame =
    "h8 j10 h9 j6 j7 l10 j9 n8 o7 l5 n12 h6 f4 g3 j11 n3 f2 h2 o2 e5 "
    "f3 d6 i11 f1 j13 f8 f10 d7 d5 g9 i8 l12 g7 l13 i5 c9 g10 g5 e11 c12";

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

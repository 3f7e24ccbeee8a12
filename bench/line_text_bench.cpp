// The record panel writes all four line texts every frame, and reads one back on each edit;
// these measure both for the longest line a board can hold.
#include <benchmark/benchmark.h>

#include <vector>

#include "formats/line_text.h"

namespace {

// Steps through the points by 7, wrapping round: indices 0, 7, 14 and so on. As long as 7 does not
// divide kPointCount, each point comes up exactly once, so the line has no repeated move.
std::vector<morvane::Point> full_board_line() {
  std::vector<morvane::Point> moves;
  for (int i = 0; i < morvane::kPointCount; ++i) {
    moves.push_back(morvane::Point{static_cast<std::uint8_t>((i * 7) % morvane::kPointCount)});
  }
  return moves;
}

// One iteration makes all four texts, so the reported time is their sum. The moves are prepared
// outside the loop.
void BM_ExportAllFourForms(benchmark::State& state) {
  const std::vector<morvane::Point> moves = full_board_line();
  for (auto _ : state) {
    benchmark::DoNotOptimize(morvane::export_notation(moves));
    benchmark::DoNotOptimize(morvane::export_sgf(moves));
    benchmark::DoNotOptimize(morvane::export_portal_url(moves, morvane::PortalVersion::V1));
    benchmark::DoNotOptimize(morvane::export_portal_url(moves, morvane::PortalVersion::V2));
  }
}
BENCHMARK(BM_ExportAllFourForms);

void BM_ParseNotation(benchmark::State& state) {
  // The text comes from the exporter, so the parser is timed on the form the program itself
  // writes, and the export stays outside the loop.
  const std::string text = morvane::export_notation(full_board_line());
  for (auto _ : state) benchmark::DoNotOptimize(morvane::parse_notation(text));
}
BENCHMARK(BM_ParseNotation);

void BM_ParseSgf(benchmark::State& state) {
  const std::string text = morvane::export_sgf(full_board_line());
  for (auto _ : state) benchmark::DoNotOptimize(morvane::parse_sgf(text));
}
BENCHMARK(BM_ParseSgf);

void BM_ParsePortalUrl(benchmark::State& state) {
  // Only the V2 form is parsed here, while the export benchmark covers both versions.
  const std::string text = morvane::export_portal_url(full_board_line(), morvane::PortalVersion::V2);
  for (auto _ : state) benchmark::DoNotOptimize(morvane::parse_portal_url(text));
}
BENCHMARK(BM_ParsePortalUrl);

}  // namespace

BENCHMARK_MAIN();

// Position keys, and the position index beside the general hash map.
//
// The index benchmarks touch their memory before timing (reserve + one warm-up pass over
// the table), because this machine pays 3-4 s per GiB on the first touch of fresh pages
// and that cost says nothing about the table.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/flat_map.h"
#include "core/position_index.h"
#include "core/position_keys.h"

namespace morvane {
namespace {

std::vector<Point> full_board_line() {
  std::vector<Point> moves;
  for (int i = 0; i < kPointCount; ++i) moves.push_back(Point{static_cast<std::uint8_t>((i * 113) % kPointCount)});
  return moves;
}

void BM_CanonicalKeyOf225Moves(benchmark::State& state) {
  const auto moves = full_board_line();
  for (auto _ : state) benchmark::DoNotOptimize(canonical_key(moves));
}
BENCHMARK(BM_CanonicalKeyOf225Moves);

void BM_AddAndRemoveStone(benchmark::State& state) {
  SymmetricKeys keys = position_keys(full_board_line());
  int p = 0;
  for (auto _ : state) {
    add_stone(keys, p % 15, p / 15, Color::Black);
    benchmark::DoNotOptimize(canonical(keys));
    add_stone(keys, p % 15, p / 15, Color::Black);  // XOR: takes the stone out again
    p = (p + 1) % kPointCount;
  }
  benchmark::DoNotOptimize(keys);
}
BENCHMARK(BM_AddAndRemoveStone);

constexpr std::size_t kKeys = 10'000'000;

const std::vector<std::uint64_t>& random_keys() {
  static const std::vector<std::uint64_t> keys = [] {
    std::vector<std::uint64_t> out(kKeys);
    std::mt19937_64 rng(42);
    for (auto& k : out) k = rng();
    return out;
  }();
  return keys;
}

template <class Table, class Insert>
void insert_all(Table& table, Insert insert) {
  const auto& keys = random_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) insert(table, keys[i], static_cast<NodeIndex>(i));
}

void BM_PositionIndexInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    { PositionIndex warm; warm.reserve(kKeys); }  // touches the pages the next table reuses
    PositionIndex fresh;
    fresh.reserve(kKeys);
    state.ResumeTiming();
    insert_all(fresh, [](PositionIndex& t, std::uint64_t k, NodeIndex v) { t.set(k, v); });
    benchmark::DoNotOptimize(fresh.size());
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PositionIndexInsert)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PositionIndexLookup(benchmark::State& state) {
  PositionIndex index;
  index.reserve(kKeys);
  insert_all(index, [](PositionIndex& t, std::uint64_t k, NodeIndex v) { t.set(k, v); });
  std::vector<std::uint64_t> probes = random_keys();
  std::shuffle(probes.begin(), probes.end(), std::mt19937_64(1));
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (std::uint64_t k : probes) sum += index.find(k);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PositionIndexLookup)->Unit(benchmark::kMillisecond)->Iterations(2);

// The general map for comparison: it grows as it goes, so the warm-up builds a whole one.
void BM_FlatMapInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      FlatMap<std::uint64_t, NodeIndex> warm;
      insert_all(warm, [](auto& t, std::uint64_t k, NodeIndex v) { t[k] = v; });
    }
    FlatMap<std::uint64_t, NodeIndex> map;
    state.ResumeTiming();
    insert_all(map, [](auto& t, std::uint64_t k, NodeIndex v) { t[k] = v; });
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_FlatMapInsert)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FlatMapLookup(benchmark::State& state) {
  FlatMap<std::uint64_t, NodeIndex> map;
  insert_all(map, [](auto& t, std::uint64_t k, NodeIndex v) { t[k] = v; });
  std::vector<std::uint64_t> probes = random_keys();
  std::shuffle(probes.begin(), probes.end(), std::mt19937_64(1));
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (std::uint64_t k : probes) sum += *map.find(k);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_FlatMapLookup)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace morvane

int main(int argc, char** argv) {
  // Keep freed memory in the heap, so that a table built after a warm-up one reuses pages
  // that were already touched.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, -1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

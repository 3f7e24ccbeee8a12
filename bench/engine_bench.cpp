// What talking to an engine costs us, beside the engine's own thinking:
// - reading its output, per line (a window reads a few hundred lines a second);
// - a position in batch mode, with a stand-in that answers at once, so that all the time
//   measured is ours: the round trips, the pipes, the thread hand-overs;
// - our own CPU while a real engine thinks (MORVANE_TEST_ENGINE names it), which should be
//   next to nothing: the threads sleep until output comes.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "core/engine_protocol.h"
#include "platform/engine_connection.h"

namespace {

using morvane::EngineConnection;
using morvane::Point;

// One depth of a two-line search as Rapfi writes it.
const std::string kOneDepth =
    "INFO PV 0\nINFO NUMPV 2\nINFO DEPTH 11\nINFO SELDEPTH 15\nINFO NODES 3447\nINFO TOTALNODES 13576\n"
    "INFO TOTALTIME 58\nINFO SPEED 234068\nINFO EVAL -100\nINFO WINRATE 0.377541\n"
    "INFO BESTLINE 7,9 9,7 6,7 6,9 8,7 8,6 6,8 7,6 7,5 6,6 9,6\nINFO PV DONE\n"
    "MESSAGE (1) -100 | 11-15 | H10 J8 G8 G10 I8 I7 G9 H7 H6 G7 J7\n"
    "INFO PV 1\nINFO NUMPV 2\nINFO DEPTH 11\nINFO SELDEPTH 22\nINFO NODES 3656\nINFO TOTALNODES 19604\n"
    "INFO TOTALTIME 87\nINFO SPEED 225333\nINFO EVAL -101\nINFO WINRATE 0.376366\n"
    "INFO BESTLINE 6,7 7,6 7,9 8,6 6,8 7,5 7,4 9,7 6,4 6,6 9,6 8,5 8,10 5,7 8,4\nINFO PV DONE\n"
    "MESSAGE (2) -101 | 11-22 | G8 H7 H10 I7 G9 H6 H5 J8 G5 G7 J7 I6 I11 F8 I5\n"
    "MESSAGE Depth 11-15 | Eval -100 | Time 87ms | H10 J8 G8 G10 I8 I7 G9 H7 H6 G7 J7\n";

void BM_ReadEngineLines(benchmark::State& state) {
  const auto lines = static_cast<std::int64_t>(std::count(kOneDepth.begin(), kOneDepth.end(), '\n'));
  morvane::EngineReader reader;
  for (auto _ : state) benchmark::DoNotOptimize(reader.feed(kOneDepth));
  state.SetItemsProcessed(state.iterations() * lines);  // items: lines
}
BENCHMARK(BM_ReadEngineLines);

// Waits for one request to be answered.
class Waiter {
 public:
  Waiter() : connection([this] { cv_.notify_all(); }) {}
  EngineConnection::Snapshot answered(std::uint64_t request) {
    std::unique_lock lock(mutex_);
    EngineConnection::Snapshot s;
    cv_.wait_for(lock, std::chrono::seconds(30), [&] {
      s = connection.snapshot();
      return s.phase == EngineConnection::Phase::Failed || (s.request == request && s.phase == EngineConnection::Phase::Done);
    });
    return s;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;

 public:
  EngineConnection connection;
};

void BM_BatchOverheadPerPosition(benchmark::State& state) {
  const std::filesystem::path stand_in =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tests" / "engine_stand_in";
  if (!std::filesystem::exists(stand_in)) {
    state.SkipWithError("build the engine_stand_in target first");
    return;
  }
  Waiter waiter;
  const morvane::EngineSettings settings{stand_in, 1, 16, 1000, 3};
  const std::vector<Point> positions[2] = {{Point::at(7, 7), Point::at(8, 8)}, {Point::at(7, 7), Point::at(6, 6)}};
  waiter.answered(waiter.connection.analyse(positions[0], settings));  // started before timing
  int i = 0;
  for (auto _ : state) {
    const auto s = waiter.answered(waiter.connection.analyse(positions[++i % 2], settings));
    if (s.phase != EngineConnection::Phase::Done) {
      state.SkipWithError("the stand-in failed");
      break;
    }
  }
}
BENCHMARK(BM_BatchOverheadPerPosition)->Unit(benchmark::kMillisecond);

double own_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_OwnCpuWhileTheEngineThinks(benchmark::State& state) {
  const char* engine = std::getenv("MORVANE_TEST_ENGINE");
  if (engine == nullptr || !std::filesystem::exists(engine)) {
    state.SkipWithError("set MORVANE_TEST_ENGINE to an engine (scripts/engine.sh)");
    return;
  }
  Waiter waiter;
  const morvane::EngineSettings settings{engine, 1, 16, 2000, 3};
  waiter.answered(waiter.connection.analyse({Point::at(7, 7)}, settings));  // started, hash made
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double cpu_before = own_cpu_seconds();
    const auto wall_before = std::chrono::steady_clock::now();
    waiter.answered(waiter.connection.analyse({Point::at(7, 7), Point::at(8, 8), Point::at(state.iterations() % 5, 0)}, settings));
    cpu += own_cpu_seconds() - cpu_before;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  }
  state.counters["own_cpu_ms_per_s"] = 1000.0 * cpu / wall;
}
BENCHMARK(BM_OwnCpuWhileTheEngineThinks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

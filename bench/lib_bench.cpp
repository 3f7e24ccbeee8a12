// Reading and writing RenLib libraries of synthetic data.
//
//   lib_bench [benchmark flags]                 read_lib and write_lib at several sizes
//   lib_bench --write-sample=PATH --nodes=N     writes a synthetic library of N nodes
//             [--seed=S]                        (generator seed, 1 unless given)
//   lib_bench --save-branch=IN --out=OUT        opens IN in the viewer's state, saves the
//                                               branch of the root's first child as OUT and
//                                               prints the peak resident size before and after
//   lib_bench --compare-touch=PATH              loads PATH as the viewer does, then times
//                                               allocating and touching as many bytes as
//                                               the load added to the peak resident size
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/document.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "formats/record_file.h"
#include "process_figures.h"
#include "tests/support/synthetic_library.h"

namespace {

using morvane::bench::cpu_seconds;
using morvane::bench::peak_resident_bytes;
using morvane::bench::seconds_since;
using morvane::synthetic_library_bytes;

// Each size is generated once per process and then kept, so both benchmarks and their repeated
// runs share one string. The returned reference stays valid when another size is added, because a
// std::map does not move its elements.
const std::string& cached_library(std::size_t nodes) {
  static std::map<std::size_t, std::string> cache;
  auto it = cache.find(nodes);
  if (it == cache.end()) it = cache.emplace(nodes, synthetic_library_bytes(nodes)).first;
  return it->second;
}

// The span only borrows the string's storage, so the string must outlive it and stay unchanged.
// The cached strings meet this.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The input is fetched before the loop, so generating it is not timed. The tree of each iteration
// is destroyed inside the loop, so the time covers freeing it as well as parsing.
void BM_ReadLib(benchmark::State& state) {
  const auto nodes = static_cast<std::size_t>(state.range(0));
  const std::string& bytes = cached_library(nodes);
  for (auto _ : state) {
    auto tree = morvane::read_lib(as_bytes(bytes), 80'000'000);
    benchmark::DoNotOptimize(tree);
  }
  // The totals are over all iterations, as the rate is worked out from the whole run: 3 iterations
  // at 10,000 nodes count as 30,000 items.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nodes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
// Each Arg arrives as state.range(0). The two sizes are a factor of 100 apart, which shows whether
// the cost per node holds as the library grows.
BENCHMARK(BM_ReadLib)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Parsing happens once, ahead of the loop. Each iteration builds a new string, so allocating and
// releasing the output is part of the measured time.
void BM_WriteLib(benchmark::State& state) {
  const auto nodes = static_cast<std::size_t>(state.range(0));
  const auto tree = morvane::read_lib(as_bytes(cached_library(nodes)), 80'000'000);
  for (auto _ : state) {
    std::string written = morvane::write_lib(tree.value().nodes(), tree.value().text_pool());
    benchmark::DoNotOptimize(written);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nodes));
}
BENCHMARK(BM_WriteLib)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

int write_sample(const std::string& path, std::size_t nodes, std::uint64_t seed) {
  const std::string bytes = synthetic_library_bytes(nodes, seed);
  // Binary mode keeps the library's bytes as they are on systems that translate line ends in text
  // files.
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::printf("wrote %zu nodes, %zu bytes to %s\n", nodes, bytes.size(), path.c_str());
  return out ? 0 : 1;
}

// The load has to come before the touch loop: the peak never falls, so a block touched earlier
// would hide part of the load's growth.
int compare_with_touch(const std::string& path) {
  const std::size_t before = peak_resident_bytes();
  const double cpu_start = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  // Held through a pointer so that the whole result can be released by reset() before the second
  // measurement starts.
  auto loaded = std::make_unique<morvane::Result<morvane::LoadedRecord>>(
      morvane::load_record_file(path, 80'000'000, morvane::TextEncoding::ShiftJIS));
  const double load_seconds = seconds_since(start);
  const double load_cpu = cpu_seconds() - cpu_start;
  if (!loaded->ok()) {
    std::fprintf(stderr, "error: %s\n", loaded->error().message.c_str());
    return 1;
  }
  const std::size_t nodes = loaded->value().tree.node_count();
  // Growth of the peak, not current use: a peak of 10 MiB before and 210 MiB after gives 200 MiB,
  // including whatever the loader needed only for a while.
  const std::size_t used = peak_resident_bytes() - before;
  // The node count and the peak must be read before this point. Afterwards the tree is gone and
  // does not sit in memory beside the block below.
  loaded.reset();

  const double touch_cpu_start = cpu_seconds();
  const auto touch_start = std::chrono::steady_clock::now();
  {
    // Plain new leaves the bytes uninitialised. std::make_unique<char[]> would zero them and so
    // touch the memory before the loop does.
    std::unique_ptr<char[]> block(new char[used]);
    // One write in every 4096 bytes is enough to make the system supply each page of that size:
    // 10,000 bytes are written at 0, 4096 and 8192.
    for (std::size_t i = 0; i < used; i += 4096) block[i] = static_cast<char>(i);
    // Letting the pointer escape keeps the compiler from dropping writes that nothing reads. The
    // block is freed at the end of this scope, before the clocks are read, so its release is timed
    // too.
    benchmark::DoNotOptimize(block.get());
  }
  const double touch_seconds = seconds_since(touch_start);
  const double touch_cpu = cpu_seconds() - touch_cpu_start;
  // The ratios divide load by touch, so 2.00 means that loading took twice as long as obtaining
  // the same amount of memory.
  std::printf("nodes %zu\npeak growth %.1f MiB (%.1f bytes per node)\n"
              "load %.3f s wall, %.3f s cpu (mapping and reading)\n"
              "allocate and touch %.3f s wall, %.3f s cpu\nratio %.2f wall, %.2f cpu\n",
              nodes, used / 1048576.0, static_cast<double>(used) / static_cast<double>(nodes), load_seconds,
              load_cpu, touch_seconds, touch_cpu, load_seconds / touch_seconds, load_cpu / touch_cpu);
  return 0;
}

int save_branch_once(const std::string& in, const std::string& out) {
  auto app = std::make_unique<morvane::ViewerApp>();
  // Set before opening, since open_record_file is handed nothing but the app and the path.
  app->settings.max_nodes = 80'000'000;
  if (!morvane::open_record_file(*app, in).ok()) return 1;
  const morvane::NodeIndex first = app->document.tree.nodes()[morvane::kRootNode].first_child;
  // Playing the move moves the view on from the root, and shown_node below then gives the node
  // whose branch is saved.
  morvane::play_move(*app, app->document.tree.nodes()[first].mv.x(), app->document.tree.nodes()[first].mv.y());
  const std::size_t loaded = peak_resident_bytes();
  const auto start = std::chrono::steady_clock::now();
  const bool saved = morvane::save_branch(*app, *morvane::shown_node(*app), out).ok();
  // The figures are printed whether or not the save succeeded; the exit code tells which.
  std::printf("nodes %zu\npeak after loading and playing the first move %.1f MiB\npeak after saving the branch %.1f MiB\nsave %.3f s wall\n",
              app->document.tree.node_count(), loaded / 1048576.0, peak_resident_bytes() / 1048576.0, seconds_since(start));
  return saved ? 0 : 1;
}

// Matches only at the start of the argument, and name includes the equals sign: "--seed=7" gives
// "7". An empty result means either another flag or no value, so "--nodes=" keeps the default.
std::string_view flag_value(std::string_view arg, std::string_view name) {
  return arg.rfind(name, 0) == 0 ? arg.substr(name.size()) : std::string_view();
}

}  // namespace

int main(int argc, char** argv) {
  std::string sample_path;
  std::string branch_from;
  std::string branch_to;
  std::size_t nodes = 1'000'000;
  std::uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (const auto v = flag_value(arg, "--write-sample="); !v.empty()) sample_path = v;
    if (const auto v = flag_value(arg, "--nodes="); !v.empty()) nodes = std::stoull(std::string(v));
    if (const auto v = flag_value(arg, "--seed="); !v.empty()) seed = std::stoull(std::string(v));
    // Runs at once, so flags after it are not looked at. The other modes wait until the loop ends,
    // which lets their flags come in any order.
    if (const auto v = flag_value(arg, "--compare-touch="); !v.empty()) return compare_with_touch(std::string(v));
    if (const auto v = flag_value(arg, "--save-branch="); !v.empty()) branch_from = v;
    if (const auto v = flag_value(arg, "--out="); !v.empty()) branch_to = v;
  }
  if (!sample_path.empty()) return write_sample(sample_path, nodes, seed);
  // Both paths are needed; with only one of them given, the program goes on to the benchmarks.
  if (!branch_from.empty() && !branch_to.empty()) return save_branch_once(branch_from, branch_to);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Merging one 1,000,000-node synthetic library into another ("Add library").
//
//   merge_bench [benchmark flags]        BM_MergeTrees: merge_tree alone, the trees read
//                                        beforehand (nearly every node is new: the two
//                                        libraries come from different seeds), and
//                                        BM_MergeIntoItself: every node matches
//   merge_bench --write-pair=DIR         writes DIR/a.lib and DIR/b.lib (1,000,000 nodes each)
//   merge_bench --merge-once=DIR         reads both, merges once: for counting instructions,
//       valgrind --tool=callgrind --collect-atstart=no --toggle-collect='morvane::merge_tree*'
//   merge_bench --merge-memory=DIR       opens a.lib as the viewer does, adds b.lib, and
//                                        compares the peak resident size with the two trees
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "app/document.h"
#include "app/open_flow.h"
#include "app/viewer_app.h"
#include "core/tree_merge.h"
#include "formats/lib_format.h"
#include "formats/record_file.h"
#include "tests/support/synthetic_library.h"

namespace {

using namespace morvane;

// Applies to the generated libraries only; the modes that read a directory take whatever size its
// files have.
constexpr std::size_t kNodes = 1'000'000;

// Keyed by seed, so the library of seed 1, used by both benchmarks, is generated once. References
// handed out earlier survive later insertions into the map.
const std::string& library_bytes(std::uint64_t seed) {
  static std::map<std::uint64_t, std::string> cache;
  auto it = cache.find(seed);
  if (it == cache.end()) it = cache.emplace(seed, synthetic_library_bytes(kNodes, seed)).first;
  return it->second;
}

RecordTree read(const std::string& bytes) {
  auto tree = read_lib({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 80'000'000);
  return std::move(tree).value();
}

// merge_tree changes its first tree, so every iteration needs a freshly parsed one. The other tree
// is const and serves all iterations.
void merge_benchmark(benchmark::State& state, std::uint64_t other_seed) {
  const RecordTree other = read(library_bytes(other_seed));
  MergeCounts counts;
  for (auto _ : state) {
    // Parsing the target again is kept out of the measured time; only the merge and the
    // DoNotOptimize call lie between resuming and the next pause.
    state.PauseTiming();
    RecordTree tree = read(library_bytes(1));
    state.ResumeTiming();
    if (!merge_tree(tree, other, counts)) state.SkipWithError("merge refused");
    benchmark::DoNotOptimize(tree.nodes().data());
    state.PauseTiming();
    // Without this the merged tree would be destroyed at the end of the loop body, when the clock
    // is running again.
    tree = RecordTree();  // freed outside the timing
    state.ResumeTiming();
  }
  state.counters["added"] = static_cast<double>(counts.nodes_added);
  // Items are the nodes of the tree being added, not of the result: 5 iterations with 1,000,000
  // nodes count as 5,000,000.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * other.node_count()));
}

void BM_MergeTrees(benchmark::State& state) { merge_benchmark(state, 2); }
// The count is fixed because the library otherwise picks it from the measured time, which leaves
// out the parsing done while paused.
BENCHMARK(BM_MergeTrees)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both sides are parsed from the same bytes but are separate objects, so merge_tree does not get
// one tree as both arguments.
void BM_MergeIntoItself(benchmark::State& state) { merge_benchmark(state, 1); }
BENCHMARK(BM_MergeIntoItself)->Unit(benchmark::kMillisecond)->Iterations(5);

// Stream buffer iterators copy every byte, white space included. A file that cannot be opened
// gives an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int write_pair(const std::string& dir) {
  // Seeds 1 and 2 are the ones BM_MergeTrees uses, so the files hold the same libraries as that
  // benchmark.
  for (const auto& [name, seed] : {std::pair{"/a.lib", 1}, std::pair{"/b.lib", 2}}) {
    const std::string& bytes = library_bytes(static_cast<std::uint64_t>(seed));
    std::ofstream(dir + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::printf("wrote %s/a.lib and %s/b.lib\n", dir.c_str(), dir.c_str());
  return 0;
}

int merge_once(const std::string& dir) {
  RecordTree tree = read(read_file(dir + "/a.lib"));
  const RecordTree other = read(read_file(dir + "/b.lib"));
  MergeCounts counts;
  if (!merge_tree(tree, other, counts)) return 1;
  // The tree already holds the merged nodes here, so its earlier size is found by subtraction:
  // 1,900,000 nodes with 900,000 added prints 1,000,000.
  std::printf("nodes %zu + %zu, added %llu nodes and %llu texts\n", tree.node_count() - counts.nodes_added,
              other.node_count(), static_cast<unsigned long long>(counts.nodes_added),
              static_cast<unsigned long long>(counts.texts_added));
  return 0;
}

// The field name includes its colon. The number after it is in units of 1024 bytes, and
// std::stoull skips the blanks before it and stops at the unit: "VmRSS: 2048 kB" gives 2,097,152.
// Without the file or the field the result is 0.
std::size_t status_bytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoull(line.substr(field.size())) * 1024;
  }
  return 0;
}

double mib(std::size_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

int merge_memory(const std::string& dir) {
  // Taken before the app exists, so that subtracting it leaves out what the process occupied from
  // the start.
  const std::size_t baseline = status_bytes("VmRSS:");
  ViewerApp app;
  if (!open_record_file(app, dir + "/a.lib")) return 1;
  const std::size_t with_a = status_bytes("VmRSS:");
  // Otherwise VmHWM could still show a peak from opening a.lib. The temporary stream closes at the
  // end of the statement, so the reset is written before the merge begins.
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const auto merged = merge_record_file(app, dir + "/b.lib");
  if (!merged) return 1;
  const std::size_t peak = status_bytes("VmHWM:");
  const std::size_t after = status_bytes("VmRSS:");
  // The other tree as its reader leaves it, measured on its own.
  auto other = load_record_file(dir + "/b.lib", 80'000'000, TextEncoding::ShiftJIS);
  // The merged tree is still held by the app, so the growth since the last reading is the other
  // tree alone.
  const std::size_t other_size = status_bytes("VmRSS:") - after;
  // With a baseline of 10 MiB, 210 after the merge and 100 for the other tree, this is 300 MiB; a
  // peak of 340 then gives a ratio of 330 / 300 = 1.100.
  const std::size_t two_trees = (after - baseline) + other_size;
  std::printf("open tree %.1f MiB; merged %.1f MiB (+%llu nodes); other tree %.1f MiB\n"
              "peak while adding %.1f MiB; the two trees %.1f MiB; ratio %.3f\n",
              mib(with_a - baseline), mib(after - baseline),
              static_cast<unsigned long long>(merged.value().nodes_added), mib(other_size), mib(peak - baseline),
              mib(two_trees), static_cast<double>(peak - baseline) / static_cast<double>(two_trees));
  return 0;
}

std::string_view flag_value(std::string_view arg, std::string_view name) {
  return arg.rfind(name, 0) == 0 ? arg.substr(name.size()) : std::string_view();
}

}  // namespace

int main(int argc, char** argv) {
  // The first mode flag found runs and ends the program. Arguments that match none of them are
  // left for the benchmark library.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (const auto v = flag_value(arg, "--write-pair="); !v.empty()) return write_pair(std::string(v));
    if (const auto v = flag_value(arg, "--merge-once="); !v.empty()) return merge_once(std::string(v));
    if (const auto v = flag_value(arg, "--merge-memory="); !v.empty()) return merge_memory(std::string(v));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

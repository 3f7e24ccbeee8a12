// Reading and writing Yixin databases of synthetic game lines: every prefix of each line
// is a record, so records hold 1 to 40 stones, about 20 on average, and every position
// but the first finds its predecessor.
//
//   db_bench [benchmark flags]        read_db and write_db of 10,000 and 1,000,000 records;
//                                     write_db of library-shaped trees (bench's synthetic
//                                     library, seed 42) of 100,000 and 1,000,000 nodes,
//                                     plain and LZ4, streamed to a sink that only counts
//   db_bench --once=make|read|write   builds the 1,000,000 records and, for read, reads them
//                                     once, for write, reads and writes them once; run under
//                                     `perf stat -e instructions:u` and subtract make (and
//                                     read) to get the instructions of one pass
//   db_bench --load-once=PATH         loads PATH as the viewer does and prints the time and
//                                     how much the peak resident size grew beyond the file
//
// BM_LoadSyntheticDatabase loads databases of 1, 2 and 10 million records from files: the
// bench's synthetic library of that size converted as `morvane-cli convert --encoding GBK`
// would, made once into $MORVANE_BENCH_CACHE (else the temporary folder) and kept there.
// Wall times include the first touch of the reader's fresh memory, which is slow on
// virtual machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "formats/db_format.h"
#include "formats/lz4_frame_writer.h"
#include "formats/record_file.h"
#include "process_figures.h"
#include "tests/support/synthetic_library.h"
#include "tests/support/db_bytes.h"

namespace {

constexpr int kLineLength = 40;

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Random games from near the centre; every tenth record carries a comment, every seventh
// an evaluation.
std::vector<std::uint8_t> synthetic_database(std::size_t records) {
  std::mt19937 random(20240611);
  std::vector<std::uint8_t> out;
  out.reserve(records * 52);
  const auto count = static_cast<std::uint32_t>(records);
  put_u16(out, count & 0xFFFF);
  put_u16(out, count >> 16);
  std::size_t written = 0;
  std::vector<std::pair<int, int>> line;
  while (written < records) {
    line.clear();
    bool taken[15][15] = {};
    while (line.size() < kLineLength) {
      const int spread = 3 + static_cast<int>(line.size()) / 6;
      const int x = std::clamp(7 + static_cast<int>(random() % (2 * spread + 1)) - spread, 0, 14);
      const int y = std::clamp(7 + static_cast<int>(random() % (2 * spread + 1)) - spread, 0, 14);
      if (taken[x][y]) continue;
      taken[x][y] = true;
      line.emplace_back(x, y);
    }
    for (std::size_t length = 1; length <= line.size() && written < records; ++length, ++written) {
      put_u16(out, static_cast<std::uint32_t>(3 + 2 * length));
      for (std::uint8_t b : {2, 15, 15}) out.push_back(b);
      for (int colour = 0; colour < 2; ++colour) {
        for (std::size_t i = colour; i < length; i += 2) {
          out.push_back(static_cast<std::uint8_t>(line[i].first));
          out.push_back(static_cast<std::uint8_t>(line[i].second));
        }
      }
      std::string text = written % 10 == 0 ? "line " + std::to_string(written / kLineLength) : std::string();
      const std::int16_t evaluation = written % 7 == 0 ? static_cast<std::int16_t>(random() % 2001) - 1000 : 0;
      if (text.empty() && evaluation == 0) {
        put_u16(out, 0);
        continue;
      }
      put_u16(out, static_cast<std::uint32_t>(5 + text.size()));
      out.push_back(0);
      put_u16(out, static_cast<std::uint16_t>(evaluation));
      put_u16(out, evaluation != 0 ? 3 : 0);
      out.insert(out.end(), text.begin(), text.end());
    }
  }
  return out;
}

const std::vector<std::uint8_t>& cached_database(std::size_t records) {
  static std::map<std::size_t, std::vector<std::uint8_t>> cache;
  auto it = cache.find(records);
  if (it == cache.end()) it = cache.emplace(records, synthetic_database(records)).first;
  return it->second;
}

constexpr std::uint64_t kNoLimit = 80'000'000;

void BM_ReadDb(benchmark::State& state) {
  const auto records = static_cast<std::size_t>(state.range(0));
  const auto& bytes = cached_database(records);
  for (auto _ : state) {
    auto tree = morvane::read_db(bytes, kNoLimit, morvane::TextEncoding::UTF8);
    benchmark::DoNotOptimize(tree);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadDb)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_WriteDb(benchmark::State& state) {
  const auto records = static_cast<std::size_t>(state.range(0));
  const auto tree = morvane::read_db(cached_database(records), kNoLimit, morvane::TextEncoding::UTF8);
  const morvane::RecordTree& t = tree.value();
  for (auto _ : state) {
    std::string written = morvane::write_db(t.nodes(), t.text_pool(), morvane::TextEncoding::UTF8, t.unlinked_positions());
    benchmark::DoNotOptimize(written);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records));
}
BENCHMARK(BM_WriteDb)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Counts the bytes and forgets them, as a disk that never fills would.
class CountingSink final : public morvane::ByteSink {
 public:
  bool write(std::string_view bytes) override {
    count += bytes.size();
    return true;
  }
  std::size_t count = 0;
};

const morvane::RecordTree& cached_library_tree(std::size_t nodes) {
  static std::map<std::size_t, morvane::RecordTree> cache;
  auto it = cache.find(nodes);
  if (it == cache.end()) it = cache.emplace(nodes, morvane::synthetic_record_tree(nodes, 42)).first;
  return it->second;
}

void BM_WriteDbOfLibrary(benchmark::State& state) {
  const auto nodes = static_cast<std::size_t>(state.range(0));
  const bool compressed = state.range(1) != 0;
  const morvane::RecordTree& tree = cached_library_tree(nodes);
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingSink sink;
    if (compressed) {
      morvane::Lz4FrameSink frame(sink);
      morvane::write_db(tree.nodes(), tree.text_pool(), morvane::TextEncoding::ShiftJIS, {}, frame);
      frame.finish();
    } else {
      morvane::write_db(tree.nodes(), tree.text_pool(), morvane::TextEncoding::ShiftJIS, {}, sink);
    }
    bytes = sink.count;
  }
  state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nodes));
}
BENCHMARK(BM_WriteDbOfLibrary)
    ->ArgNames({"nodes", "lz4"})
    ->Args({100'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond);

std::filesystem::path synthetic_database_file(std::size_t nodes) {
  const char* cache = std::getenv("MORVANE_BENCH_CACHE");
  const std::filesystem::path folder = cache != nullptr ? std::filesystem::path(cache)
                                                        : std::filesystem::temp_directory_path() / "morvane_bench";
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / ("synthetic_" + std::to_string(nodes) + ".db");
  if (!std::filesystem::exists(path)) {
    const morvane::RecordTree tree = morvane::synthetic_record_tree(nodes);
    const std::filesystem::path partial = path.string() + ".partial";
    if (!morvane::save_record_file(partial, tree.nodes(), tree.text_pool(), morvane::TextEncoding::GBK).ok()) return {};
    std::filesystem::rename(partial, path);
  }
  return path;
}

void BM_LoadSyntheticDatabase(benchmark::State& state) {
  const auto nodes = static_cast<std::size_t>(state.range(0));
  const std::filesystem::path path = synthetic_database_file(nodes);
  if (path.empty()) {
    state.SkipWithError("cannot write the synthetic database");
    return;
  }
  std::size_t loaded_nodes = 0;
  for (auto _ : state) {
    auto loaded = morvane::load_record_file(path, kNoLimit, morvane::TextEncoding::UTF8);
    if (!loaded.ok()) {
      state.SkipWithError(loaded.error().message.c_str());
      return;
    }
    loaded_nodes = loaded.value().tree.node_count();
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["nodes"] = static_cast<double>(loaded_nodes);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * loaded_nodes));
}
BENCHMARK(BM_LoadSyntheticDatabase)->Arg(1'000'000)->Arg(2'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

using morvane::bench::peak_resident_bytes;

int load_once(const char* path) {
  const std::size_t before = peak_resident_bytes();
  const auto start = std::chrono::steady_clock::now();
  auto loaded = morvane::load_record_file(path, kNoLimit, morvane::TextEncoding::UTF8);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!loaded.ok()) {
    std::fprintf(stderr, "error: %s\n", loaded.error().message.c_str());
    return 1;
  }
  const double file = static_cast<double>(std::filesystem::file_size(path));
  const double grown = static_cast<double>(peak_resident_bytes() - before);
  std::printf("nodes %zu\nload %.3f s wall (first touch of fresh memory included)\n"
              "peak growth %.1f MiB, %.1f MiB beyond the file's %.1f MiB\n",
              loaded.value().tree.node_count(), seconds, grown / 1048576.0, (grown - file) / 1048576.0,
              file / 1048576.0);
  return 0;
}

int run_once(const char* what) {
  const auto& bytes = cached_database(1'000'000);
  if (std::strcmp(what, "make") == 0) return bytes.empty();
  auto tree = morvane::read_db(bytes, kNoLimit, morvane::TextEncoding::UTF8);
  if (!tree.ok()) return 1;
  const morvane::RecordTree& t = tree.value();
  std::size_t size = t.node_count();
  if (std::strcmp(what, "write") == 0) {
    size = morvane::write_db(t.nodes(), t.text_pool(), morvane::TextEncoding::UTF8, t.unlinked_positions()).size();
  }
  std::printf("%s: %zu nodes, %zu unreached, result %zu\n", what, t.node_count(), t.unlinked_positions().size(), size);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--once=", 7) == 0) return run_once(argv[1] + 7);
  if (argc == 2 && std::strncmp(argv[1], "--load-once=", 12) == 0) return load_once(argv[1] + 12);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

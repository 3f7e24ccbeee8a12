// How long the encoding guess after a load takes. A node names its texts with 16-bit ids,
// so a record holds at most 65,535 distinct texts: the largest case is a pool that full,
// with long texts. Each text is looked at once; only a sample is decoded in the four
// legacy encodings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include "app/document.h"
#include "core/text_codec.h"
#include "tests/support/synthetic_library.h"

namespace {

using morvane::RecordTree;
using morvane::RecordTreeBuilder;
using morvane::TextEncoding;

constexpr int kFullPool = 65535;
constexpr int kTextCharacters = 100;

// Comments of mostly Chinese characters with some ASCII, each text distinct.
RecordTree full_pool(TextEncoding encoding) {
  RecordTreeBuilder tree(RecordTree::root_only());
  const std::u32string common = U"黑先必胜这是一个好局面白棋防守冲四活三禁手";
  std::uint64_t state = 1;
  for (int t = 0; t < kFullPool; ++t) {
    std::string utf8 = std::to_string(t);
    utf8 += ' ';
    for (int c = 0; c < kTextCharacters; ++c) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const char32_t cp = common[(state >> 33) % common.size()];
      // One character as UTF-8.
      utf8.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    tree.text_pool().intern(morvane::encode_for_storage(utf8, encoding));
  }
  return std::move(tree).finish();
}

void run(benchmark::State& state, const RecordTree& tree, TextEncoding expected) {
  for (auto _ : state) {
    const auto likely = morvane::likely_texts_encoding(tree);
    if (likely != expected) state.SkipWithError("wrong guess");
    benchmark::DoNotOptimize(likely);
  }
}

void BM_GuessFullPoolOfGbkTexts(benchmark::State& state) {
  static const RecordTree tree = full_pool(TextEncoding::GBK);
  run(state, tree, TextEncoding::GBK);
}
BENCHMARK(BM_GuessFullPoolOfGbkTexts)->Unit(benchmark::kMillisecond);

void BM_GuessFullPoolOfUtf8Texts(benchmark::State& state) {
  static const RecordTree tree = full_pool(TextEncoding::UTF8);
  run(state, tree, TextEncoding::UTF8);
}
BENCHMARK(BM_GuessFullPoolOfUtf8Texts)->Unit(benchmark::kMillisecond);

// A synthetic library as the reader leaves it. Its nodes share a few hundred texts
// whatever its size, so a million nodes stand for any larger one.
void BM_GuessSyntheticLibrary(benchmark::State& state) {
  static const RecordTree tree = morvane::synthetic_record_tree(1'000'000);
  for (auto _ : state) benchmark::DoNotOptimize(morvane::likely_texts_encoding(tree));
}
BENCHMARK(BM_GuessSyntheticLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

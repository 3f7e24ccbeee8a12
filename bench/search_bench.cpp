// Searching the texts of a 10,000,000-node synthetic library (a comment on about 2 % of
// the nodes, a board text on about 5 %), the way the search window does it: each distinct
// text decoded and folded once, then one pass over the arena.
//
//   BM_SearchPass/0    the search itself, on this thread, for a rare word
//   BM_SearchPass/1    the same for a common one (a board text on one node in a hundred)
//   BM_SearchJob       the same through SearchJob: a thread started, the search, its join
//
// The word searched for is a piece of one of the generator's comments, so there are hits
// to count; the counters say how many.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/search_job.h"
#include "core/text_search.h"
#include "tests/support/synthetic_library.h"

namespace {

using namespace morvane;

constexpr std::size_t kNodes = 10'000'000;

const RecordTree& library() {
  static const std::unique_ptr<RecordTree> tree =
      std::make_unique<RecordTree>(synthetic_record_tree(kNodes));
  return *tree;
}

// Three letters from the middle of the first comment that has a run of them.
std::string word_of_the_library() {
  const TextPool& pool = library().text_pool();
  for (TextId id = 0; id < pool.size(); ++id) {
    const std::string_view text = pool.raw_bytes(id);
    for (std::size_t i = 1; i + 3 <= text.size(); ++i) {
      const std::string_view piece = text.substr(i, 3);
      if (piece.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos) return std::string(piece);
    }
  }
  return "abc";
}

// Board texts "a1" and "a10" to "a15": hits on about one node in a hundred.
constexpr const char* kCommonWord = "A1";

void report(benchmark::State& state, const HitList& hits, const std::string& word) {
  state.counters["nodes"] = static_cast<double>(library().node_count());
  state.counters["hits"] = static_cast<double>(hits.count);
  state.SetLabel("\"" + word + "\"");
}

void BM_SearchPass(benchmark::State& state) {
  const RecordTree& tree = library();
  const std::string word = state.range(0) == 0 ? word_of_the_library() : kCommonWord;
  HitList hits;
  for (auto _ : state) {
    const MatchingTexts texts(tree.text_pool(), TextQuery(word), TextEncoding::ShiftJIS);
    hits = HitList{};
    collect_hits(tree.nodes(), 0, tree.node_count(), texts, hits);
    benchmark::DoNotOptimize(hits.count);
  }
  report(state, hits, word);
}
BENCHMARK(BM_SearchPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchJob(benchmark::State& state) {
  const RecordTree& tree = library();
  const std::string word = word_of_the_library();
  HitList hits;
  for (auto _ : state) {
    SearchJob job(tree, word, TextEncoding::ShiftJIS);
    hits = job.take_hits();
    benchmark::DoNotOptimize(hits.count);
  }
  report(state, hits, word);
}
BENCHMARK(BM_SearchJob)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// [SECTION] The positions of a game
// [SECTION] Building
// [SECTION] Answers
#include "core/game_explorer.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace morvane {
namespace {

constexpr std::uint32_t kIndexMask = (std::uint32_t{1} << 30) - 1;
constexpr int kResultShift = 30;
constexpr std::size_t kEntriesPerBucket = 4;
constexpr std::size_t kProgressEvery = 4096;

// Canonical keys are the smallest of eight hashes, so their top bits are far from even;
// a bucket is picked by the top bits of the key mixed once more.
constexpr std::uint64_t mixed(PositionKey key) { return key * 0x9E3779B97F4A7C15ull; }

// [SECTION] The positions of a game

// Calls f(canonical key) for the empty board and after each stone of the main line.
template <class F>
void for_each_position(const Game& game, F&& f) {
  SymmetricKeys keys{};
  f(PositionKey{0});
  const std::span<const Move> line = game.main_line();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!line[i].has_move()) continue;  // a pass leaves the game where it was
    add_stone(keys, line[i].x(), line[i].y(), i % 2 == 0 ? Color::Black : Color::White);
    f(canonical(keys));
  }
}

void tally(ExplorerCounts& counts, std::uint32_t game) {
  ++counts.games;
  switch (static_cast<GameResult>(game >> kResultShift)) {
    case GameResult::BlackWon: ++counts.black; break;
    case GameResult::WhiteWon: ++counts.white; break;
    case GameResult::Draw: ++counts.draws; break;
    case GameResult::Unknown: break;
  }
}

SymmetricKeys keys_of(const std::array<std::uint8_t, kPointCount>& cells) {
  SymmetricKeys keys{};
  for (int p = 0; p < kPointCount; ++p) {
    const auto c = static_cast<Color>(cells[p]);
    if (c != Color::Empty) add_stone(keys, p % kBoardSize, p / kBoardSize, c);
  }
  return keys;
}

}  // namespace

// [SECTION] Building

ExplorerIndex ExplorerIndex::build(std::span<const Game> games,
                                   const std::function<bool(std::size_t done, std::size_t total)>& progress) {
  ExplorerIndex index;
  if (games.size() > kMaxGames) return index;
  const std::size_t total = 2 * games.size();
  const auto go_on = [&](std::size_t done) { return !progress || done % kProgressEvery != 0 || progress(done, total); };

  std::size_t entries = 0;
  for (const Game& game : games) {
    entries += 1;
    for (const Move mv : game.main_line()) entries += mv.has_move() ? 1 : 0;
  }
  if (entries >= 0xFFFFFFFFull) return index;
  const int bits = std::clamp(static_cast<int>(std::bit_width(entries / kEntriesPerBucket)), 1, 28);
  index.bucket_shift_ = 64 - bits;
  const std::size_t buckets = std::size_t{1} << bits;

  // Pass one: the size of each bucket.
  std::vector<std::uint32_t> starts(buckets + 1, 0);
  for (std::size_t g = 0; g < games.size(); ++g) {
    for_each_position(games[g], [&](PositionKey key) { ++starts[index.bucket_of(mixed(key)) + 1]; });
    if (!go_on(g + 1)) return {};
  }
  for (std::size_t b = 0; b < buckets; ++b) starts[b + 1] += starts[b];

  // Pass two: every entry into its bucket, in game order.
  index.keys_.resize(entries);
  index.games_.resize(entries);
  std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t g = 0; g < games.size(); ++g) {
    const std::uint32_t game = static_cast<std::uint32_t>(g) |
                               (static_cast<std::uint32_t>(games[g].result) << kResultShift);
    for_each_position(games[g], [&](PositionKey key) {
      const std::uint32_t at = next[index.bucket_of(mixed(key))]++;
      index.keys_[at] = key;
      index.games_[at] = game;
    });
    if (!go_on(games.size() + g + 1)) return {};
  }
  next = {};

  // Each bucket sorted by key; a game's entries came in game order and stay so.
  std::vector<std::pair<PositionKey, std::uint32_t>> run;
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::size_t begin = starts[b];
    const std::size_t end = starts[b + 1];
    if (end - begin < 2) continue;
    run.clear();
    for (std::size_t i = begin; i < end; ++i) run.emplace_back(index.keys_[i], index.games_[i]);
    std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
    for (std::size_t i = begin; i < end; ++i) std::tie(index.keys_[i], index.games_[i]) = run[i - begin];
  }
  run = {};

  // The totals of the positions many games reach.
  for (std::size_t i = 0; i < entries;) {
    std::size_t j = i;
    while (j < entries && index.keys_[j] == index.keys_[i]) ++j;
    if (j - i >= kTotalsFrom) {
      ExplorerCounts& counts = index.totals_[index.keys_[i]];
      for (std::size_t k = i; k < j; ++k) tally(counts, index.games_[k]);
    }
    i = j;
  }
  index.bucket_starts_ = std::move(starts);
  index.game_count_ = games.size();
  return index;
}

std::size_t ExplorerIndex::memory_bytes() const {
  return keys_.capacity() * sizeof(PositionKey) + games_.capacity() * sizeof(std::uint32_t) +
         bucket_starts_.capacity() * sizeof(std::uint32_t) +
         totals_.size() * 2 * (sizeof(PositionKey) + sizeof(ExplorerCounts) + 1);
}

// [SECTION] Answers

ExplorerIndex::Range ExplorerIndex::range_of(PositionKey key) const {
  if (bucket_starts_.empty()) return {};
  const std::size_t b = bucket_of(mixed(key));
  const auto first = keys_.begin() + bucket_starts_[b];
  const auto last = keys_.begin() + bucket_starts_[b + 1];
  const auto [lower, upper] = std::equal_range(first, last, key);
  return {static_cast<std::size_t>(lower - keys_.begin()), static_cast<std::size_t>(upper - keys_.begin())};
}

ExplorerCounts ExplorerIndex::counts_of(PositionKey key) const {
  const Range range = range_of(key);
  if (range.end - range.begin >= kTotalsFrom) return *totals_.find(key);
  ExplorerCounts counts;
  for (std::size_t i = range.begin; i < range.end; ++i) tally(counts, games_[i]);
  return counts;
}

ExplorerCounts ExplorerIndex::counts(const std::array<std::uint8_t, kPointCount>& cells) const {
  return counts_of(canonical(keys_of(cells)));
}

ExplorerAnswer ExplorerIndex::answer(const std::array<std::uint8_t, kPointCount>& cells, Color side_to_move) const {
  ExplorerAnswer answer;
  const SymmetricKeys keys = keys_of(cells);
  answer.position = counts_of(canonical(keys));
  // No shortcut for a position no game reached: a game may reach the position one stone
  // further in another order.
  for (int p = 0; p < kPointCount; ++p) {
    if (static_cast<Color>(cells[p]) != Color::Empty) continue;
    SymmetricKeys after = keys;
    add_stone(after, p % kBoardSize, p / kBoardSize, side_to_move);
    answer.points[p] = counts_of(canonical(after));
  }
  return answer;
}

std::vector<std::uint32_t> ExplorerIndex::games_through(const std::array<std::uint8_t, kPointCount>& cells) const {
  const Range range = range_of(canonical(keys_of(cells)));
  std::vector<std::uint32_t> games;
  games.reserve(range.end - range.begin);
  for (std::size_t i = range.begin; i < range.end; ++i) games.push_back(games_[i] & kIndexMask);
  return games;
}

}  // namespace morvane

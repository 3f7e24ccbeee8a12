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
constexpr std::size_t kEntriesPerBucket = 16;
constexpr std::size_t kProgressEvery = 4096;

// Canonical keys are the smallest of eight hashes, so their top bits are far from even;
// a bucket is picked by the top bits of the key mixed once more.
constexpr std::uint64_t mixed(PositionKey key) { return key * 0x9E3779B97F4A7C15ull; }

// [SECTION] The positions of a game

// The eight keys of a stone side by side, so that adding it is a run of XORs the compiler
// makes into vector instructions: building the index adds every stone of every game twice.
struct StoneKeys {
  alignas(64) std::array<std::array<std::uint64_t, kSymmetryCount>, 2 * kPointCount> rows{};

  StoneKeys() {
    const ZobristKeys& zobrist = ZobristKeys::instance();
    for (int point = 0; point < kPointCount; ++point) {
      for (int colour = 0; colour < 2; ++colour) {
        for (Symmetry t = 0; t < kSymmetryCount; ++t) {
          rows[2 * point + colour][t] = zobrist.symmetric(point, t, static_cast<Color>(colour));
        }
      }
    }
  }
  static const StoneKeys& instance() {
    static const StoneKeys keys;
    return keys;
  }
};

// Calls f(canonical key) for the empty board and after each stone of the main line.
template <class F>
void for_each_position(const Game& game, const StoneKeys& stones, F&& f) {
  alignas(64) std::array<std::uint64_t, kSymmetryCount> keys{};
  f(PositionKey{0});
  const std::span<const Move> line = game.main_line();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!line[i].has_move()) continue;  // a pass leaves the game where it was
    const auto& row = stones.rows[2 * (line[i].x() + kBoardSize * line[i].y()) + (i & 1)];
    for (int t = 0; t < kSymmetryCount; ++t) keys[t] ^= row[t];
    PositionKey smallest = keys[0];
    for (int t = 1; t < kSymmetryCount; ++t) smallest = std::min(smallest, keys[t]);
    f(smallest);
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

namespace {

// The entries are put in order in two steps that each touch memory in few places at once:
// they are written into 256 parts by the top bits of their keys (at 256 moving heads,
// each writing whole cache lines in turn), then each part, small enough for the cache, is
// put in bucket order through a buffer and each bucket sorted.
constexpr int kPartBits = 8;

// A bucket's entries came in game order, so sorting them by key alone, stably, leaves
// equal keys in game order. Buckets of many entries are mostly one key (the first moves of
// every game), already in order.
void sort_bucket(std::vector<PositionKey>& keys, std::vector<std::uint32_t>& games, std::size_t begin,
                 std::size_t end, std::vector<std::pair<PositionKey, std::uint32_t>>& scratch) {
  if (std::is_sorted(keys.begin() + static_cast<std::ptrdiff_t>(begin), keys.begin() + static_cast<std::ptrdiff_t>(end))) {
    return;
  }
  if (end - begin <= 32) {
    for (std::size_t i = begin + 1; i < end; ++i) {
      const PositionKey key = keys[i];
      const std::uint32_t game = games[i];
      std::size_t j = i;
      for (; j > begin && key < keys[j - 1]; --j) {
        keys[j] = keys[j - 1];
        games[j] = games[j - 1];
      }
      keys[j] = key;
      games[j] = game;
    }
    return;
  }
  scratch.clear();
  for (std::size_t i = begin; i < end; ++i) scratch.emplace_back(keys[i], games[i]);
  std::stable_sort(scratch.begin(), scratch.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = begin; i < end; ++i) std::tie(keys[i], games[i]) = scratch[i - begin];
}

}  // namespace

ExplorerIndex ExplorerIndex::build(std::span<const Game> games,
                                   const std::function<bool(std::size_t done, std::size_t total)>& progress) {
  ExplorerIndex index;
  if (games.size() > kMaxGames) return index;
  const std::size_t total = 2 * games.size();
  std::size_t reported = 0;
  const auto go_on = [&](std::size_t done) {
    if (!progress || (done < reported + kProgressEvery && done != total)) return true;
    reported = done;
    return progress(done, total);
  };

  std::size_t entries = 0;
  for (const Game& game : games) {
    entries += 1;
    for (const Move mv : game.main_line()) entries += mv.has_move() ? 1 : 0;
  }
  if (entries >= 0xFFFFFFFFull) return index;
  const int bits = std::clamp(static_cast<int>(std::bit_width(entries / kEntriesPerBucket)), kPartBits, 28);
  index.bucket_shift_ = 64 - bits;
  std::vector<PositionKey>& keys = index.keys_;
  std::vector<std::uint32_t>& owners = index.games_;

  // Every game's positions into its part, the keys computed twice (once to size the
  // parts) rather than the entries held twice. A key is kept mixed (see mixed()).
  const StoneKeys& stones = StoneKeys::instance();
  constexpr std::size_t kParts = std::size_t{1} << kPartBits;
  const int part_shift = 64 - kPartBits;
  std::vector<std::size_t> part_starts(kParts + 1, 0);
  for (std::size_t g = 0; g < games.size(); ++g) {
    for_each_position(games[g], stones, [&](PositionKey key) { ++part_starts[(mixed(key) >> part_shift) + 1]; });
    if (!go_on(g + 1)) return {};
  }
  for (std::size_t p = 0; p < kParts; ++p) part_starts[p + 1] += part_starts[p];
  keys.resize(entries);
  owners.resize(entries);
  std::vector<std::size_t> heads(part_starts.begin(), part_starts.end() - 1);
  for (std::size_t g = 0; g < games.size(); ++g) {
    const std::uint32_t game = static_cast<std::uint32_t>(g) |
                               (static_cast<std::uint32_t>(games[g].result) << kResultShift);
    for_each_position(games[g], stones, [&](PositionKey key) {
      const PositionKey m = mixed(key);
      const std::size_t at = heads[m >> part_shift]++;
      keys[at] = m;
      owners[at] = game;
    });
    if (!go_on(games.size() + g / 2 + 1)) return {};
  }
  heads = {};

  // Each part into bucket order, then each bucket sorted.
  const std::size_t buckets = std::size_t{1} << bits;
  const std::size_t buckets_per_part = buckets >> kPartBits;
  std::vector<std::uint32_t> starts(buckets + 1, 0);
  std::vector<std::pair<PositionKey, std::uint32_t>> scratch;
  std::vector<std::uint32_t> next(buckets_per_part);
  for (std::size_t p = 0; p < kParts; ++p) {
    const std::size_t begin = part_starts[p];
    const std::size_t end = part_starts[p + 1];
    const std::size_t first_bucket = p * buckets_per_part;
    for (std::size_t i = begin; i < end; ++i) ++starts[index.bucket_of(keys[i]) + 1];
    std::uint32_t offset = static_cast<std::uint32_t>(begin);
    for (std::size_t b = 0; b < buckets_per_part; ++b) {
      starts[first_bucket + b] = offset;
      next[b] = offset;
      offset += starts[first_bucket + b + 1];
      starts[first_bucket + b + 1] = 0;
    }
    scratch.resize(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t to = next[index.bucket_of(keys[i]) - first_bucket]++;
      scratch[to - begin] = {keys[i], owners[i]};
    }
    for (std::size_t i = begin; i < end; ++i) std::tie(keys[i], owners[i]) = scratch[i - begin];
    for (std::size_t b = 0; b < buckets_per_part; ++b) {
      const std::size_t bucket_begin = starts[first_bucket + b];
      const std::size_t bucket_end = next[b];
      if (bucket_end - bucket_begin > 1) sort_bucket(keys, owners, bucket_begin, bucket_end, scratch);
    }
    if (!go_on(games.size() + games.size() / 2 + (games.size() * (p + 1)) / (2 * kParts))) return {};
  }
  starts[buckets] = static_cast<std::uint32_t>(entries);
  scratch = {};

  // The totals of the positions many games reach.
  for (std::size_t i = 0; i < entries;) {
    std::size_t j = i;
    while (j < entries && keys[j] == keys[i]) ++j;
    if (j - i >= kTotalsFrom) {
      ExplorerCounts& counts = index.totals_[keys[i]];
      for (std::size_t k = i; k < j; ++k) tally(counts, owners[k]);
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
  key = mixed(key);
  const std::size_t b = bucket_of(key);
  const auto first = keys_.begin() + bucket_starts_[b];
  const auto last = keys_.begin() + bucket_starts_[b + 1];
  const auto [lower, upper] = std::equal_range(first, last, key);
  return {static_cast<std::size_t>(lower - keys_.begin()), static_cast<std::size_t>(upper - keys_.begin())};
}

ExplorerCounts ExplorerIndex::counts_of(PositionKey key) const {
  const Range range = range_of(key);
  if (range.end - range.begin >= kTotalsFrom) return *totals_.find(mixed(key));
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

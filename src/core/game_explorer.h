// The opening explorer's index: for any position, how many played games reached it and
// how they ended, and the same for every position one move further.
//
// A game counts at a position when, after some number of its main line's moves, its
// stones equal the position up to the eight board symmetries (so transpositions and
// mirror images count too); the side to move is no part of a position, so a pass leaves a
// game where it was, counted once. A point's numbers are those of the position after the
// side to move plays there.
//
// The index is one array of (key, game) entries sorted by key, cut into buckets by the
// key's top bits so that a lookup reads one bucket of a few entries: a position and its
// 225 points take a few hundred cache misses. Keys are stored mixed once more (canonical
// keys, the smallest of eight hashes, are far from even in their top bits). The entries
// are sorted in place, so building holds no second copy of them. Positions that many games
// reach (the first moves) keep their totals beside the array, so no answer walks more
// than a few dozen entries.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/flat_map.h"
#include "core/game_record.h"
#include "core/point.h"
#include "core/position_keys.h"

namespace morvane {

struct ExplorerCounts {
  std::uint32_t games = 0;
  std::uint32_t black = 0;  // Black won
  std::uint32_t white = 0;  // White won
  std::uint32_t draws = 0;  // games of unknown result count among the games only
  friend bool operator==(const ExplorerCounts&, const ExplorerCounts&) = default;
};

// The position's own numbers and those after each empty point; a point no game continues
// to has zero games.
struct ExplorerAnswer {
  ExplorerCounts position;
  std::array<ExplorerCounts, kPointCount> points{};
};

class ExplorerIndex {
 public:
  // At most this many games (their index and result share 32 bits).
  static constexpr std::size_t kMaxGames = std::size_t{1} << 30;

  ExplorerIndex() = default;

  // Indexes the main lines of `games`, each known by its index there. `progress` is told
  // now and then how far the building got (done out of total), and stops it when it
  // returns false; the index is then empty.
  static ExplorerIndex build(std::span<const Game> games,
                             const std::function<bool(std::size_t done, std::size_t total)>& progress = {});

  // `cells` as BoardPosition::cells() holds them (a Color value on every point).
  ExplorerAnswer answer(const std::array<std::uint8_t, kPointCount>& cells, Color side_to_move) const;
  ExplorerCounts counts(const std::array<std::uint8_t, kPointCount>& cells) const;
  // The games through the position, by increasing index.
  std::vector<std::uint32_t> games_through(const std::array<std::uint8_t, kPointCount>& cells) const;

  std::size_t game_count() const { return game_count_; }
  std::size_t entry_count() const { return keys_.size(); }
  std::size_t memory_bytes() const;

 private:
  struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  static constexpr std::size_t kTotalsFrom = 32;  // entries of a key from which its totals are kept

  std::size_t bucket_of(PositionKey key) const { return static_cast<std::size_t>(key >> bucket_shift_); }
  Range range_of(PositionKey key) const;
  ExplorerCounts counts_of(PositionKey key) const;

  std::vector<PositionKey> keys_;     // mixed keys, sorted; equal keys in increasing game order
  std::vector<std::uint32_t> games_;  // beside each key: the game's index, its result in the top two bits
  std::vector<std::uint32_t> bucket_starts_;  // bucket b's entries are [starts[b], starts[b + 1])
  int bucket_shift_ = 64;
  FlatMap<PositionKey, ExplorerCounts> totals_;  // mixed keys with kTotalsFrom entries or more
  std::size_t game_count_ = 0;
};

}  // namespace morvane

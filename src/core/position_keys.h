// Position keys: a Zobrist hash of the stones under each of the eight board symmetries;
// the smallest of the eight identifies a position whatever the move order or mirror image.
//
// The generator, seed and table order are fixed forever: keys are compared across runs
// and must be bit-exact.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/point.h"

namespace morvane {

using PositionKey = std::uint64_t;
using Symmetry = std::uint8_t;  // 0..7, see transform()
using SymmetricKeys = std::array<std::uint64_t, 8>;

inline constexpr int kSymmetryCount = 8;

// 0 identity, 1 quarter turn, 2 half turn, 3 quarter turn back, 4 mirror top to bottom,
// 5 main diagonal, 6 mirror left to right, 7 other diagonal.
constexpr Coord transform(Symmetry t, int x, int y) {
  switch (t & 7) {
    case 0: return {x, y};
    case 1: return {y, 14 - x};
    case 2: return {14 - x, 14 - y};
    case 3: return {14 - y, x};
    case 4: return {x, 14 - y};
    case 5: return {y, x};
    case 6: return {14 - x, y};
    default: return {14 - y, 14 - x};
  }
}
constexpr Symmetry inverse(Symmetry t) { return t == 1 ? 3 : t == 3 ? 1 : t; }
// The transform equal to applying b first and then a.
Symmetry compose(Symmetry a, Symmetry b);

class ZobristKeys {
 public:
  // Built once, on first use, thread-safely; read-only afterwards.
  static const ZobristKeys& instance();

  // The key of a stone on `point` seen through symmetry t; symmetry 0 gives the generator's
  // own table, two keys per point in point order, black first.
  std::uint64_t symmetric(int point, Symmetry t, Color c) const {
    return symmetric_[point][t][static_cast<int>(c)];
  }

 private:
  ZobristKeys();
  std::uint64_t symmetric_[kPointCount][kSymmetryCount][2];
};

// XOR one stone into (or out of) all eight keys; stones off the board are never hashed.
void add_stone(SymmetricKeys& keys, int x, int y, Color c);

inline PositionKey canonical(const SymmetricKeys& keys) {
  PositionKey best = keys[0];
  for (int t = 1; t < kSymmetryCount; ++t) best = keys[t] < best ? keys[t] : best;
  return best;
}

// The eight keys of a move list, each stone coloured by the parity of its index.
SymmetricKeys position_keys(std::span<const Point> moves);
inline PositionKey canonical_key(std::span<const Point> moves) { return canonical(position_keys(moves)); }

}  // namespace morvane

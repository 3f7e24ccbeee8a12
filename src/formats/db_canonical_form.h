// A database stores each position once, in the smallest of its eight orientations, so
// that mirror images and transpositions meet in one record. Stones are ordered column
// first (x * 15 + y); the smaller orientation is the one whose black stones come first in
// that order, then whose white stones do; ties keep the lower transform.
//
// Positions of a game line (every point at most once per colour) are compared as sets of
// bits, kept for all eight orientations at once while the writer walks the tree, so a
// record costs a few word comparisons whatever its number of stones. Anything else (a
// point played twice, stones off the board kept from a damaged file) is sorted as lists.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/point.h"
#include "core/position_keys.h"

namespace morvane {

struct DbStone {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  bool on_board() const { return Point::on_board(x, y); }
};

// A set of points as bits numbered by stone order. Two sorted lists of equal length
// compare like their sets: the list holding the smallest point that the other lacks is
// the smaller.
struct PointSet {
  std::array<std::uint64_t, 4> words{};
  void add(int order) { words[order >> 6] |= std::uint64_t{1} << (order & 63); }
  void remove(int order) { words[order >> 6] &= ~(std::uint64_t{1} << (order & 63)); }
  bool has(int order) const { return (words[order >> 6] >> (order & 63) & 1) != 0; }
  int count() const;
  friend bool operator==(const PointSet&, const PointSet&) = default;
};

// A position in its canonical orientation.
struct CanonicalSets {
  PointSet black;
  PointSet white;
  friend bool operator==(const CanonicalSets&, const CanonicalSets&) = default;
};

// Calls visit(stone) for each point of the set in stone order.
template <class Visit>
void for_each_stone(const PointSet& set, Visit&& visit) {
  for (std::size_t k = 0; k < set.words.size(); ++k) {
    for (std::uint64_t w = set.words[k]; w != 0; w &= w - 1) {
      const int order = static_cast<int>(64 * k) + std::countr_zero(w);
      visit(DbStone{static_cast<std::uint8_t>(order / kBoardSize), static_cast<std::uint8_t>(order % kBoardSize)});
    }
  }
}

// The stones of a line in all eight orientations, as moves are played and taken back.
class OrientedStones {
 public:
  // False when that colour already has a stone there: the stone is then only counted,
  // and take_back must be told so.
  bool place(bool black, DbStone stone);
  void take_back(bool black, DbStone stone, bool was_repeat);
  // Whether some colour holds a point twice; the sets then do not stand for the stones.
  bool has_repeats() const { return repeats_ != 0; }

  // The smallest orientation.
  Symmetry smallest() const;
  CanonicalSets in_orientation(Symmetry t) const { return {black_[t], white_[t]}; }

 private:
  std::array<PointSet, kSymmetryCount> black_{};
  std::array<PointSet, kSymmetryCount> white_{};
  int repeats_ = 0;
};

// Turns both lists into the smallest orientation, sorted, and returns that transform.
// Stones off the board cannot be turned: such lists are only sorted (transform 0).
Symmetry canonical_lists(std::vector<DbStone>& black, std::vector<DbStone>& white);

// The point after a transform; only for points on the board.
DbStone transformed(Symmetry t, DbStone stone);

}  // namespace morvane

#include "formats/db_canonical_form.h"

#include <algorithm>

namespace morvane {

namespace {

int stone_order(DbStone s) { return s.x * kBoardSize + s.y; }

const std::array<std::array<DbStone, kPointCount>, kSymmetryCount>& transformed_points() {
  static const auto table = [] {
    std::array<std::array<DbStone, kPointCount>, kSymmetryCount> t{};
    for (Symmetry s = 0; s < kSymmetryCount; ++s) {
      for (int p = 0; p < kPointCount; ++p) {
        const Coord c = transform(s, p % kBoardSize, p / kBoardSize);
        t[s][p] = DbStone{static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y)};
      }
    }
    return t;
  }();
  return table;
}

// The stone order of each point (x + 15 * y) after each transform.
const std::array<std::array<std::uint8_t, kPointCount>, kSymmetryCount>& order_after_transform() {
  static const auto table = [] {
    std::array<std::array<std::uint8_t, kPointCount>, kSymmetryCount> t{};
    for (Symmetry s = 0; s < kSymmetryCount; ++s) {
      for (int p = 0; p < kPointCount; ++p) {
        const Coord c = transform(s, p % kBoardSize, p / kBoardSize);
        t[s][p] = static_cast<std::uint8_t>(c.x * kBoardSize + c.y);
      }
    }
    return t;
  }();
  return table;
}

// -1, 0 or 1, by the smallest point that only one of the sets holds.
int compare_sets(const PointSet& a, const PointSet& b) {
  for (std::size_t k = 0; k < a.words.size(); ++k) {
    const std::uint64_t differ = a.words[k] ^ b.words[k];
    if (differ != 0) return (a.words[k] & (differ & (~differ + 1))) != 0 ? -1 : 1;
  }
  return 0;
}

// Game lines hold few stones: insertion sort up to 20, a general sort beyond.
void sort_stones(std::vector<DbStone>& stones) {
  const auto before = [](DbStone a, DbStone b) { return stone_order(a) < stone_order(b); };
  if (stones.size() > 20) {
    std::sort(stones.begin(), stones.end(), before);
    return;
  }
  for (std::size_t i = 1; i < stones.size(); ++i) {
    const DbStone s = stones[i];
    std::size_t j = i;
    for (; j > 0 && before(s, stones[j - 1]); --j) stones[j] = stones[j - 1];
    stones[j] = s;
  }
}

// -1, 0 or 1; a list that is a proper prefix of the other is smaller.
int compare_lists(const std::vector<DbStone>& a, const std::vector<DbStone>& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int oa = stone_order(a[i]);
    const int ob = stone_order(b[i]);
    if (oa != ob) return oa < ob ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void turn(const std::vector<DbStone>& from, Symmetry t, std::vector<DbStone>& to) {
  to.resize(from.size());
  for (std::size_t i = 0; i < from.size(); ++i) to[i] = transformed(t, from[i]);
  sort_stones(to);
}

}  // namespace

int PointSet::count() const {
  int n = 0;
  for (std::uint64_t w : words) n += std::popcount(w);
  return n;
}

DbStone transformed(Symmetry t, DbStone stone) { return transformed_points()[t][stone.x + kBoardSize * stone.y]; }

bool OrientedStones::place(bool black, DbStone stone) {
  auto& sets = black ? black_ : white_;
  const auto& order = order_after_transform();
  const int p = stone.x + kBoardSize * stone.y;
  if (sets[0].has(order[0][p])) {
    ++repeats_;
    return false;
  }
  for (Symmetry t = 0; t < kSymmetryCount; ++t) sets[t].add(order[t][p]);
  return true;
}

void OrientedStones::take_back(bool black, DbStone stone, bool was_repeat) {
  if (was_repeat) {
    --repeats_;
    return;
  }
  auto& sets = black ? black_ : white_;
  const auto& order = order_after_transform();
  const int p = stone.x + kBoardSize * stone.y;
  for (Symmetry t = 0; t < kSymmetryCount; ++t) sets[t].remove(order[t][p]);
}

Symmetry OrientedStones::smallest() const {
  Symmetry best = 0;
  for (Symmetry t = 1; t < kSymmetryCount; ++t) {
    const int by_black = compare_sets(black_[t], black_[best]);
    if (by_black < 0 || (by_black == 0 && compare_sets(white_[t], white_[best]) < 0)) best = t;
  }
  return best;
}

Symmetry canonical_lists(std::vector<DbStone>& black, std::vector<DbStone>& white) {
  const auto on_board = [](DbStone s) { return s.on_board(); };
  if (!std::all_of(black.begin(), black.end(), on_board) || !std::all_of(white.begin(), white.end(), on_board)) {
    sort_stones(black);
    sort_stones(white);
    return 0;
  }
  std::vector<DbStone> turned_black, turned_white, best_black, best_white;
  Symmetry best = 0;
  for (Symmetry t = 0; t < kSymmetryCount; ++t) {
    turn(black, t, turned_black);
    turn(white, t, turned_white);
    const int by_black = compare_lists(turned_black, best_black);
    if (t == 0 || by_black < 0 || (by_black == 0 && compare_lists(turned_white, best_white) < 0)) {
      best = t;
      best_black.swap(turned_black);
      best_white.swap(turned_white);
    }
  }
  black.swap(best_black);
  white.swap(best_white);
  return best;
}

}  // namespace morvane

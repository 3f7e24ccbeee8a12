#include "core/renju_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/board_line.h"
#include "core/position_keys.h"
#include "tests/core/board_notation.h"

namespace morvane {
namespace {

using namespace testing_notation;

constexpr auto kBlack = static_cast<std::uint8_t>(Color::Black);
constexpr auto kWhite = static_cast<std::uint8_t>(Color::White);
constexpr auto kEmpty = static_cast<std::uint8_t>(Color::Empty);

// [SECTION] Positions whose answers Renju players know

struct Expectation {
  const char* point;
  ForbiddenReason reason;
};

struct Case {
  const char* what;
  const char* black;
  const char* white;  // far-off stones only keep the line alternating
  std::vector<Expectation> expected;
};

TEST(ForbiddenPoints, KnownPositions) {
  using enum ForbiddenReason;
  const std::vector<Case> cases = {
      {"open threes on a row and a column", "g8 h8 j9 j10", "a1 o1 a15",
       {{"j8", DoubleThree}, {"i8", None}}},
      {"a split three against the edge never becomes a straight four", "l8 o8 m9 m10", "a1 a15 a14",
       {{"m8", None}}},
      {"the same shape one column from the edge does", "k8 n8 l9 l10", "a1 a15 a14", {{"l8", DoubleThree}}},
      {"white stones one point beyond both ends", "f8 g8 h9 h10", "d8 j8 a1 a15", {{"h8", None}}},
      {"white stones two points beyond the ends leave room", "f8 g8 h9 h10", "d8 k8 a1 a15",
       {{"h8", DoubleThree}}},
      {"a white stone touching the three", "f8 g8 h9 h10", "e8 a1 a15 o1", {{"h8", None}}},
      {"the only point that straightens a three is an overline", "f8 g8 h6 h7 h9 h10 h11 i9 i10",
       "a1 a2 a3 a4 o1 o2 o3 o4", {{"i8", None}, {"h8", Overline}}},
      {"once a stone is gone that point makes a five, which straightens no three", "f8 g8 h7 h9 h10 h11 i9 i10",
       "a1 a2 a3 a4 o1 o2 o3 o4", {{"i8", None}, {"h8", None}}},
      // Black 4,8 5,7 6,6 8,4 8,6 8,7 10,8 11,7 and White 12,10 (x,y from the top left):
      // 9,7 makes a three on the row and one on the diagonal whose only straightening
      // point, 7,5, also completes the five 4,8..8,4.
      {"a three whose only straightening point also makes a five is no three", "e7 f8 g9 i11 i9 i8 k7 l8",
       "m5 a1 a15 o1 o15 a3 o3 c15", {{"j8", None}, {"h10", None}}},
      {"... with its other end open it has a straightening point that makes no five", "e7 f8 g9 i11 i9 i8 k7 l8",
       "a1 a15 o1 o15 a3 o3 c15 c1", {{"j8", DoubleThree}}},
      {"... and without the five the blocked three is a three again", "g9 i11 i9 i8 k7 l8", "m5 a1 a15 o1 o15 a3",
       {{"j8", DoubleThree}}},
      {"a three that only one side can straighten", "e8 f8 g9 g10", "i8 a1 a15 o1", {{"g8", DoubleThree}}},
      {"... and that side is an overline point", "e8 f8 g9 g10 d6 d7 d9 d10 d11",
       "i8 a1 a2 a3 a4 o1 o2 o3 o4", {{"g8", None}, {"d8", Overline}}},
      {"the straightening point is a four with two threes", "f8 g8 h9 h10 g9 f10 i9 i10",
       "a1 a2 a3 a4 o1 o2 o3 o4", {{"i8", None}}},
      {"... and with one three it may be played", "f8 g8 h9 h10 g9 i9 i10", "a1 a2 a3 a4 o1 o2 o3",
       {{"i8", DoubleThree}}},
      {"threes on both diagonals", "g7 f6 i7 j6", "a1 a15 o1 o15", {{"h8", DoubleThree}}},
      {"two fours on one line, X.XXX.X", "d8 f8 h8 j8", "a1 a15 o1", {{"g8", DoubleFour}}},
      {"two fours on one line, XX.XX.XX", "c8 d8 f8 i8 j8", "a1 a15 o1 o15", {{"g8", DoubleFour}}},
      {"a straight four is one four: four and three", "e8 f8 g8 h9 h10", "a1 a15 o1 o15", {{"h8", None}}},
      {"fours on two lines", "e8 f8 g8 h9 h10 h11", "h12 a1 a15 o1 o15", {{"h8", DoubleFour}}},
      {"an overline next to a five", "c8 d8 e8 f8 h8", "a1 a15 o1 o15", {{"g8", Overline}, {"b8", None}}},
      {"a five made with an overline", "c8 d8 e8 f8 g6 g7 g9 g10 g11", "a1 a2 a3 a4 o1 o2 o3 o4",
       {{"g8", None}}},
      {"an overline made with a double four is named as an overline", "c8 d8 e8 f8 h8 g9 g10 g11",
       "g12 a1 a15 o1 o15 a3 o3", {{"g8", Overline}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoardPosition position = position_of(c.black, c.white);
    const std::vector<ForbiddenPoint> all = forbidden_points(position.cells());
    for (const Expectation& e : c.expected) {
      SCOPED_TRACE(e.point);
      const Point p = point_named(e.point);
      EXPECT_EQ(forbidden_reason(position.cells(), p), e.reason);
      const bool listed = std::find(all.begin(), all.end(), ForbiddenPoint{p, e.reason}) != all.end();
      EXPECT_EQ(listed, e.reason != None);
    }
  }
}

TEST(ForbiddenPoints, OnlyForBlackAndOnlyOnEmptyPoints) {
  // Black's j8 is a double three; after White's reply it is Black's turn again.
  BoardPosition position = position_of("g8 h8 j9 j10", "a1 o1 a15 o15");
  const std::vector<ForbiddenPoint> only_j8 = {{point_named("j8"), ForbiddenReason::DoubleThree}};
  EXPECT_EQ(forbidden_points(position), only_j8);
  EXPECT_EQ(forbidden_reason(position.cells(), point_named("h8")), ForbiddenReason::None);
  position.play(point_named("j8").x(), point_named("j8").y());
  EXPECT_TRUE(forbidden_points(position).empty());  // White to move
  EXPECT_EQ(last_move_forbidden_reason(position), ForbiddenReason::DoubleThree);
  position.play(0, 7);
  EXPECT_EQ(last_move_forbidden_reason(position), ForbiddenReason::None);  // White's stone
  EXPECT_EQ(last_move_forbidden_reason(BoardPosition{}), ForbiddenReason::None);
}

TEST(ForbiddenPoints, ReasonNames) {
  EXPECT_STREQ(forbidden_reason_name(ForbiddenReason::Overline), "overline");
  EXPECT_STREQ(forbidden_reason_name(ForbiddenReason::DoubleFour), "double-four");
  EXPECT_STREQ(forbidden_reason_name(ForbiddenReason::DoubleThree), "double-three");
  EXPECT_STREQ(forbidden_reason_name(ForbiddenReason::None), "");
}

// [SECTION] A slow reference, straight from the definitions

// Every line is walked whole, one direction at a time; shapes are sets of stones.
class Reference {
 public:
  explicit Reference(const BoardCells& cells) : cells_(cells) {}

  ForbiddenReason reason(Point p) {
    if (cells_[p.index] != kEmpty) return ForbiddenReason::None;
    cells_[p.index] = kBlack;
    bool five = false;
    bool overline = false;
    int fours = 0;
    for (const Coord d : kLineDirections) {
      const std::size_t length = row_through(p, d).size();
      five |= length == 5;
      overline |= length > 5;
      fours += fours_through(p, d);
    }
    int threes = 0;
    if (!five && !overline && fours < 2) {
      for (const Coord d : kLineDirections) threes += has_three(p, d);
    }
    cells_[p.index] = kEmpty;
    if (five) return ForbiddenReason::None;
    if (overline) return ForbiddenReason::Overline;
    if (fours >= 2) return ForbiddenReason::DoubleFour;
    if (threes >= 2) return ForbiddenReason::DoubleThree;
    return ForbiddenReason::None;
  }

  int false_threes = 0;  // threes whose every straightening point was forbidden or a five

 private:
  bool is(std::optional<Point> p, std::uint8_t colour) const { return p && cells_[p->index] == colour; }

  // The black stones in an unbroken row with the black stone p, sorted.
  std::set<int> row_through(Point p, Coord d) const {
    std::set<int> row{p.index};
    for (int k = 1; is(point_along(p, d, k), kBlack); ++k) row.insert(point_along(p, d, k)->index);
    for (int k = -1; is(point_along(p, d, k), kBlack); --k) row.insert(point_along(p, d, k)->index);
    return row;
  }

  // A four: four stones that one more stone turns into exactly five. Counted as the sets
  // of four stones with p among them.
  int fours_through(Point p, Coord d) {
    std::set<std::set<int>> fours;
    for (int k = -14; k <= 14; ++k) {
      const std::optional<Point> q = point_along(p, d, k);
      if (!is(q, kEmpty)) continue;
      cells_[q->index] = kBlack;
      std::set<int> five = row_through(*q, d);
      cells_[q->index] = kEmpty;
      if (five.size() != 5 || !five.contains(p.index)) continue;
      five.erase(q->index);
      fours.insert(five);
    }
    return static_cast<int>(fours.size());
  }

  // The points just beyond both ends of the row through p.
  std::array<std::optional<Point>, 2> ends_of_row(Point p, Coord d) const {
    int ahead = 1;
    while (is(point_along(p, d, ahead), kBlack)) ++ahead;
    int behind = -1;
    while (is(point_along(p, d, behind), kBlack)) --behind;
    return {point_along(p, d, behind), point_along(p, d, ahead)};
  }

  // A straight four: four stones in a row with p, both of whose ends make exactly five.
  bool straight_four_through(Point p, Point added, Coord d) {
    const std::set<int> row = row_through(p, d);
    if (row.size() != 4 || !row.contains(added.index)) return false;
    for (const std::optional<Point> end : ends_of_row(p, d)) {
      if (!is(end, kEmpty)) return false;
      cells_[end->index] = kBlack;
      const std::size_t length = row_through(*end, d).size();
      cells_[end->index] = kEmpty;
      if (length != 5) return false;
    }
    return true;
  }

  bool makes_five(Point q) {
    cells_[q.index] = kBlack;
    bool five = false;
    for (const Coord d : kLineDirections) five |= row_through(q, d).size() == 5;
    cells_[q.index] = kEmpty;
    return five;
  }

  // A three: three stones that one more stone turns into a straight four, that stone being
  // one Black may play and one that makes no five at the same time.
  bool has_three(Point p, Coord d) {
    bool shaped = false;
    for (int k = -14; k <= 14; ++k) {
      const std::optional<Point> q = point_along(p, d, k);
      if (!is(q, kEmpty)) continue;
      cells_[q->index] = kBlack;
      const bool straight = straight_four_through(p, *q, d);
      cells_[q->index] = kEmpty;
      if (!straight) continue;
      shaped = true;
      if (!makes_five(*q) && reason(*q) == ForbiddenReason::None) return true;
    }
    false_threes += shaped;
    return false;
  }

  BoardCells cells_;
};

// Stones scattered over a square of the board, sometimes against an edge or in a corner,
// at a density that makes every shape common.
BoardCells random_cells(std::mt19937_64& rng) {
  BoardCells cells;
  cells.fill(kEmpty);
  const int size = 5 + static_cast<int>(rng() % 11);
  const int x0 = static_cast<int>(rng() % (kBoardSize - size + 1));
  const int y0 = static_cast<int>(rng() % (kBoardSize - size + 1));
  const int area = size * size;
  const int black = 3 + static_cast<int>(rng() % (area * 45 / 100));
  const int white = static_cast<int>(rng() % (black / 2 + 2));
  for (int i = 0; i < black + white; ++i) {
    const int x = x0 + static_cast<int>(rng() % size);
    const int y = y0 + static_cast<int>(rng() % size);
    cells[Point::at(x, y).index] = i < black ? kBlack : kWhite;
  }
  return cells;
}

TEST(ForbiddenPoints, AgreeWithTheReferenceOnRandomPositions) {
  std::mt19937_64 rng(20261215);
  std::array<int, 4> found{};
  int false_threes = 0;
  for (int n = 0; n < 1000; ++n) {
    const BoardCells cells = random_cells(rng);
    Reference reference(cells);
    std::vector<ForbiddenPoint> expected;
    for (int i = 0; i < kPointCount; ++i) {
      const Point p{static_cast<std::uint8_t>(i)};
      const ForbiddenReason r = reference.reason(p);
      if (r != ForbiddenReason::None) expected.push_back({p, r});
      ++found[static_cast<int>(r)];
    }
    false_threes += reference.false_threes;
    const std::vector<ForbiddenPoint> got = forbidden_points(cells);
    if (got != expected) {
      std::ostringstream board;
      for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) board << ".XO"[(cells[Point::at(x, y).index] + 1) % 3];
        board << '\n';
      }
      auto list = [&](const char* whose, const std::vector<ForbiddenPoint>& points) {
        for (const ForbiddenPoint& f : points) {
          board << whose << ' ' << name_of(f.point) << ' ' << forbidden_reason_name(f.reason) << '\n';
        }
      };
      list("expected", expected);
      list("got", got);
      FAIL() << "position " << n << "\n" << board.str();
    }
  }
  // The positions must exercise every rule, the recursive one included.
  EXPECT_GT(found[static_cast<int>(ForbiddenReason::Overline)], 200);
  EXPECT_GT(found[static_cast<int>(ForbiddenReason::DoubleFour)], 500);
  EXPECT_GT(found[static_cast<int>(ForbiddenReason::DoubleThree)], 500);
  EXPECT_GT(false_threes, 1000);
}

TEST(ForbiddenPoints, FollowTheBoardSymmetries) {
  std::mt19937_64 rng(7);
  for (int n = 0; n < 200; ++n) {
    const BoardCells cells = random_cells(rng);
    const std::vector<ForbiddenPoint> original = forbidden_points(cells);
    for (Symmetry t = 1; t < kSymmetryCount; ++t) {
      BoardCells image;
      for (int i = 0; i < kPointCount; ++i) {
        const Coord c = transform(t, i % kBoardSize, i / kBoardSize);
        image[Point::at(c.x, c.y).index] = cells[i];
      }
      std::vector<ForbiddenPoint> expected;
      for (const ForbiddenPoint& f : original) {
        const Coord c = transform(t, f.point.x(), f.point.y());
        expected.push_back({Point::at(c.x, c.y), f.reason});
      }
      std::sort(expected.begin(), expected.end(),
                [](const ForbiddenPoint& a, const ForbiddenPoint& b) { return a.point.index < b.point.index; });
      ASSERT_EQ(forbidden_points(image), expected) << "position " << n << " symmetry " << int{t};
    }
  }
}

// [SECTION] Fives

TEST(Winner, FirstFiveDecides) {
  struct WinCase {
    const char* what;
    const char* black;
    const char* white;
    Color winner;  // Empty: no winner
    const char* stones;
  };
  const WinCase cases[] = {
      {"black five", "d8 e8 f8 g8 h8", "a1 a3 a5 a7", Color::Black, "d8 e8 f8 g8 h8"},
      {"black six is no win", "c8 d8 e8 f8 h8 g8", "a1 a3 a5 a7 a9 a11", Color::Empty, ""},
      {"white six wins", "a1 a3 a5 a7 a9 a11", "c8 d8 e8 f8 h8 g8", Color::White, "c8 d8 e8 f8 g8 h8"},
      {"white's earlier five", "c10 d10 e10 f10 o15 g10", "c3 d3 e3 f3 g3", Color::White, "c3 d3 e3 f3 g3"},
      {"two fives crossing at the last stone", "d8 e8 f8 g8 h4 h5 h6 h7 h8", "a1 a3 a5 a7 a9 a11 a13 a15",
       Color::Black, "h4 h5 h6 h7 d8 e8 f8 g8 h8"},
      {"a five and an overline made together", "d8 e8 f8 g8 h6 h7 h9 h10 h11 h8",
       "a1 a3 a5 a7 a9 a11 a13 a15 o1 o3", Color::Black, "d8 e8 f8 g8 h8"},
      {"a diagonal five", "b2 c3 d4 e5 f6", "o1 o3 o5 o7", Color::Black, "f6 e5 d4 c3 b2"},
      {"four is not five", "d8 e8 f8 g8", "a1 a3 a5 a7", Color::Empty, ""},
  };
  for (const WinCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Win> win = find_winner(position_of(c.black, c.white));
    if (c.winner == Color::Empty) {
      EXPECT_FALSE(win.has_value());
      continue;
    }
    ASSERT_TRUE(win.has_value());
    EXPECT_EQ(win->winner, c.winner);
    std::vector<Point> stones = points_named(c.stones);
    std::sort(stones.begin(), stones.end(), [](Point a, Point b) { return a.index < b.index; });
    EXPECT_EQ(win->stones, stones);
  }
  EXPECT_FALSE(find_winner(BoardPosition{}).has_value());
}

}  // namespace
}  // namespace morvane

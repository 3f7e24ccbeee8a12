// Walking lines on the board: steps stop at every edge, and runs reach exactly as far as
// their stones.
#include "core/board_line.h"

#include <gtest/gtest.h>

#include <optional>

namespace morvane {
namespace {

constexpr std::uint8_t kBlack = static_cast<std::uint8_t>(Color::Black);
constexpr std::uint8_t kWhite = static_cast<std::uint8_t>(Color::White);
constexpr std::uint8_t kEmpty = static_cast<std::uint8_t>(Color::Empty);

using Cells = std::array<std::uint8_t, kPointCount>;

TEST(BoardLine, StepsAlongEachDirectionUntilTheEdge) {
  struct Case {
    const char* name;
    Coord from;
    Coord direction;
    int k;
    std::optional<Coord> reached;
  };
  const Case cases[] = {
      {"across", {7, 7}, {1, 0}, 3, Coord{10, 7}},
      {"across, backwards", {7, 7}, {1, 0}, -7, Coord{0, 7}},
      {"across, off the right edge", {14, 7}, {1, 0}, 1, std::nullopt},
      {"down", {7, 7}, {0, 1}, 7, Coord{7, 14}},
      {"down, off the bottom", {7, 14}, {0, 1}, 1, std::nullopt},
      {"up, off the top", {7, 0}, {0, 1}, -1, std::nullopt},
      {"diagonal", {2, 3}, {1, 1}, -2, Coord{0, 1}},
      {"diagonal, off the left edge only", {0, 5}, {1, 1}, -1, std::nullopt},
      {"anti-diagonal", {7, 7}, {1, -1}, 2, Coord{9, 5}},
      {"anti-diagonal, off a corner", {14, 0}, {1, -1}, 1, std::nullopt},
      {"anti-diagonal, backwards to a corner", {13, 1}, {1, -1}, -13, Coord{0, 14}},
      {"anti-diagonal, past the corner", {13, 1}, {1, -1}, -14, std::nullopt},
      {"no step", {4, 9}, {1, -1}, 0, Coord{4, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Point> p = point_along(Point::at(c.from.x, c.from.y), c.direction, c.k);
    ASSERT_EQ(p.has_value(), c.reached.has_value());
    if (p) {
      EXPECT_EQ((Coord{p->x(), p->y()}), *c.reached);
    }
  }
}

TEST(BoardLine, RowsReachTheirLastStoneOfTheSameColour) {
  Cells cells;
  cells.fill(kEmpty);
  // Black from a8 to e8 against the left edge, then a white stone; black diagonally from the
  // bottom left corner.
  for (int x = 0; x <= 4; ++x) cells[Point::at(x, 7).index] = kBlack;
  cells[Point::at(5, 7).index] = kWhite;
  for (int k = 0; k < 3; ++k) cells[Point::at(k, 14 - k).index] = kBlack;

  const LineRun across = row_through(cells, Point::at(2, 7), {1, 0});
  EXPECT_EQ(across.first, -2);
  EXPECT_EQ(across.last, 2);
  EXPECT_EQ(across.length(), 5);
  EXPECT_EQ(row_through(cells, Point::at(2, 7), {0, 1}).length(), 1);
  EXPECT_EQ(row_through(cells, Point::at(5, 7), {1, 0}).length(), 1);  // white on its own
  const LineRun diagonal = row_through(cells, Point::at(1, 13), {1, -1});
  EXPECT_EQ(diagonal.first, -1);
  EXPECT_EQ(diagonal.last, 1);
  // Empty points make runs too.
  EXPECT_EQ(row_through(cells, Point::at(14, 0), {1, -1}).length(), 12);
}

TEST(BoardLine, RunsOfAnyPredicate) {
  const bool in[] = {false, true, true, true, false, true};
  const LineRun run = run_through(2, [&](int k) { return in[k]; });
  EXPECT_EQ(run.first, 1);
  EXPECT_EQ(run.last, 3);
}

}  // namespace
}  // namespace morvane

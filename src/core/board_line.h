// Lines on the board: the points met from a point stepping one way or the other in one of
// the four directions a row of stones can run in. The rules walk them to find fives,
// fours and threes; everything that walks a line does it through here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/point.h"

namespace morvane {

// Across, down and the two diagonals. Each line runs both ways from a point, so these four
// are all there are.
inline constexpr std::array<Coord, 4> kLineDirections = {{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};

// The point k steps from p along d (k may be negative); none off the board.
constexpr std::optional<Point> point_along(Point p, Coord d, int k) {
  const int x = p.x() + k * d.x;
  const int y = p.y() + k * d.y;
  if (!Point::on_board(x, y)) return std::nullopt;
  return Point::at(x, y);
}

// An unbroken run of points on a line, as offsets from where the line was taken.
struct LineRun {
  int first = 0;
  int last = 0;
  constexpr int length() const { return last - first + 1; }
};

// The run through offset k: it goes on each way while in_run(offset) holds, which must
// become false within the line (at the edge of the board, say).
template <class InRun>
constexpr LineRun run_through(int k, InRun&& in_run) {
  LineRun run{k, k};
  while (in_run(run.first - 1)) --run.first;
  while (in_run(run.last + 1)) ++run.last;
  return run;
}

// The stones of p's colour in an unbroken row with p along d. `cells` holds a Color value
// on every point, as BoardPosition::cells() does.
constexpr LineRun row_through(const std::array<std::uint8_t, kPointCount>& cells, Point p, Coord d) {
  const std::uint8_t colour = cells[p.index];
  const int x = p.x();
  const int y = p.y();
  return run_through(0, [&](int k) {
    const int qx = x + k * d.x;
    const int qy = y + k * d.y;
    return Point::on_board(qx, qy) && cells[Point::at(qx, qy).index] == colour;
  });
}

}  // namespace morvane

// Renju's rules on any position: no stone pattern may crash the forbidden-point search or
// send its recursion on for ever (run with -timeout), and what it finds must not depend on
// how the board is turned.
//
// Input: a byte that picks a board symmetry, then pairs of bytes, each a point (mod 225)
// and a colour (its low bit) of a stone laid on the board. The same points, in order, are
// also played as a line, for the winner, the opening and the last move's verdict.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/board_position.h"
#include "core/openings.h"
#include "core/position_keys.h"
#include "core/renju_rules.h"

namespace {

using namespace morvane;

void require(bool condition) {
  if (!condition) std::abort();
}

Point image(Symmetry t, Point p) {
  const Coord c = transform(t, p.x(), p.y());
  return Point::at(c.x, c.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto t = static_cast<Symmetry>(data[0] % kSymmetryCount);
  BoardCells cells;
  cells.fill(static_cast<std::uint8_t>(Color::Empty));
  BoardPosition line;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const Point p{static_cast<std::uint8_t>(data[i] % kPointCount)};
    cells[p.index] = data[i + 1] & 1;
    line.play(p.x(), p.y());
  }

  const std::vector<ForbiddenPoint> forbidden = forbidden_points(cells);
  for (std::size_t k = 0; k < forbidden.size(); ++k) {
    require(cells[forbidden[k].point.index] == static_cast<std::uint8_t>(Color::Empty));
    require(forbidden[k].reason != ForbiddenReason::None);
    require(k == 0 || forbidden[k - 1].point.index < forbidden[k].point.index);
  }

  BoardCells turned;
  for (int i = 0; i < kPointCount; ++i) turned[image(t, Point{static_cast<std::uint8_t>(i)}).index] = cells[i];
  for (const ForbiddenPoint& f : forbidden) require(forbidden_reason(turned, image(t, f.point)) == f.reason);
  require(forbidden_points(turned).size() == forbidden.size());

  if (const std::optional<Win> win = find_winner(line)) {
    require(win->stones.size() >= 5);
    for (const Point p : win->stones) require(line.cell(p) == win->winner);
  }
  (void)find_opening(line.moves());
  (void)last_move_forbidden_reason(line);
  (void)forbidden_points(line);
  return 0;
}

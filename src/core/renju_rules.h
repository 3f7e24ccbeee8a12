// Renju's rules on a position: the empty points Black may not play, and the five that ends
// the game.
//
// Black is restricted, White is not. Terms as Renju players use them, for Black:
//   - five: exactly five black stones in a row (six or more is an overline, which is no five);
//   - four: four stones in a row that one more stone turns into a five; a line can hold two
//     fours made by the same move (X.XXX.X, XX.XX.XX), while a straight four (.XXXX.), two
//     ways of finishing the same four stones, is one four;
//   - three: three stones that one more stone turns into a straight four, where that stone
//     must itself be a move Black may play in the position after the move, and must not
//     make a five at the same time on another line (a four made together with a five is no
//     straight four). So a three can be false because an edge, a white stone, a forbidden
//     point or a five stands in the way. A line holds at most one three.
// A Black move that makes a five is never forbidden. Otherwise it is forbidden when it makes
// an overline, two or more fours, or threes on two or more lines. The definition of a three
// refers back to forbidden points, so a check can need further checks in positions with one
// stone more each time; they are followed as deep as the position needs, never cut off.
//
// White wins with five or more in a row, Black with exactly five.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/board_position.h"
#include "core/point.h"

namespace morvane {

// A stone of any colour on every point, as BoardPosition::cells() holds them (Color values).
using BoardCells = std::array<std::uint8_t, kPointCount>;

// Listed in the order that names a point forbidden for several reasons.
enum class ForbiddenReason : std::uint8_t { None = 0, Overline = 1, DoubleFour = 2, DoubleThree = 3 };

struct ForbiddenPoint {
  Point point;
  ForbiddenReason reason = ForbiddenReason::None;
  friend bool operator==(const ForbiddenPoint&, const ForbiddenPoint&) = default;
};

// "overline", "double-four", "double-three"; the empty text for None.
const char* forbidden_reason_name(ForbiddenReason reason);

// Forbidden points of Black, whoever is to move in `cells`.
// - forbidden_reason: why Black may not play on `p`; None for a point Black may play and
//   for an occupied point.
// - forbidden_points: every forbidden empty point with its reason, row by row from the
//   top, left to right within a row (increasing point index).
ForbiddenReason forbidden_reason(const BoardCells& cells, Point p);
std::vector<ForbiddenPoint> forbidden_points(const BoardCells& cells);

// The same for a position: nothing while White is to move.
// - last_move_forbidden_reason: whether the last stone was a Black move onto a forbidden
//   point of the position before it (records keep such moves; they lose the game).
std::vector<ForbiddenPoint> forbidden_points(const BoardPosition& position);
ForbiddenReason last_move_forbidden_reason(const BoardPosition& position);

struct Win {
  Color winner = Color::Empty;
  std::vector<Point> stones;  // every stone of the winning lines, increasing point index
};

// The first move of the line that made a five of its colour decides the game: its colour
// wins, and the stones are those of the five (or White's longer line, or two lines crossed
// by that move). Moves after it change nothing. No winner: nullopt.
std::optional<Win> find_winner(const BoardPosition& position);

}  // namespace morvane

// [SECTION] The board with a frame
// [SECTION] One line through a move
// [SECTION] Forbidden points
// [SECTION] Fives
#include "core/renju_rules.h"

#include <algorithm>

#include "core/board_line.h"

namespace morvane {
namespace {

// [SECTION] The board with a frame
//
// Every shape of a move is decided by the five cells on either side of it in each of the
// four directions. A frame of five edge cells around the board lets every such read go
// straight to memory, and an edge cell stops a row just as a white stone does.

constexpr int kReach = 5;
constexpr int kStride = kBoardSize + 2 * kReach;
constexpr int kFramedCount = kStride * kStride;
constexpr int kLineLength = 2 * kReach + 1;

// The framed index of one step along each of the board's line directions.
constexpr int framed_step(Coord d) { return d.y * kStride + d.x; }
constexpr std::array<int, 4> kSteps = {framed_step(kLineDirections[0]), framed_step(kLineDirections[1]),
                                       framed_step(kLineDirections[2]), framed_step(kLineDirections[3])};

enum : std::uint8_t {
  kBlack = static_cast<std::uint8_t>(Color::Black),
  kWhite = static_cast<std::uint8_t>(Color::White),
  kEmpty = static_cast<std::uint8_t>(Color::Empty),
  kEdge = 3,
};

constexpr int framed(int x, int y) { return (y + kReach) * kStride + x + kReach; }
constexpr int framed(Point p) { return framed(p.x(), p.y()); }

// [SECTION] One line through a move
//
// The cells at offsets -5..5 from a move along one direction, the move itself black.
// Cells beyond the window are never needed: a row that reaches the window's end through
// the move is already six long.
class Line {
 public:
  explicit Line(const std::uint8_t* centre, int step) {
    for (int k = -kReach; k <= kReach; ++k) cells_[k + kReach] = centre[k * step];
    cells_[kReach] = kBlack;
  }
  bool black(int k) const { return k >= -kReach && k <= kReach && cells_[k + kReach] == kBlack; }
  bool empty(int k) const { return k >= -kReach && k <= kReach && cells_[k + kReach] == kEmpty; }
  void set(int k, std::uint8_t c) { cells_[k + kReach] = c; }
  int black_count() const {
    int n = 0;
    for (const std::uint8_t c : cells_) n += c == kBlack;
    return n;
  }

  // The black row through offset k (which must be black).
  LineRun row_through(int k) const {
    return run_through(k, [this](int j) { return black(j); });
  }

 private:
  std::array<std::uint8_t, kLineLength> cells_{};
};

struct LineShape {
  int row = 1;    // black stones in a row through the move
  int fours = 0;  // fours through the move, two for X.XXX.X
  // Bit k + 3 set: a black stone at offset k (-3..3) makes a straight four with the move.
  std::uint8_t straight_four_moves = 0;
};

LineShape shape_of(Line line) {
  LineShape shape;
  shape.row = line.row_through(0).length();
  if (shape.row >= 5) return shape;  // a five or an overline decides the move on its own

  // Each empty point that finishes a five with the move is a four; the two ends of a
  // straight four finish the same four stones, five points apart.
  int first_finish = 0;
  for (int c = -4; c <= 4; ++c) {
    if (c == 0 || !line.empty(c)) continue;
    line.set(c, kBlack);
    const LineRun row = line.row_through(c);
    line.set(c, kEmpty);
    if (row.first > 0 || row.last < 0 || row.length() != 5) continue;
    if (shape.fours == 1 && c - first_finish == 5) continue;
    if (shape.fours == 0) first_finish = c;
    ++shape.fours;
  }
  // A line with a four through the move has no three through it as well (no room for
  // the straight four's open ends), so threes are only looked for without one.
  if (shape.fours > 0) return shape;

  for (int e = -3; e <= 3; ++e) {
    if (e == 0 || !line.empty(e)) continue;
    line.set(e, kBlack);
    const LineRun row = line.row_through(0);
    line.set(e, kEmpty);
    const bool straight = row.length() == 4 && row.first <= e && e <= row.last && line.empty(row.first - 1) &&
                          line.empty(row.last + 1) && !line.black(row.first - 2) && !line.black(row.last + 2);
    if (straight) shape.straight_four_moves |= static_cast<std::uint8_t>(1u << (e + 3));
  }
  return shape;
}

// [SECTION] Forbidden points

class RulesBoard {
 public:
  explicit RulesBoard(const BoardCells& cells) {
    cells_.fill(kEdge);
    for (int p = 0; p < kPointCount; ++p) cells_[framed(p % kBoardSize, p / kBoardSize)] = cells[p];
  }

  // `at` is a framed index of an empty cell. Black stones may be added and taken away
  // during the call; the board is as it was when it returns.
  ForbiddenReason reason(int at) { return outcome(at).forbidden; }

 private:
  // What a black stone on an empty cell does. A five is never forbidden, but a stone that
  // makes one cannot straighten a three: a four made together with a five is no straight
  // four.
  struct Outcome {
    bool five = false;
    ForbiddenReason forbidden = ForbiddenReason::None;
  };

  Outcome outcome(int at) {
    if (!may_have_shapes(at)) return {};
    cells_[at] = kBlack;
    const Outcome o = outcome_with_stone(at);
    cells_[at] = kEmpty;
    return o;
  }

  // Most empty points have too few black stones near them for a forbidden shape: a five,
  // an overline or two fours on one line need four other stones in a line, anything else
  // two lines with two others each.
  bool may_have_shapes(int at) const {
    int busy_lines = 0;
    for (const int step : kSteps) {
      const int others = Line(&cells_[at], step).black_count() - 1;
      if (others >= 4) return true;
      busy_lines += others >= 2;
    }
    return busy_lines >= 2;
  }

  // The move is on the board at `at`.
  Outcome outcome_with_stone(int at) {
    std::array<LineShape, 4> shapes;
    bool overline = false;
    int fours = 0;
    int three_lines = 0;
    for (std::size_t d = 0; d < kSteps.size(); ++d) {
      shapes[d] = shape_of(Line(&cells_[at], kSteps[d]));
      if (shapes[d].row == 5) return {.five = true};
      overline |= shapes[d].row > 5;
      fours += shapes[d].fours;
      three_lines += shapes[d].straight_four_moves != 0;
    }
    if (overline) return {.forbidden = ForbiddenReason::Overline};
    if (fours >= 2) return {.forbidden = ForbiddenReason::DoubleFour};
    if (three_lines < 2) return {};

    // A three is real when one of the stones that make it a straight four may be played
    // and does not make a five on another line at the same time.
    int real = 0;
    for (std::size_t d = 0; d < kSteps.size(); ++d) {
      if (shapes[d].straight_four_moves == 0) continue;
      --three_lines;
      for (int e = -3; e <= 3; ++e) {
        if ((shapes[d].straight_four_moves >> (e + 3) & 1) == 0) continue;
        const Outcome straightened = outcome(at + e * kSteps[d]);
        if (!straightened.five && straightened.forbidden == ForbiddenReason::None) {
          ++real;
          break;
        }
      }
      if (real >= 2) return {.forbidden = ForbiddenReason::DoubleThree};
      if (real + three_lines < 2) return {};
    }
    return {};
  }

  std::array<std::uint8_t, kFramedCount> cells_{};
};

// [SECTION] Fives

// The stones of the lines through `p` that win for the stone's colour.
std::vector<Point> winning_lines_through(const BoardCells& cells, Point p) {
  const bool black = cells[p.index] == kBlack;
  std::vector<Point> stones;
  // Unrolled, the steps of each direction are constants: this runs for every move of the
  // line, every frame the board is drawn.
#pragma GCC unroll 4
  for (const Coord d : kLineDirections) {
    const LineRun row = row_through(cells, p, d);
    const bool wins = black ? row.length() == 5 : row.length() >= 5;
    if (!wins) continue;
    for (int k = row.first; k <= row.last; ++k) stones.push_back(*point_along(p, d, k));
  }
  return stones;
}

}  // namespace

const char* forbidden_reason_name(ForbiddenReason reason) {
  switch (reason) {
    case ForbiddenReason::Overline: return "overline";
    case ForbiddenReason::DoubleFour: return "double-four";
    case ForbiddenReason::DoubleThree: return "double-three";
    case ForbiddenReason::None: break;
  }
  return "";
}

ForbiddenReason forbidden_reason(const BoardCells& cells, Point p) {
  if (p.index >= kPointCount || cells[p.index] != kEmpty) return ForbiddenReason::None;
  RulesBoard board(cells);
  return board.reason(framed(p));
}

std::vector<ForbiddenPoint> forbidden_points(const BoardCells& cells) {
  std::vector<ForbiddenPoint> points;
  RulesBoard board(cells);
  for (int i = 0; i < kPointCount; ++i) {
    if (cells[i] != kEmpty) continue;
    const Point p{static_cast<std::uint8_t>(i)};
    const ForbiddenReason r = board.reason(framed(p));
    if (r != ForbiddenReason::None) points.push_back({p, r});
  }
  return points;
}

std::vector<ForbiddenPoint> forbidden_points(const BoardPosition& position) {
  if (position.side_to_move() != Color::Black) return {};
  return forbidden_points(position.cells());
}

ForbiddenReason last_move_forbidden_reason(const BoardPosition& position) {
  const std::vector<Point>& moves = position.moves();
  if (moves.empty() || moves.size() % 2 == 0) return ForbiddenReason::None;
  BoardCells before = position.cells();
  before[moves.back().index] = kEmpty;
  return forbidden_reason(before, moves.back());
}

std::optional<Win> find_winner(const BoardPosition& position) {
  BoardCells cells;
  cells.fill(kEmpty);
  const std::vector<Point>& moves = position.moves();
  for (std::size_t i = 0; i < moves.size(); ++i) {
    cells[moves[i].index] = static_cast<std::uint8_t>(i % 2);
    std::vector<Point> stones = winning_lines_through(cells, moves[i]);
    if (stones.empty()) continue;
    std::sort(stones.begin(), stones.end(), [](Point a, Point b) { return a.index < b.index; });
    stones.erase(std::unique(stones.begin(), stones.end()), stones.end());
    return Win{static_cast<Color>(i % 2), std::move(stones)};
  }
  return std::nullopt;
}

}  // namespace morvane

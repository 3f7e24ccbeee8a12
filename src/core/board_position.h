// The position on screen: stones, the order they were played in, the moves taken back
// that can be replayed, and the side to move. Passes are never stored here.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/point.h"

namespace morvane {

class BoardPosition {
 public:
  BoardPosition() { reset(); }

  void reset();
  // Ignored off the board or on an occupied cell (the redo list is then kept too).
  void play(int x, int y);
  void take_back();
  void replay();

  const std::vector<Point>& moves() const { return moves_; }
  const std::vector<Point>& redo() const { return redo_; }
  Color side_to_move() const { return static_cast<Color>(moves_.size() & 1); }
  Color cell(Point p) const { return static_cast<Color>(cells_[p.index]); }
  Color cell(int x, int y) const { return cell(Point::at(x, y)); }
  bool is_empty(int x, int y) const { return cell(x, y) == Color::Empty; }
  const std::array<std::uint8_t, kPointCount>& cells() const { return cells_; }

 private:
  std::vector<Point> moves_;
  std::vector<Point> redo_;
  std::array<std::uint8_t, kPointCount> cells_{};
};

}  // namespace morvane

#include "core/board_position.h"

namespace morvane {

void BoardPosition::reset() {
  moves_.clear();
  redo_.clear();
  cells_.fill(static_cast<std::uint8_t>(Color::Empty));
}

void BoardPosition::play(int x, int y) {
  if (!Point::on_board(x, y)) return;
  const Point p = Point::at(x, y);
  if (cell(p) != Color::Empty) return;
  cells_[p.index] = static_cast<std::uint8_t>(side_to_move());
  moves_.push_back(p);
  redo_.clear();
}

void BoardPosition::take_back() {
  if (moves_.empty()) return;
  const Point p = moves_.back();
  moves_.pop_back();
  cells_[p.index] = static_cast<std::uint8_t>(Color::Empty);
  redo_.push_back(p);
}

void BoardPosition::replay() {
  if (redo_.empty()) return;
  const Point p = redo_.back();
  redo_.pop_back();
  cells_[p.index] = static_cast<std::uint8_t>(side_to_move());
  moves_.push_back(p);
}

}  // namespace morvane

// Points of the 15x15 board and the 16-bit move code that nodes and files carry.
#pragma once

#include <cstdint>

namespace morvane {

inline constexpr int kBoardSize = 15;
inline constexpr int kPointCount = kBoardSize * kBoardSize;

enum class Color : std::uint8_t { Black = 0, White = 1, Empty = 2 };

// A board point x + 15*y, with x the column from the left and y the row from the top.
struct Point {
  std::uint8_t index = 0;

  static constexpr Point at(int x, int y) { return Point{static_cast<std::uint8_t>(x + kBoardSize * y)}; }
  static constexpr bool on_board(int x, int y) { return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize; }
  constexpr int x() const { return index % kBoardSize; }
  constexpr int y() const { return index / kBoardSize; }
  friend constexpr bool operator==(Point, Point) = default;
};

// A point or an offset by column and row; may lie off the board.
struct Coord {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Coord, Coord) = default;
};

// The move a node carries: x in the low byte, y in the high byte. A byte with bit 7 set
// means no move; 0xFFFF is the root and a pass, 0xFEFE a deleted node.
struct Move {
  std::uint16_t bits = 0xFFFF;

  static constexpr Move none() { return Move{0xFFFF}; }
  static constexpr Move deleted() { return Move{0xFEFE}; }
  static constexpr Move at(int x, int y) {
    return Move{static_cast<std::uint16_t>((x & 0xFF) | ((y & 0xFF) << 8))};
  }
  constexpr std::uint8_t x() const { return static_cast<std::uint8_t>(bits & 0xFF); }
  constexpr std::uint8_t y() const { return static_cast<std::uint8_t>(bits >> 8); }
  constexpr bool has_move() const { return ((x() | y()) & 0x80) == 0; }
  // Walks and writers skip tombstones (and nodes outside a saved branch) by the low byte.
  constexpr bool is_deleted() const { return x() == 0xFE; }
  constexpr bool on_board() const { return x() < kBoardSize && y() < kBoardSize; }
  friend constexpr bool operator==(Move, Move) = default;
};

}  // namespace morvane

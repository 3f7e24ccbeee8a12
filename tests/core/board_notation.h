// Points named as Renju players write them: the column letter a..o from the left and the
// row number 1..15 from the bottom ("h8" is the centre).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_position.h"
#include "core/point.h"

namespace morvane::testing_notation {

inline Point point_named(std::string_view name) {
  const int x = name.at(0) - 'a';
  const int row = std::stoi(std::string(name.substr(1)));
  EXPECT_TRUE(Point::on_board(x, kBoardSize - row)) << name;
  return Point::at(x, kBoardSize - row);
}

inline std::vector<Point> points_named(std::string_view text) {
  std::vector<Point> points;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) points.push_back(point_named(word));
  return points;
}

inline std::string name_of(Point p) {
  std::ostringstream name;
  name << static_cast<char>('a' + p.x()) << kBoardSize - p.y();
  return name.str();
}

// The line that alternates the two lists, Black first, played from the empty board. Each
// colour's stones keep their order; the lists must differ in length by at most one stone.
inline BoardPosition position_of(std::string_view black, std::string_view white) {
  const std::vector<Point> b = points_named(black);
  const std::vector<Point> w = points_named(white);
  EXPECT_TRUE(b.size() == w.size() || b.size() == w.size() + 1) << "black " << black << " white " << white;
  BoardPosition position;
  for (std::size_t i = 0; i < b.size(); ++i) {
    position.play(b[i].x(), b[i].y());
    if (i < w.size()) position.play(w[i].x(), w[i].y());
  }
  EXPECT_EQ(position.moves().size(), b.size() + std::min(w.size(), b.size())) << "a point is named twice";
  return position;
}

}  // namespace morvane::testing_notation

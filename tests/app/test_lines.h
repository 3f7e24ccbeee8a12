// Building trees in tests the way a user does: by playing lines on the board.
#pragma once

#include <utility>
#include <vector>

#include "app/viewer_app.h"

namespace morvane::testing_lines {

using Line = std::vector<std::pair<int, int>>;

inline std::vector<Point> points(const Line& line) {
  std::vector<Point> out;
  for (const auto& [x, y] : line) out.push_back(Point::at(x, y));
  return out;
}

// Plays a line from the root and goes back to it, leaving the nodes in the tree.
inline std::vector<NodeIndex> add_line(ViewerApp& app, const Line& line) {
  undo_all(app);
  std::vector<NodeIndex> nodes;
  for (const auto& [x, y] : line) {
    play_move(app, x, y);
    nodes.push_back(*app.nav.current_node);
  }
  undo_all(app);
  app.nav.board.reset();  // no redo list left behind
  return nodes;
}

// Shows the position at the end of a line, from an empty board.
inline void go_to(ViewerApp& app, const Line& line) {
  undo_all(app);
  app.nav.board.reset();
  for (const auto& [x, y] : line) play_move(app, x, y);
}

}  // namespace morvane::testing_lines

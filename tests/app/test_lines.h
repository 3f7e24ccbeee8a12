// Building trees in tests the way a user does: by playing lines on the board.
#pragma once

#include <utility>
#include <vector>

#include <cstdint>
#include <string>

#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "tests/support/make_more.h"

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

// The bytes of a library of one line, as the program writes it, the last move with the
// comment and the flags (its marks) given.
inline std::string library_of(const Line& line, const std::string& comment, std::uint8_t last_flags = 0) {
  ViewerApp source;
  for (const auto& [x, y] : line) play_move(source, x, y);
  edit_comment(source, comment);
  make_more(source.document.tree, [&](RecordTreeBuilder& made) { made.nodes().back().flags = last_flags; });
  return write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
}

}  // namespace morvane::testing_lines

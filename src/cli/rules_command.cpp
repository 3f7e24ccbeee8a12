// morvane-cli rules [POINT ...]: what Renju's rules say about the position after a line.
//   to_move black|white|none                        none once the game is over
//   winner <colour> <the winning stones>             when a five has been made
//   opening <D|I><number> <name>                     when the line starts a canonical opening
//   forbidden <point> <reason>                       each point Black may not play, when
//                                                    Black is to move, row by row
// Points are spelt as the line was given: board names (h8) when any argument used them,
// else x,y.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/board_position.h"
#include "core/openings.h"
#include "core/renju_rules.h"

namespace morvane::cli {
namespace {

const char* colour_name(Color c) { return c == Color::Black ? "black" : "white"; }

}  // namespace

int run_rules(const Args& args) {
  std::vector<std::string> words;
  std::vector<Point> line;
  ArgumentReader reader;
  reader.more_operands(words);
  if (const auto status = reader.read(args)) return *status;
  if (const auto status = read_points(words, line)) return *status;

  const PointSpelling spelling = spelling_of(words);
  BoardPosition position;
  for (const Point p : line) {
    if (position.cell(p) != Color::Empty) return fail(point_text(p, spelling) + " is played twice");
    position.play(p.x(), p.y());
  }

  const std::optional<Win> win = find_winner(position);
  const bool over = win || position.moves().size() == static_cast<std::size_t>(kPointCount);
  std::cout << "to_move " << (over ? "none" : colour_name(position.side_to_move())) << '\n';
  if (win) {
    std::cout << "winner " << colour_name(win->winner);
    for (const Point p : win->stones) std::cout << ' ' << point_text(p, spelling);
    std::cout << '\n';
  }
  if (const std::optional<Opening> opening = find_opening(position.moves())) {
    std::cout << "opening " << (opening->kind == OpeningKind::Direct ? 'D' : 'I') << int{opening->number} << ' '
              << opening->name << '\n';
  }
  if (over) return 0;
  for (const ForbiddenPoint& f : forbidden_points(position)) {
    std::cout << "forbidden " << point_text(f.point, spelling) << ' ' << forbidden_reason_name(f.reason) << '\n';
  }
  return 0;
}

}  // namespace morvane::cli

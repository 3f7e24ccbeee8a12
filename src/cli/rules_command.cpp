// morvane-cli rules [x,y ...]: what Renju's rules say about the position after a line.
//   to_move black|white
//   winner <colour> <x,y of the winning stones>     when a five has been made
//   opening <D|I><number> <name>                     when the line starts a canonical opening
//   forbidden <x>,<y> <reason>                       each point Black may not play, when
//                                                    Black is to move, row by row
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/board_position.h"
#include "core/openings.h"
#include "core/renju_rules.h"

namespace morvane::cli {
namespace {

const char* colour_name(Color c) { return c == Color::Black ? "black" : "white"; }

std::string point_text(Point p) { return std::to_string(p.x()) + ',' + std::to_string(p.y()); }

}  // namespace

int run_rules(const Args& args) {
  BoardPosition position;
  for (const std::string& arg : args) {
    const std::optional<Point> point = parse_point_argument(arg);
    if (!point) return usage_error();
    if (position.cell(*point) != Color::Empty) return fail(arg + " is played twice");
    position.play(point->x(), point->y());
  }

  std::cout << "to_move " << colour_name(position.side_to_move()) << '\n';
  if (const std::optional<Win> win = find_winner(position)) {
    std::cout << "winner " << colour_name(win->winner);
    for (const Point p : win->stones) std::cout << ' ' << point_text(p);
    std::cout << '\n';
  }
  if (const std::optional<Opening> opening = find_opening(position.moves())) {
    std::cout << "opening " << (opening->kind == OpeningKind::Direct ? 'D' : 'I') << int{opening->number} << ' '
              << opening->english << '\n';
  }
  for (const ForbiddenPoint& f : forbidden_points(position)) {
    std::cout << "forbidden " << point_text(f.point) << ' ' << forbidden_reason_name(f.reason) << '\n';
  }
  return 0;
}

}  // namespace morvane::cli

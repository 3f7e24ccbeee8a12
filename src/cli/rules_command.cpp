// morvane-cli rules [POINT ...]: what Renju's rules say about the position after a line.
//   to_move black|white
//   winner <colour> <x,y of the winning stones>     when a five has been made
//   opening <D|I><number> <name>                     when the line starts a canonical opening
//   forbidden <x>,<y> <reason>                       each point Black may not play, when
//                                                    Black is to move, row by row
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

  BoardPosition position;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (position.cell(line[i]) != Color::Empty) return fail(words[i] + " is played twice");
    position.play(line[i].x(), line[i].y());
  }

  std::cout << "to_move " << colour_name(position.side_to_move()) << '\n';
  if (const std::optional<Win> win = find_winner(position)) {
    std::cout << "winner " << colour_name(win->winner);
    for (const Point p : win->stones) std::cout << ' ' << point_argument(p);
    std::cout << '\n';
  }
  if (const std::optional<Opening> opening = find_opening(position.moves())) {
    std::cout << "opening " << (opening->kind == OpeningKind::Direct ? 'D' : 'I') << int{opening->number} << ' '
              << opening->name << '\n';
  }
  for (const ForbiddenPoint& f : forbidden_points(position)) {
    std::cout << "forbidden " << point_argument(f.point) << ' ' << forbidden_reason_name(f.reason) << '\n';
  }
  return 0;
}

}  // namespace morvane::cli

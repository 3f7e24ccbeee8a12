// Plain text games: one game a non-empty line, in the notation the line panel reads
// ("h8 i9 j10" or "h8i9j10"). A line with no move in it is a game skipped for having none.
#include "formats/game_lines.h"
#include "formats/game_readers.h"
#include "formats/line_text.h"

namespace morvane {

GameFileGames read_txt_games(std::string_view bytes) {
  GameFileGames out;
  out.games.reserve(game_lines::line_count(bytes));
  GameBuilder builder;
  game_lines::for_each_line(bytes, [&](std::string_view line) {
    if (game_lines::trim(line).empty()) return;
    std::uint32_t last = kGameStart;
    for (const Point p : parse_notation(line)) last = builder.play(last, p.x(), p.y());
    out.take(builder.finish({}, GameResult::Unknown));
  });
  return out;
}

}  // namespace morvane

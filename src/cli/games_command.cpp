// morvane-cli games [--encoding ENC] FILE|FOLDER... [--] [POINT ...]: what the opening
// explorer knows of the position the points make, from the games of the files. Prints
//
//   games N black B white W draws D
//
// for the position, then the same line for each empty point at least one game continues
// to (the position after the side to move plays there), in rows from the top, left to
// right, with the point's board name in place of the word "games":
//
//   h9 152 black 88 white 60 draws 4
//
// The points follow "--", or, without it, start at the first argument that reads as a
// point. What became of the games that were not read whole goes to standard error; the
// status is import's. ENC is taken as import takes it; no text is printed, so it changes
// nothing here.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "core/board_position.h"
#include "core/game_explorer.h"

namespace morvane::cli {
namespace {

std::string counts_line(std::string_view name, const ExplorerCounts& c) {
  return std::string(name) + ' ' + std::to_string(c.games) + " black " + std::to_string(c.black) + " white " +
         std::to_string(c.white) + " draws " + std::to_string(c.draws) + '\n';
}

std::string board_name(int point) {
  const Point p{static_cast<std::uint8_t>(point)};
  return std::string(1, static_cast<char>('a' + p.x())) + std::to_string(kBoardSize - p.y());
}

}  // namespace

int run_games(const Args& args) {
  // The points are told apart before the reader sees the words: a word after "--", or
  // from the first that reads as a point on.
  Args files_part;
  std::vector<std::string> point_words;
  bool points_started = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (!points_started && word == "--") {
      points_started = true;
      continue;
    }
    const bool option_value = i > 0 && args[i - 1] == "--encoding";
    if (!points_started && !option_value && reads_as_points(word)) points_started = true;
    (points_started ? point_words : files_part).push_back(word);
  }
  std::optional<TextEncoding> given;
  std::vector<std::string> inputs(1);
  ArgumentReader reader;
  reader.encoding("--encoding", given);
  reader.operand("FILE|FOLDER", inputs[0]);
  reader.more_operands(inputs);
  if (const auto status = reader.read(files_part)) return *status;
  std::vector<Point> line;
  if (const auto status = read_points(point_words, line)) return *status;
  BoardPosition position;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (position.cell(line[i]) != Color::Empty) {
      return usage_error(point_text(line[i], spelling_of(point_words)) + " is played twice");
    }
    position.play(line[i].x(), line[i].y());
  }

  const GameCollection collection = read_games_or_report(inputs);
  const GameTally& tally = collection.tally;
  if (games_status(tally) != 0) std::fputs(tally_lines(tally).c_str(), stderr);
  const ExplorerIndex index = ExplorerIndex::build(collection.games);
  const ExplorerAnswer answer = index.answer(position.cells(), position.side_to_move());
  std::string out = counts_line("games", answer.position);
  for (int p = 0; p < kPointCount; ++p) {
    if (answer.points[p].games > 0) out += counts_line(board_name(p), answer.points[p]);
  }
  put_output(out);
  if (const int status = finish_output(); status != 0) return status;
  return games_status(tally);
}

}  // namespace morvane::cli

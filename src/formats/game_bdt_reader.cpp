// ShowRenju bases: one game a line, `Event=[Black,White,Result,Moves,5A,Reverse,Comment]`.
//
// The event is the text before the first "=[", the fields run to the line's last ']' and
// split at the first six commas, so only the comment may hold commas. The result is '+'
// (Black won), '-' (White won) or '=' (a draw); anything else states none. The moves are
// two hexadecimal digits each, the column 1..F from the left and the row 1..F from the
// bottom, "00" a pass; white space among them does not count. A pair with one 0 digit, a
// character that is no hex digit, or a lone last digit lies off the board. 5A and Reverse
// say how the game's opening was chosen, which the tree does not keep.
#include <array>

#include "formats/game_lines.h"
#include "formats/game_readers.h"

namespace morvane {
namespace {

constexpr std::size_t kFieldLimit = 7;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

GameResult result_of(std::string_view field) {
  const std::string_view sign = game_lines::trim(field);
  if (sign == "+") return GameResult::BlackWon;
  if (sign == "-") return GameResult::WhiteWon;
  if (sign == "=") return GameResult::Draw;
  return GameResult::Unknown;
}

// Returns the last move played (kGameStart when none was).
std::uint32_t play_moves(std::string_view field, GameBuilder& builder) {
  std::array<char, 2> pair{};
  std::size_t held = 0;
  std::uint32_t last = kGameStart;
  std::uint32_t line = kGameStart;
  const auto play_pair = [&](int column, int row) {
    if (column == 0 && row == 0) {
      line = builder.pass(line);
    } else if (column <= 0 || row <= 0) {
      line = builder.off_board(line);
    } else {
      line = builder.play(line, column - 1, kBoardSize - row);
    }
    if (line != GameBuilder::kCutLine) last = line;
  };
  for (const char c : field) {
    if (game_lines::is_space(c)) continue;
    pair[held++] = c;
    if (held < 2) continue;
    held = 0;
    play_pair(hex_value(pair[0]), hex_value(pair[1]));
  }
  if (held == 1) play_pair(-1, -1);
  return last;
}

}  // namespace

GameFileGames read_bdt_games(std::string_view bytes, TextEncoding encoding) {
  GameFileGames out;
  out.games.reserve(game_lines::line_count(bytes));
  GameBuilder builder;
  const Charset charset = charset_of(encoding);
  const auto text = [charset](std::string_view raw) { return clean_fact(decode(raw, charset)); };
  game_lines::for_each_line(bytes, [&](std::string_view line) {
    if (game_lines::trim(line).empty()) return;
    const std::size_t open = line.find("=[");
    if (open == std::string_view::npos) {
      ++out.tally.unreadable;
      return;
    }
    std::string_view rest = line.substr(open + 2);
    const std::size_t close = rest.rfind(']');
    if (close != std::string_view::npos) rest = rest.substr(0, close);
    std::array<std::string_view, kFieldLimit> fields{};
    std::size_t count = 0;
    while (count + 1 < kFieldLimit) {
      const std::size_t comma = rest.find(',');
      if (comma == std::string_view::npos) break;
      fields[count++] = rest.substr(0, comma);
      rest.remove_prefix(comma + 1);
    }
    fields[count++] = rest;
    if (count < 4) {
      ++out.tally.unreadable;
      return;
    }
    const std::uint32_t last = play_moves(fields[3], builder);
    if (count == kFieldLimit) builder.comment(last, text(fields[6]));
    GameFacts facts;
    facts.event = text(line.substr(0, open));
    facts.black = text(fields[0]);
    facts.white = text(fields[1]);
    out.take(builder.finish(std::move(facts), result_of(fields[2])));
  });
  return out;
}

}  // namespace morvane

// Piskvork records: a first line `Piskvorky WxH, L1:L2, H`, then one move a line, `x,y,t`
// with x the column and y the row, both from 1 at the top left, and t the time the move
// took. The first line that is no move ends them; the players' programs and an error code
// follow, which name no player. Only a 15x15 game is a Renju game; no result is stored.
#include <charconv>
#include <optional>
#include <string>

#include "formats/game_lines.h"
#include "formats/game_readers.h"

namespace morvane {
namespace {

struct BoardSize {
  int width = 0;
  int height = 0;
};

bool starts_with_any_case(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
  }
  return true;
}

// A decimal number at the start of `text`, which moves past it.
std::optional<int> take_number(std::string_view& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

void skip_spaces(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// "Piskvorky 15x15, ..." in any letter case, with spaces allowed around the x.
std::optional<BoardSize> header_size(std::string_view line) {
  constexpr std::string_view kWord = "piskvorky";
  if (!starts_with_any_case(line, kWord)) return std::nullopt;
  line.remove_prefix(kWord.size());
  skip_spaces(line);
  const std::optional<int> width = take_number(line);
  skip_spaces(line);
  if (!width || line.empty() || (line.front() != 'x' && line.front() != 'X')) return std::nullopt;
  line.remove_prefix(1);
  skip_spaces(line);
  const std::optional<int> height = take_number(line);
  if (!height) return std::nullopt;
  return BoardSize{*width, *height};
}

// Two or three comma-separated integers; the first two are the move's column and row.
std::optional<Coord> move_of(std::string_view line) {
  Coord at;
  int parts = 0;
  while (true) {
    std::string_view part = game_lines::trim(line.substr(0, line.find(',')));
    const std::optional<int> value = take_number(part);
    if (!value || !part.empty()) return std::nullopt;
    if (parts == 0) at.x = *value;
    if (parts == 1) at.y = *value;
    ++parts;
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (parts < 2 || parts > 3) return std::nullopt;
  return at;
}

}  // namespace

GameFileGames read_psq_games(std::string_view bytes) {
  GameFileGames out;
  std::optional<BoardSize> size;
  bool first = true;
  bool moves_ended = false;
  GameBuilder builder;
  std::uint32_t line_end = kGameStart;
  game_lines::for_each_line(bytes, [&](std::string_view line) {
    if (first) {
      first = false;
      size = header_size(game_lines::trim(line));
      return;
    }
    if (moves_ended || !size) return;
    const std::optional<Coord> at = move_of(line);
    if (!at) {
      moves_ended = true;
      return;
    }
    const bool on_board = at->x >= 1 && at->x <= kBoardSize && at->y >= 1 && at->y <= kBoardSize;
    line_end = on_board ? builder.play(line_end, at->x - 1, at->y - 1) : builder.off_board(line_end);
  });
  if (!size) {
    ++out.tally.unreadable;
    return out;
  }
  if (size->width != kBoardSize || size->height != kBoardSize) {
    out.tally.skip(SkipReason::BoardSize, std::to_string(size->width) + "\xC3\x97" + std::to_string(size->height));
    return out;
  }
  out.take(builder.finish({}, GameResult::Unknown));
  return out;
}

}  // namespace morvane

// .pos positions: byte 0 the number of moves n, then n bytes, each the point x + 15·y (x
// the column from the left, y the row from the top, both from 0); a byte of 225 or more
// lies off the board. A popular Chinese server names the game in the file name,
// `table#rule#black#white#swap#state.pos`, where the state says who won: 3 or 5 Black, 1,
// 4 or 6 White, 2 a draw.
#include <array>
#include <optional>

#include "core/utf8.h"
#include "formats/game_readers.h"

namespace morvane {
namespace {

constexpr std::size_t kNameParts = 6;

GameResult result_of_state(std::string_view state) {
  if (state == "3" || state == "5") return GameResult::BlackWon;
  if (state == "1" || state == "4" || state == "6") return GameResult::WhiteWon;
  if (state == "2") return GameResult::Draw;
  return GameResult::Unknown;
}

// The name's stem split at '#', when it splits into exactly six parts.
std::optional<std::array<std::string_view, kNameParts>> name_parts(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  std::string_view stem = dot == std::string_view::npos || dot == 0 ? file_name : file_name.substr(0, dot);
  std::array<std::string_view, kNameParts> parts{};
  for (std::size_t i = 0; i < kNameParts; ++i) {
    const std::size_t hash = stem.find('#');
    if ((hash == std::string_view::npos) != (i + 1 == kNameParts)) return std::nullopt;
    parts[i] = stem.substr(0, hash);
    if (hash != std::string_view::npos) stem.remove_prefix(hash + 1);
  }
  return parts;
}

}  // namespace

GameFileGames read_pos_games(std::string_view bytes, std::string_view file_name) {
  GameFileGames out;
  if (bytes.empty() || bytes.size() < 1 + static_cast<std::size_t>(static_cast<unsigned char>(bytes[0]))) {
    ++out.tally.unreadable;
    return out;
  }
  const std::size_t count = static_cast<unsigned char>(bytes[0]);
  GameBuilder builder;
  std::uint32_t line = kGameStart;
  for (std::size_t i = 1; i <= count; ++i) {
    const unsigned point = static_cast<unsigned char>(bytes[i]);
    line = point < kPointCount ? builder.play(line, static_cast<int>(point % kBoardSize),
                                              static_cast<int>(point / kBoardSize))
                               : builder.off_board(line);
  }
  GameFacts facts;
  GameResult result = GameResult::Unknown;
  if (const auto parts = name_parts(file_name)) {
    std::string black;
    std::string white;
    append_replacing_malformed(black, (*parts)[2]);
    append_replacing_malformed(white, (*parts)[3]);
    facts.black = clean_fact(black);
    facts.white = clean_fact(white);
    result = result_of_state((*parts)[5]);
  }
  out.take(builder.finish(std::move(facts), result));
  return out;
}

}  // namespace morvane

/*
 * Checks read_pos_games on byte strings built in place. The first byte is the number of moves and
 * each following byte is one point, while players and result come from the file name, which is why
 * the reader takes it as a second argument. A file shorter than its count is unreadable and yields
 * no game, not even its first moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/game_readers.h"
#include "tests/support/game_text.h"

namespace morvane {
namespace {

using test::game_summaries;

// Adding byte by byte keeps zeros, which a string made from a plain literal would lose.
std::string bytes_of(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

TEST(PosGames, TheMovesAndWhatTheFileNameSays) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
    std::vector<std::string> games;
    std::uint64_t unreadable;
  };
  // A point is row times 15 plus column, both from 0 and with rows counted from the top: 128 is 8
  // * 15 + 8, column i and row 15 - 8 = 7, so i7. 225 is 15 * 15, the first value past the board.
  // The name needs exactly six parts between '#' signs; the third and fourth are the players and
  // the sixth is the state.
  const Case cases[] = {
      {"three moves, a name that says nothing", bytes_of({3, 112, 128, 96}), "opening.pos",
       {"h8 i7 g9 | unknown | whole | ; ; ; ; "}, 0},
      {"the server's name: players and the state", bytes_of({1, 112}), "12#renju#Ана#Bo#0#5.pos",
       {"h8 | black | whole | Ана; Bo; ; ; "}, 0},
      {"states 1, 4, 6 White won, 2 a draw, others nothing", bytes_of({1, 112}), "1#r#A#B#0#4.POS",
       {"h8 | white | whole | A; B; ; ; "}, 0},
      {"draw", bytes_of({1, 112}), "1#r#A#B#0#2.pos", {"h8 | draw | whole | A; B; ; ; "}, 0},
      {"state 7", bytes_of({1, 112}), "1#r#A#B#0#7.pos", {"h8 | unknown | whole | A; B; ; ; "}, 0},
      {"five parts give nothing", bytes_of({1, 112}), "1#A#B#0#3.pos", {"h8 | unknown | whole | ; ; ; ; "}, 0},
      {"seven parts neither", bytes_of({1, 112}), "1#r#A#B#0#3#x.pos", {"h8 | unknown | whole | ; ; ; ; "}, 0},
      {"a byte of 225 or more lies off the board", bytes_of({3, 112, 225, 96}), "x.pos",
       {"h8 | unknown | cut off board | ; ; ; ; "}, 0},
      {"bytes after the moves are no moves", bytes_of({1, 112, 113, 114}), "x.pos", {"h8 | unknown | whole | ; ; ; ; "}, 0},
      {"a name that is not UTF-8", bytes_of({1, 112}), "1#r#\xFF#B#0#3.pos", {"h8 | black | whole | \xEF\xBF\xBD; B; ; ; "}, 0},
      {"shorter than its count", bytes_of({3, 112, 128}), "x.pos", {}, 1},
      {"empty", "", "x.pos", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFileGames read = read_pos_games(c.bytes, c.name);
    EXPECT_EQ(game_summaries(read), c.games);
    EXPECT_EQ(read.tally.unreadable, c.unreadable);
  }
  // A count of 0 is a well-formed file without moves, so it is skipped; the empty file above lacks
  // even the count and is unreadable.
  const GameFileGames none = read_pos_games(bytes_of({0}), "x.pos");
  EXPECT_EQ(none.tally.skipped, (std::vector<SkipCount>{{SkipReason::NoMoves, "", 1}}));
}

}  // namespace
}  // namespace morvane

/*
 * Runs read_psq_games over small records: a header naming the board, then one move a line. The
 * header is judged first: without a usable one the file is unreadable, and a size other than 15x15
 * is skipped with that size as the detail. Moves are then read up to the first line that is not a
 * move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/game_readers.h"
#include "tests/support/game_text.h"

namespace morvane {
namespace {

using test::game_summaries;

TEST(PsqGames, AHeaderThenOneMoveALineUntilTheFirstThatIsNone) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> games;
    std::vector<SkipCount> skipped;
    std::uint64_t unreadable;
  };
  // Columns and rows count from 1 with row 1 at the top, so 7,9 is column g and row 16 - 9 = 7. A
  // line of two or three numbers is a move, even if it lies off the board: 16,1,0 cuts the game. A
  // line of any other shape, such as a program's name, is an ordinary end and the game stays
  // whole.
  const Case cases[] = {
      {"a whole record, CR LF, the players' programs after the moves",
       "Piskvorky 15x15, 11:11, 0\r\n8,8,1000\r\n9,9,0\r\n7,9,12\r\npbrain-a.exe\r\npbrain-b.exe\r\n-1\r\n",
       {"h8 i7 g7 | unknown | whole | ; ; ; ; "}, {}, 0},
      {"any letter case, spaces around the x, two numbers a move", "PISKVORKY 15 X 15\n8, 8\n 1 ,15 ,3\n",
       {"h8 a1 | unknown | whole | ; ; ; ; "}, {}, 0},
      {"a move off the board cuts the game", "Piskvorky 15x15, 1:1, 0\n8,8,0\n16,1,0\n9,9,0\n",
       {"h8 | unknown | cut off board | ; ; ; ; "}, {}, 0},
      {"row 0 and a move on a stone", "Piskvorky 15x15\n8,8,0\n8,8,0\n", {"h8 | unknown | cut on a stone | ; ; ; ; "}, {}, 0},
      {"four numbers are no move: the moves end there", "Piskvorky 15x15\n8,8,0\n9,9,0,1\n10,10,0\n",
       {"h8 | unknown | whole | ; ; ; ; "}, {}, 0},
      {"another board size is skipped, saying which", "Piskvorky 20x20, 11:11, 0\n8,8,0\n", {},
       {{SkipReason::BoardSize, "20×20", 1}}, 0},
      {"no moves", "Piskvorky 15x15, 11:11, 0\n-1\n", {}, {{SkipReason::NoMoves, "", 1}}, 0},
      {"no header: unreadable", "Gomoku 15x15\n8,8,0\n", {}, {}, 1},
      {"a header without its size", "Piskvorky x15\n8,8,0\n", {}, {}, 1},
      {"an empty file", "", {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFileGames read = read_psq_games(c.bytes);
    EXPECT_EQ(game_summaries(read), c.games);
    EXPECT_EQ(read.tally.skipped, c.skipped);
    EXPECT_EQ(read.tally.unreadable, c.unreadable);
  }
}

}  // namespace
}  // namespace morvane

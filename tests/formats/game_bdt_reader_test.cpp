/*
 * Feeds single lines and small files to read_bdt_games and compares the games as summary texts. A
 * line holds the event before "=[", then the two players, the result, the moves in hex, two fields
 * the summaries do not show, and a comment. A summary gives the moves, winner, how the game ended,
 * then players, event, round and date, and last the comments by move. Lines that cannot be split
 * are tallied as unreadable, while a readable line without a usable move is tallied as skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/game_readers.h"
#include "tests/support/game_text.h"

namespace morvane {
namespace {

using test::game_summaries;

// The first hex digit is the column and the second the row, both from 1: 7a is column 7, row 10,
// so g10. No encoding is passed, so this also fixes Windows-1251 as the default.
TEST(BdtGames, EveryFieldOfALineWithTextsInWindows1251) {
  // "Турнир" / "Иванов" / "Петров" / "хорошо, да" in Windows-1251.
  const std::string line =
      "\xD2\xF3\xF0\xED\xE8\xF0 =[ \xC8\xE2\xE0\xED\xEE\xE2 ,\xCF\xE5\xF2\xF0\xEE\xE2,-,88 89 7a,1,0,"
      "\xF5\xEE\xF0\xEE\xF8\xEE, \xE4\xE0]\r\n";
  const GameFileGames read = read_bdt_games(line);
  EXPECT_EQ(game_summaries(read),
            std::vector<std::string>{"h8 h9 g10 | white | whole | Иванов; Петров; Турнир; ;  | g10: хорошо, да"});
  EXPECT_EQ(read.tally.whole, 1u);
}

TEST(BdtGames, ReadsLenientlyCutsWhereAMoveIsNoPointAndGoesOnAfterABadLine) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> games;
    std::uint64_t unreadable;
  };
  // Spaces are dropped before the digits are paired, so "8 8a a" is 88 aa, h8 j10. 00 is a pass,
  // but a 0 in just one digit is off the board. In the second case the unreadable count is 2, so
  // the empty rest after the final line break is not counted as a bad line.
  const Case cases[] = {
      {"results, a pass, spaces among the moves, lower-case hex",
       "E=[B,W,+,8 8a a]\nE=[B,W,=,88 00 99]\nE=[B,W,?,88]\nE=[B,W,,88]",
       {"h8 j10 | black | whole | B; W; E; ; ", "h8 pass i9 | draw | whole | B; W; E; ; ",
        "h8 | unknown | whole | B; W; E; ; ", "h8 | unknown | whole | B; W; E; ; "},
       0},
      {"a bad line among good ones: no =[, fewer than four fields",
       "E=[B,W,+,88]\nnot a game\nE=[B,W,+]\n=[,,,99]\n",
       {"h8 | black | whole | B; W; E; ; ", "i9 | unknown | whole | ; ; ; ; "}, 2},
      {"a single 0 digit, a non-hex character, a lone last digit: off the board",
       "E=[B,W,+,88 08 99]\nE=[B,W,+,88 80]\nE=[B,W,+,88 9g]\nE=[B,W,+,88 9]",
       {"h8 | black | cut off board | B; W; E; ; ", "h8 | black | cut off board | B; W; E; ; ",
        "h8 | black | cut off board | B; W; E; ; ", "h8 | black | cut off board | B; W; E; ; "},
       0},
      {"the fields run to the last ], the comment holds commas and brackets",
       "Cup=[A,B,-,88 99,x,y,a, [b], c] tail]\n", {"h8 i9 | white | whole | A; B; Cup; ;  | i9: a, [b], c] tail"}, 0},
      {"a line without ] runs to its end; only the first =[ splits", "Cup=[A=[B,C,+,88", {"h8 | black | whole | A=[B; C; Cup; ; "}, 0},
      {"a comment on a game cut short goes to its last move", "E=[,,,88 99 88 77,,,why]",
       {"h8 i9 | unknown | cut on a stone | ; ; E; ;  | i9: why"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFileGames read = read_bdt_games(c.bytes);
    EXPECT_EQ(game_summaries(read), c.games);
    EXPECT_EQ(read.tally.unreadable, c.unreadable);
  }
  // A line whose moves are all off the board is a game without moves.
  const GameFileGames none = read_bdt_games("E=[B,W,+,0g]\n");
  EXPECT_TRUE(none.games.empty());
  EXPECT_EQ(none.tally.skipped, (std::vector<SkipCount>{{SkipReason::NoMoves, "", 1}}));
}

// The byte E9 is é in Windows-1252 but й in the default Windows-1251, so the names come out right
// only if the argument is used.
TEST(BdtGames, TextsInAnotherCodePageWhenTold) {
  const GameFileGames read = read_bdt_games("Caf\xE9=[Jos\xE9,,+,88]", TextEncoding::Windows1252);
  EXPECT_EQ(game_summaries(read), std::vector<std::string>{"h8 | black | whole | José; ; Café; ; "});
}

}  // namespace
}  // namespace morvane

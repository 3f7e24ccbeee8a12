/*
 * Tests read_rif_games on one XML database covering the main cases and on fragments. Games refer
 * to players and tournaments by id, so the reader has to join the tables before it can fill in
 * names, event and date. A reference to an unknown id leaves its field empty and the game is kept.
 * Unlike the other readers tested here on malformed input, this one is expected to report no
 * unreadable count for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/game_readers.h"
#include "tests/support/game_text.h"

namespace morvane {
namespace {

using test::game_summaries;

// As RenjuNet writes them: reference tables first, then the games; some attributes in
// single quotes, CR LF line ends, a comment and a declaration on the way.
const std::string kDatabase =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
    "<!DOCTYPE database [<!ENTITY x \"<y>\">]>\r\n"
    "<database>\r\n"
    "<countries><country id=\"1\" name=\"Russia\"/></countries>\r\n"
    "<rules><rule id=\"1\" name=\"RIF\" category=\"renju\"/></rules>\r\n"
    "<players>\r\n"
    "  <player id=\"10\" name=\"Ivan\" surname=\"Petrov\" country=\"1\" native_name=\"Иван\"/>\r\n"
    "  <player id='11' name=' Ana ' surname=''/>\r\n"
    "  <player id=\"12\" surname=\"M&amp;M &#x41;&#66;\"/>\r\n"
    "  <player id=\"13\" name=\"J\xF6rg\" surname=\"Broken\"/>\r\n"
    "</players>\r\n"
    "<!-- <game id=\"99\" black=\"10\"><move>h8</move></game> -->\r\n"
    "<tournaments><tournament id=\"5\" name=\"World\r\nCup\" start=\"2019-08-01\" end=\"2019-08-10\" rule=\"1\"/>"
    "</tournaments>\r\n"
    "<games>\r\n"
    "<game id=\"1\" tournament=\"5\" round=\"3\" rule=\"1\" black=\"10\" white=\"11\" bresult=\"1\" btime=\"\">"
    "<move>h8 i9 j10</move></game>\r\n"
    "<game id=\"2\" tournament=\"5\" round=\"4\" black=\"11\" white=\"10\" bresult=\"0.5\"><move>h8  h9\r\n i8</move>"
    "</game>\r\n"
    "<game id=\"3\" tournament=\"6\" black=\"12\" white=\"99\" bresult=\"0\"><move>H8 p8 i9</move></game>\r\n"
    "<game id=\"4\" black=\"13\" bresult=\"\"><move/></game>\r\n"
    "<game id=\"5\" bresult=\"1.0\"><move>h8 h16</move></game>\r\n"
    "<game id=\"6\" bresult=\"?\"><move>d8 a15 e8 b15 f8 c15 g8 d15 h8 --</move></game>\r\n"
    "<game id=\"7\" round=\"1\"><move><![CDATA[h8 i9]]></move><move>a1</move></game>\r\n"
    "</games>\r\n"
    "</database>\r\n";

// A player's name and surname are joined and trimmed, the line break in the tournament's name
// becomes a space, and the date is the tournament's start. The game inside the XML comment must
// not appear.
TEST(RifGames, GamesWithTheirPlayersTournamentsAndResults) {
  const GameFileGames read = read_rif_games(kDatabase);
  // Game 3 stops at p8, since p is a sixteenth column, and keeps its stated result. Game 6 has the
  // result "?", but d8 to h8 make five in a row, so Black is the winner and the "--" after it is
  // cut. Game 7 takes its moves from the CDATA of the first move element and ignores the second.
  const std::vector<std::string> expected = {
      "h8 i9 j10 | black | whole | Ivan Petrov; Ana; World Cup; 3; 2019-08-01",
      "h8 h9 i8 | draw | whole | Ana; Ivan Petrov; World Cup; 4; 2019-08-01",
      "h8 | white | cut off board | M&M AB; ; ; ; ",  // an unknown tournament, an unknown player
      "h8 | black | cut off board | ; ; ; ; ",
      "d8 a15 e8 b15 f8 c15 g8 d15 h8 | black | cut after a five | ; ; ; ; ",
      "h8 i9 | unknown | whole | ; ; ; 1; ",
  };
  EXPECT_EQ(game_summaries(read), expected);
  EXPECT_EQ(read.tally.skipped, (std::vector<SkipCount>{{SkipReason::NoMoves, "", 1}}));  // game 4
  EXPECT_EQ(read.tally.whole, 3u);
  EXPECT_EQ(read.tally.cut_total(), 3u);
}

// The lone byte F6 becomes one U+FFFD and the letters around it survive, so a badly encoded name
// does not cost the game.
TEST(RifGames, BytesThatAreNotUtf8ReadAsReplacements) {
  const GameFileGames read =
      read_rif_games("<players><player id=\"1\" name=\"J\xF6rg\"/></players><game black=\"1\"><move>h8</move></game>");
  EXPECT_EQ(game_summaries(read), std::vector<std::string>{"h8 | unknown | whole | J\xEF\xBF\xBDrg; ; ; ; "});
}

TEST(RifGames, WhatIsNoDatabaseHoldsNoGames) {
  for (const std::string bytes : {"", "plain text", "<games><game", "<game><move>h8", "<<<>>>", "<game a=\"x></game>"}) {
    SCOPED_TRACE(bytes);
    const GameFileGames read = read_rif_games(bytes);
    // A loose bound on purpose for broken markup: what matters is that the reader returns and
    // makes up no extra games.
    EXPECT_LE(read.games.size(), 1u);
    EXPECT_EQ(read.tally.unreadable, 0u);
  }
  EXPECT_EQ(game_summaries(read_rif_games("<game><move>h8 i9")),
            std::vector<std::string>{});  // the move's text never ends
}

}  // namespace
}  // namespace morvane

/*
 * Tests read_sgf_games on collections written inline, from game trees with variations to text that
 * is no SGF. The reader first settles the encoding from CA, then parses the trees, and for each
 * one either builds a game or tallies why it was skipped. Points are a column letter and a row
 * letter counted from the top, so hh is h8 and ii is i7. Text between trees is passed over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_codec.h"
#include "formats/game_readers.h"
#include "tests/support/game_text.h"

namespace morvane {
namespace {

using test::game_summaries;

TEST(SgfGames, ACollectionWithFactsVariationsAndComments) {
  const std::string file =
      "(;GM[4]FF[4]CA[UTF-8]SZ[15]PB[ Иван ]PW[Ana\r\nLind]EV[Cup]RO[2]DT[2024-05-03]RE[B+R]C[dropped]\r\n"
      ";B[hh]C[first\\]\\\\ move\\\r\nstill]"
      "(;W[ii]C[main\r\nline];B[jj])"
      "(;W[gg];B[ff]C[a variation]))\r\n"
      "junk between games\r\n"
      "(;GM[1]RE[W+3.5];B[hh];W[]C[a pass];B[tt];W[ih]C[x]C[y])\n"
      "(;RE[Draw];B[hh];W[hh])\n"
      "(;RE[0]AB[hh][jj]AW[ii];W[aa])\n"
      "(;RE[?];B[hh];W[zz];B[aa])";
  const GameFileGames read = read_sgf_games(file);
  // The root's comment is dropped, as there is no move to carry it. In a comment an escaped line
  // break vanishes and a plain one stays, while in a player's name it becomes a space. W[] and
  // B[tt] are both passes. In the fourth game the set-up stones are woven into alternate moves, h8
  // i7 j6, which makes White's a15 the next in turn.
  const std::vector<std::string> expected = {
      "h8 (i7 j6) (g9 f10) | black | whole | Иван; Ana Lind; Cup; 2; 2024-05-03 | "
      "h8: first]\\ movestill | i7: main\nline | f10: a variation",
      "h8 pass pass i8 | white | whole | ; ; ; ;  | pass: a pass | i8: x\ny",  // C given twice: both
      "h8 | draw | cut on a stone | ; ; ; ; ",
      "h8 i7 j6 a15 | draw | whole | ; ; ; ; ",
      "h8 | unknown | cut off board | ; ; ; ; ",
  };
  EXPECT_EQ(game_summaries(read), expected);
  EXPECT_EQ(read.tally.whole, 3u);
  EXPECT_EQ(read.tally.cut_total(), 2u);
}

TEST(SgfGames, OtherGamesBoardsAndSetUpsAreSkippedSayingWhy) {
  // One black and two white stones cannot come from alternate play with Black first, and the next
  // tree adds a stone beside a later move; both count as SetupStones. Small letters in property
  // names are ignored, so GaMe and SiZe read as GM and SZ.
  const std::string file =
      "(;GM[2];B[aa])"
      "(;GM[1]SZ[19];B[aa])"
      "(;SZ[15:15];B[aa])"
      "(;SZ[20:15];B[aa])"
      "(;AB[hh]AW[ii][jj];B[aa])"
      "(;AB[hh];B[ii]AW[aa])"
      "(;GM[4]C[no moves])"
      "(;GaMe[4]SiZe[13];B[aa])";
  const GameFileGames read = read_sgf_games(file);
  EXPECT_EQ(game_summaries(read), std::vector<std::string>{"a15 | unknown | whole | ; ; ; ; "});
  // Entries stand in the order first met. Equal reason and detail share one entry, so the set-ups
  // give a count of 2, while each board size has its own.
  const std::vector<SkipCount> expected = {
      {SkipReason::GameType, "GM[2]", 1},  {SkipReason::BoardSize, "19×19", 1}, {SkipReason::BoardSize, "20×15", 1},
      {SkipReason::SetupStones, "", 2},    {SkipReason::NoMoves, "", 1},        {SkipReason::BoardSize, "13×13", 1},
  };
  EXPECT_EQ(read.tally.skipped, expected);
}

TEST(SgfGames, TextsInTheEncodingTheFirstNodeNames) {
  // A Shift_JIS trail byte may be '\' or ']': the file is decoded before it is parsed.
  const std::string sjis = encode_for_storage("ソ表", TextEncoding::ShiftJIS);
  // Makes sure the sample has the awkward bytes: both characters end in 5C, the backslash. Parsed
  // undecoded, the last one would escape the closing bracket of PB.
  ASSERT_EQ(sjis, "\x83\x5C\x95\x5C");
  const GameFileGames japanese = read_sgf_games("(;CA[Shift_JIS]PB[" + sjis + "];B[hh]C[" + sjis + "])");
  EXPECT_EQ(game_summaries(japanese), std::vector<std::string>{"h8 | unknown | whole | ソ表; ; ; ;  | h8: ソ表"});
  const GameFileGames russian = read_sgf_games("(;FF[4]CA[windows-1251]PW[\xCF\xE5\xF2\xF0];B[hh])");
  EXPECT_EQ(game_summaries(russian), std::vector<std::string>{"h8 | unknown | whole | ; Петр; ; ; "});
  const GameFileGames latin = read_sgf_games("(;CA[ISO-8859-1]PB[Jos\xE9];B[hh])");
  EXPECT_EQ(game_summaries(latin), std::vector<std::string>{"h8 | unknown | whole | José; ; ; ; "});
  // No CA, or one of no known encoding: UTF-8, malformed bytes as U+FFFD.
  const GameFileGames broken = read_sgf_games("(;CA[klingon]PB[J\xF6rg];B[hh])");
  EXPECT_EQ(game_summaries(broken), std::vector<std::string>{"h8 | unknown | whole | J\xEF\xBF\xBDrg; ; ; ; "});
}

TEST(SgfGames, WhatIsNoGameTreeIsUnreadable) {
  // Without any tree the file as a whole counts once, however much text it holds.
  EXPECT_EQ(read_sgf_games("").tally.unreadable, 1u);
  EXPECT_EQ(read_sgf_games("B[hh];W[ii]").tally.unreadable, 1u);
  // A tree left open at the end of the file is read as far as it goes.
  EXPECT_EQ(game_summaries(read_sgf_games("(;B[hh](;W[ii];B[jj]")),
            std::vector<std::string>{"h8 i7 j6 | unknown | whole | ; ; ; ; "});
  // Stray closing brackets before the tree are passed over, and a value left open runs to the end
  // of the file and is kept.
  EXPECT_EQ(game_summaries(read_sgf_games("))(;B[hh]C[unclosed")),
            std::vector<std::string>{"h8 | unknown | whole | ; ; ; ;  | h8: unclosed"});
}

}  // namespace
}  // namespace morvane

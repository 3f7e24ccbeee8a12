#include "core/game_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_text.h"

namespace morvane {
namespace {

using test::cut_name;
using test::moves_text;
using test::result_name;

struct Step {
  int x;
  int y;
};
constexpr Step kPass{-2, -2};

Game line_of(const std::vector<Step>& steps, GameResult stated = GameResult::Unknown) {
  GameBuilder builder;
  std::uint32_t line = kGameStart;
  for (const Step s : steps) line = s.x == kPass.x ? builder.pass(line) : builder.play(line, s.x, s.y);
  return builder.finish({}, stated);
}

// Black along row 7 from column 3, White far away in row 0 (or wherever told).
TEST(GameBuilder, CutsALineAndDecidesTheResultFromTheFinalPosition) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    GameResult stated;
    const char* moves;
    const char* cut;
    const char* result;
  };
  const Case cases[] = {
      {"no five, no result", {{7, 7}, {8, 8}, {6, 6}}, GameResult::Unknown, "h8 i7 g9", "whole", "unknown"},
      {"Black's five wins", {{3, 7}, {0, 0}, {4, 7}, {1, 0}, {5, 7}, {2, 0}, {6, 7}, {3, 0}, {7, 7}},
       GameResult::Unknown, "d8 a15 e8 b15 f8 c15 g8 d15 h8", "whole", "black"},
      {"a stated result stands against the position",
       {{3, 7}, {0, 0}, {4, 7}, {1, 0}, {5, 7}, {2, 0}, {6, 7}, {3, 0}, {7, 7}}, GameResult::WhiteWon,
       "d8 a15 e8 b15 f8 c15 g8 d15 h8", "whole", "white"},
      {"a move after the five is cut, a pass too",
       {{3, 7}, {0, 0}, {4, 7}, {1, 0}, {5, 7}, {2, 0}, {6, 7}, {3, 0}, {7, 7}, kPass}, GameResult::Unknown,
       "d8 a15 e8 b15 f8 c15 g8 d15 h8", "cut after a five", "black"},
      {"Black's overline is no five: the game goes on",
       {{3, 7}, {0, 0}, {4, 7}, {1, 0}, {6, 7}, {2, 0}, {7, 7}, {3, 0}, {8, 7}, {5, 0}, {5, 7}, {9, 9}},
       GameResult::Unknown, "d8 a15 e8 b15 g8 c15 h8 d15 i8 f15 f8 j6", "whole", "unknown"},
      {"White's overline wins",
       {{0, 14}, {3, 7}, {1, 14}, {4, 7}, {2, 14}, {6, 7}, {0, 12}, {7, 7}, {4, 14}, {8, 7}, {6, 14}, {5, 7}},
       GameResult::Unknown, "a1 d8 b1 e8 c1 g8 a3 h8 e1 i8 g1 f8", "whole", "white"},
      {"Black's five on a diagonal, at the corner",
       {{0, 14}, {7, 0}, {1, 13}, {8, 0}, {2, 12}, {9, 0}, {3, 11}, {10, 0}, {4, 10}}, GameResult::Unknown,
       "a1 h15 b2 i15 c3 j15 d4 k15 e5", "whole", "black"},
      {"White's five on the other diagonal, in a column of Black's four",
       {{7, 3}, {14, 0}, {7, 4}, {13, 1}, {7, 5}, {12, 2}, {7, 6}, {11, 3}, {0, 0}, {10, 4}}, GameResult::Unknown,
       "h12 o15 h11 n14 h10 m13 h9 l12 a15 k11", "whole", "white"},
      {"a pass is a move and turns the colours",
       {{7, 7}, kPass, {3, 7}, {0, 0}, {4, 7}, {1, 0}, {5, 7}, {2, 0}, {6, 7}}, GameResult::Unknown,
       "h8 pass d8 a15 e8 b15 f8 c15 g8", "whole", "black"},
      {"on a stone", {{7, 7}, {8, 8}, {7, 7}, {6, 6}}, GameResult::Unknown, "h8 i7", "cut on a stone", "unknown"},
      {"off the board", {{7, 7}, {15, 3}, {6, 6}}, GameResult::Unknown, "h8", "cut off board", "unknown"},
      {"nothing left", {{-1, 0}, {7, 7}}, GameResult::Draw, "", "cut off board", "draw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Game game = line_of(c.steps, c.stated);
    EXPECT_EQ(moves_text(game), c.moves);
    EXPECT_EQ(cut_name(game), c.cut);
    EXPECT_EQ(result_name(game.result), c.result);
  }
}

TEST(GameBuilder, VariationsAreBranchesWithTheirOwnBoardsAndTheMainLineDecides) {
  GameBuilder builder;
  const std::uint32_t h8 = builder.play(kGameStart, 7, 7);
  const std::uint32_t i7 = builder.play(h8, 8, 8);
  builder.comment(i7, "main");
  std::uint32_t line = i7;
  for (const Step s : std::vector<Step>{{3, 3}, {0, 0}, {4, 3}, {1, 0}, {5, 3}, {2, 0}, {6, 3}, {3, 0}}) {
    line = builder.play(line, s.x, s.y);
  }
  // A variation from h8: i7 is free there again, and the main line's stones are not on it.
  const std::uint32_t g9 = builder.play(h8, 6, 6);
  EXPECT_NE(builder.play(g9, 3, 3), GameBuilder::kCutLine);
  EXPECT_EQ(builder.play(g9, 7, 7), GameBuilder::kCutLine);  // h8 is on this line too
  // Black's five in a variation wins nothing: the main line has none.
  const std::uint32_t other = builder.play(kGameStart, 0, 0);
  builder.comment(other, "another first move");
  const Game game = builder.finish({}, GameResult::Unknown);
  EXPECT_EQ(moves_text(game), "(h8 (i7 d12 a15 e12 b15 f12 c15 g12 d15) (g9 d12)) (a15)");
  EXPECT_EQ(game.main_line_length(), 10u);
  EXPECT_EQ(cut_name(game), "cut on a stone");
  EXPECT_EQ(game.result, GameResult::Unknown);
  EXPECT_EQ(test::comments_text(game), "i7: main | a15: another first move");
}

TEST(GameFacts, CleanedNamedAndJoinedIntoTheNamingLine) {
  EXPECT_EQ(clean_fact("  Ivan\r\nPetrov \n"), "Ivan Petrov");
  EXPECT_EQ(clean_fact("a\rb\nc"), "a b c");
  EXPECT_EQ(clean_fact(" \t "), "");
  EXPECT_EQ(full_name(" Ana ", "Lind"), "Ana Lind");
  EXPECT_EQ(full_name("", "Lind"), "Lind");
  EXPECT_EQ(full_name("Ana", " "), "Ana");

  struct Case {
    GameFacts facts;
    GameResult result;
    const char* line;
  };
  const Case cases[] = {
      {{"Black", "White", "Event", "3", "2024-05-03"}, GameResult::BlackWon,
       "Black - White 1-0, Event, round 3, 2024-05-03"},
      {{"Black", "", "", "", ""}, GameResult::WhiteWon, "Black - ? 0-1"},
      {{"", "White", "", "", ""}, GameResult::Unknown, "? - White"},
      {{"", "", "Cup", "", ""}, GameResult::Draw, "0.5-0.5, Cup"},
      {{"", "", "", "7", "2020"}, GameResult::Unknown, "round 7, 2020"},
      {{}, GameResult::Unknown, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(naming_line(c.facts, c.result), c.line);

  Game game = line_of({{7, 7}, {8, 8}});
  EXPECT_EQ(last_move_text(game), "");
  game.facts.black = "A";
  EXPECT_EQ(last_move_text(game), "A - ?");
  game.comments.push_back({1, "good"});
  EXPECT_EQ(last_move_text(game), "good\nA - ?");
  game.facts = {};
  EXPECT_EQ(last_move_text(game), "good");
}

TEST(GameTally, CountsEveryGameOnceByWhatBecameOfIt) {
  GameFileGames file;
  file.take(line_of({{7, 7}}));
  file.take(line_of({{7, 7}, {7, 7}}));
  file.take(line_of({{-1, -1}}));
  file.tally.skip(SkipReason::BoardSize, "20×20");
  file.tally.skip(SkipReason::BoardSize, "20×20", 2);
  ++file.tally.unreadable;
  EXPECT_EQ(file.games.size(), 2u);
  GameTally all;
  all.add(file.tally);
  all.add(file.tally);
  EXPECT_EQ(all.whole, 2u);
  EXPECT_EQ(all.cut_total(), 2u);
  EXPECT_EQ(all.cut[static_cast<int>(CutReason::OnStone)], 2u);
  EXPECT_EQ(all.skipped, (std::vector<SkipCount>{{SkipReason::NoMoves, "", 2}, {SkipReason::BoardSize, "20×20", 6}}));
  EXPECT_EQ(all.unreadable, 2u);
  EXPECT_EQ(all.read(), 4u);
}

}  // namespace
}  // namespace morvane

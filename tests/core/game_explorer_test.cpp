#include "core/game_explorer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board_position.h"
#include "tests/core/board_notation.h"

namespace morvane {
namespace {

using testing_notation::point_named;
using testing_notation::points_named;

Game game_of(std::string_view moves, GameResult result) {
  GameBuilder builder;
  std::uint32_t line = kGameStart;
  for (const Point p : points_named(moves)) line = builder.play(line, p.x(), p.y());
  return builder.finish({}, result);
}

BoardPosition played(std::string_view moves) {
  BoardPosition position;
  for (const Point p : points_named(moves)) position.play(p.x(), p.y());
  return position;
}

class Explorer : public ::testing::Test {
 protected:
  void SetUp() override {
    games_.push_back(game_of("h8 h9 i8", GameResult::BlackWon));
    games_.push_back(game_of("i8 h9 h8", GameResult::WhiteWon));  // the same stones in another order
    games_.push_back(game_of("h8 h7 g8", GameResult::Draw));      // the first one turned half round
    games_.push_back(game_of("h8 i9", GameResult::Unknown));
    games_.push_back(game_of("a1 b2", GameResult::BlackWon));
    index_ = ExplorerIndex::build(games_);
  }

  ExplorerCounts at(std::string_view moves) const { return index_.counts(played(moves).cells()); }

  std::vector<Game> games_;
  ExplorerIndex index_;
};

TEST_F(Explorer, CountsGamesByPositionUpToTheSymmetries) {
  EXPECT_EQ(index_.game_count(), 5u);
  EXPECT_EQ(at(""), (ExplorerCounts{5, 2, 1, 1}));
  EXPECT_EQ(at("h8"), (ExplorerCounts{3, 1, 0, 1}));  // the second game starts elsewhere
  EXPECT_EQ(at("i8"), (ExplorerCounts{1, 0, 1, 0}));
  EXPECT_EQ(at("g8"), (ExplorerCounts{1, 0, 1, 0}));  // i8 mirrored
  EXPECT_EQ(at("h8 h9"), (ExplorerCounts{2, 1, 0, 1}));
  EXPECT_EQ(at("h8 h9 i8"), (ExplorerCounts{3, 1, 1, 1}));  // a transposition and a turned copy
  EXPECT_EQ(at("h8 h9 g8"), (ExplorerCounts{3, 1, 1, 1}));  // its mirror image
  EXPECT_EQ(at("h9 h8 i8"), ExplorerCounts{});              // the same points, the colours swapped
  EXPECT_EQ(at("o15 n14"), (ExplorerCounts{1, 1, 0, 0}));   // a1 b2 turned
  EXPECT_EQ(at("h8 a1"), ExplorerCounts{});
  EXPECT_EQ(index_.games_through(played("h8").cells()), (std::vector<std::uint32_t>{0, 2, 3}));
  EXPECT_EQ(index_.games_through(played("h8 h9 g8").cells()), (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(Explorer, EachPointCountsThePositionAfterTheSideToMovePlaysThere) {
  const BoardPosition h8 = played("h8");
  const ExplorerAnswer answer = index_.answer(h8.cells(), h8.side_to_move());
  EXPECT_EQ(answer.position, (ExplorerCounts{3, 1, 0, 1}));
  std::vector<std::string> continued;
  for (int p = 0; p < kPointCount; ++p) {
    if (answer.points[p].games > 0) continued.push_back(testing_notation::name_of(Point{static_cast<std::uint8_t>(p)}));
  }
  // Symmetric points show equal numbers.
  EXPECT_EQ(continued, (std::vector<std::string>{"g9", "h9", "i9", "g8", "i8", "g7", "h7", "i7"}));
  for (const char* side : {"h9", "g8", "i8", "h7"}) {
    EXPECT_EQ(answer.points[point_named(side).index], (ExplorerCounts{2, 1, 0, 1})) << side;
  }
  for (const char* corner : {"g9", "i9", "g7", "i7"}) {
    EXPECT_EQ(answer.points[point_named(corner).index], (ExplorerCounts{1, 0, 0, 0})) << corner;
  }

  // After h8 h9 the second game is there at i8 too, though it never passed through h8 h9.
  const BoardPosition two = played("h8 h9");
  const ExplorerAnswer after_two = index_.answer(two.cells(), two.side_to_move());
  EXPECT_EQ(after_two.points[point_named("i8").index], (ExplorerCounts{3, 1, 1, 1}));
  EXPECT_EQ(after_two.points[point_named("g8").index], (ExplorerCounts{3, 1, 1, 1}));
  EXPECT_EQ(after_two.points[point_named("i9").index], ExplorerCounts{});

  // And from a position no game reached, a point may still lead to one that games reached.
  const BoardPosition i8_h9 = played("i8 h9");
  EXPECT_EQ(index_.counts(i8_h9.cells()), (ExplorerCounts{1, 0, 1, 0}));
  BoardPosition none;
  none.play(7, 7);
  none.play(7, 6);
  none.play(0, 0);
  none.take_back();
  EXPECT_EQ(index_.answer(none.cells(), none.side_to_move()).points[point_named("i8").index],
            (ExplorerCounts{3, 1, 1, 1}));
}

TEST_F(Explorer, ManyGamesThroughOnePositionKeepTheirTotals) {
  // Past the few entries an answer walks, a position's totals are kept aside: same numbers.
  std::vector<Game> games;
  for (int i = 0; i < 100; ++i) {
    games.push_back(game_of(i % 2 == 0 ? "h8 h9" : "h8 h7", i % 3 == 0 ? GameResult::BlackWon : GameResult::Unknown));
  }
  games.push_back(game_of("h8 i9", GameResult::Draw));
  const ExplorerIndex index = ExplorerIndex::build(games);
  const BoardPosition h8 = played("h8");
  const ExplorerAnswer answer = index.answer(h8.cells(), h8.side_to_move());
  EXPECT_EQ(answer.position, (ExplorerCounts{101, 34, 0, 1}));
  EXPECT_EQ(answer.points[point_named("h9").index], (ExplorerCounts{100, 34, 0, 0}));
  EXPECT_EQ(answer.points[point_named("g7").index], (ExplorerCounts{1, 0, 0, 1}));
  EXPECT_EQ(index.games_through(played("h8 i9").cells()), std::vector<std::uint32_t>{100});
}

TEST_F(Explorer, PassesAreNoPositionsAndBuildingStopsWhenTold) {
  GameBuilder builder;
  builder.play(builder.pass(builder.play(kGameStart, 7, 7)), 7, 6);  // h8 pass h9: both Black's
  std::vector<Game> games{builder.finish({}, GameResult::Unknown)};
  const ExplorerIndex index = ExplorerIndex::build(games);
  EXPECT_EQ(index.entry_count(), 3u);
  BoardPosition two_black;
  two_black.play(7, 7);
  two_black.play(0, 0);
  two_black.play(7, 6);
  std::array<std::uint8_t, kPointCount> cells = two_black.cells();
  cells[0] = static_cast<std::uint8_t>(Color::Empty);
  EXPECT_EQ(index.counts(cells).games, 1u);

  std::vector<Game> many(10000, games_.front());
  std::size_t calls = 0;
  const ExplorerIndex stopped = ExplorerIndex::build(many, [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, 20000u);
    EXPECT_LE(done, total);
    return ++calls < 2;
  });
  EXPECT_EQ(calls, 2u);
  EXPECT_EQ(stopped.game_count(), 0u);
  EXPECT_EQ(stopped.counts(BoardPosition().cells()), ExplorerCounts{});
}

}  // namespace
}  // namespace morvane

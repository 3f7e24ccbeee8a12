#include "core/board_position.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(BoardPosition, StartsEmptyWithBlackToMove) {
  BoardPosition board;
  board.play(7, 7);
  board.reset();
  EXPECT_TRUE(board.moves().empty());
  EXPECT_TRUE(board.redo().empty());
  EXPECT_EQ(board.side_to_move(), Color::Black);
  for (auto cell : board.cells()) EXPECT_EQ(cell, static_cast<std::uint8_t>(Color::Empty));
}

TEST(BoardPosition, StonesAlternateColours) {
  BoardPosition board;
  board.play(7, 7);
  board.play(8, 6);
  board.play(0, 14);
  EXPECT_EQ(board.cell(7, 7), Color::Black);
  EXPECT_EQ(board.cell(8, 6), Color::White);
  EXPECT_EQ(board.cell(0, 14), Color::Black);
  EXPECT_EQ(board.side_to_move(), Color::White);
  ASSERT_EQ(board.moves().size(), 3u);
  EXPECT_EQ(board.moves()[1], Point::at(8, 6));
}

TEST(BoardPosition, RefusedPlaysChangeNothingNotEvenRedo) {
  struct Case {
    int x, y;
  };
  for (const Case c : {Case{7, 7}, Case{15, 0}, Case{0, 15}, Case{-1, 3}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    BoardPosition board;
    board.play(7, 7);
    board.play(8, 8);
    board.take_back();
    board.play(c.x, c.y);
    EXPECT_EQ(board.moves().size(), 1u);
    EXPECT_EQ(board.redo().size(), 1u);
    EXPECT_EQ(board.side_to_move(), Color::White);
  }
}

TEST(BoardPosition, TakeBackAndReplayRestoreThePosition) {
  BoardPosition board;
  board.play(7, 7);
  board.play(8, 6);
  const auto cells = board.cells();
  board.take_back();
  board.take_back();
  EXPECT_EQ(board.side_to_move(), Color::Black);
  ASSERT_EQ(board.redo().size(), 2u);
  EXPECT_EQ(board.redo().back(), Point::at(7, 7));  // the most recently taken back is last
  board.replay();
  board.replay();
  EXPECT_EQ(board.cells(), cells);
  EXPECT_EQ(board.side_to_move(), Color::Black);
  EXPECT_TRUE(board.redo().empty());
}

TEST(BoardPosition, NewMoveDiscardsTheWholeRedoList) {
  BoardPosition board;
  board.play(7, 7);
  board.play(8, 6);
  board.take_back();
  board.take_back();
  board.play(3, 3);
  EXPECT_TRUE(board.redo().empty());
  board.take_back();
  board.take_back();  // nothing left: no effect
  EXPECT_EQ(board.redo().size(), 1u);
  board.replay();
  board.replay();  // redo empty: no effect
  EXPECT_EQ(board.moves().size(), 1u);
}

}  // namespace
}  // namespace morvane

/*
 * Checks what the rules add to a board: crosses on Black's forbidden points, the winning stones
 * and a status text. Tables of stone lists are turned into boards by position_of and judged by
 * rules_on_board with an option and a language; two tests go through a ViewerApp instead, so that
 * export state, file kind and options take part. The number of stones decides whose turn it is, so
 * adding one to a list changes what a case means.
 */
#include "app/rules_on_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/board_notation.h"

namespace morvane {
namespace {

using namespace testing_notation;

// Black's j8 would make threes on its row and its column; White is far away in the corners.
constexpr const char* kDoubleThreeBlack = "h8 i8 j10 j9";
// Four stones, as many as Black's, so Black is to move; a fifth black stone such as c3 hands the
// turn to White.
constexpr const char* kDoubleThreeWhite = "a15 a1 o15 o1";

// [SECTION] Crosses

TEST(RulesOnBoard, ForbiddenPointsOnlyWhileBlackIsToMoveAndTheOptionIsOn) {
  struct Case {
    const char* name;
    const char* black;
    bool option;
    std::vector<Point> crosses;
  };
  const Case cases[] = {
      {"Black to move", kDoubleThreeBlack, true, points_named("j8")},
      {"option off", kDoubleThreeBlack, false, {}},
      {"White to move", "h8 i8 j10 j9 c3", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RulesOnBoard rules = rules_on_board(position_of(c.black, kDoubleThreeWhite), c.option, UiLanguage::English);
    // The cross on j8 is expected in the first case alone: the option suppresses it in the second,
    // and the extra c3 makes it White's turn in the third.
    EXPECT_EQ(rules.forbidden_points, c.crosses);
    EXPECT_TRUE(rules.winning_stones.empty());
    // White's first stone, a15, is too far from h8 for the first three moves to form a named
    // opening, so no text is left to show.
    EXPECT_EQ(rules.status, "");
  }
}

TEST(RulesOnBoard, APictureInTheMakingLeavesOutTheMarksButNotTheWords) {
  struct Case {
    const char* name;
    ExportState state;
    bool marks;
  };
  const Case cases[] = {
      {"no capture", export_states::Idle{}, true},
      {"choosing a region", export_states::ImageSelecting{}, true},
      {"whole board about to be captured", export_states::ImageWholeBoard{}, false},
      {"picture captured", export_states::ImageCapture{}, false},
      {"GIF frame", export_states::GifWaiting{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerApp app;
    app.settings.ui_language = UiLanguage::English;
    app.exports.state = c.state;
    app.nav.board = position_of(kDoubleThreeBlack, kDoubleThreeWhite);
    // This board is unfinished with Black to move, so j8 gives one cross; in the three states that
    // leave the marks out the count drops to zero.
    EXPECT_EQ(rules_on_board(app).forbidden_points.size(), c.marks ? 1u : 0u);
    app.nav.board = position_of("d8 e8 f8 g8 h8", "d1 e1 f1 g1");
    const RulesOnBoard won = rules_on_board(app);
    EXPECT_EQ(won.winning_stones.size(), c.marks ? 5u : 0u);
    // Expected in all five states: the words stay even where the stones d8 to h8 are not marked.
    EXPECT_EQ(won.status, "Black wins");
  }
}

TEST(RulesOnBoard, DatabaseModeShowsTheBoardsPositionToo) {
  ViewerApp app;
  app.document.kind = FileKind::Database;
  const BoardPosition line = position_of(kDoubleThreeBlack, kDoubleThreeWhite);
  // The stones go in one at a time through play_move, so the moves pass through the app as a
  // user's would instead of being assigned to nav.board.
  for (const Point p : line.moves()) play_move(app, p.x(), p.y());
  EXPECT_EQ(rules_on_board(app).forbidden_points, points_named("j8"));
  // The expectation above holds without this option being set, so its default has to be on.
  app.options.show_forbidden_points = false;
  EXPECT_TRUE(rules_on_board(app).forbidden_points.empty());
}

// [SECTION] Winners

TEST(RulesOnBoard, AWinnerIsNamedAndItsStonesMarked) {
  struct Case {
    const char* name;
    const char* black;
    const char* white;
    UiLanguage language;
    std::vector<Point> stones;
    std::string status;
  };
  const Case cases[] = {
      {"Black's five", "d8 e8 f8 g8 h8", "d1 e1 f1 g1", UiLanguage::English, points_named("d8 e8 f8 g8 h8"),
       "Black wins"},
      {"in Japanese", "d8 e8 f8 g8 h8", "d1 e1 f1 g1", UiLanguage::Japanese, points_named("d8 e8 f8 g8 h8"),
       "黒の勝ち"},
      // d15 joins two and three white stones into six at once: White wins with more than five.
      {"White's six", "h8 j6 l4 n2 h2 b2", "a15 b15 c15 e15 f15 d15", UiLanguage::English,
       points_named("a15 b15 c15 d15 e15 f15"), "White wins"},
      {"in Korean", "h8 j6 l4 n2 h2 b2", "a15 b15 c15 e15 f15 d15", UiLanguage::Korean,
       points_named("a15 b15 c15 d15 e15 f15"), "백 승"},
      // Black is to move, and j8 would be forbidden, but the game is over.
      {"White's five before Black's double three", "h8 i8 j10 j9 c3", "a15 b15 c15 d15 e15", UiLanguage::English,
       points_named("a15 b15 c15 d15 e15"), "White wins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RulesOnBoard rules = rules_on_board(position_of(c.black, c.white), true, c.language);
    // The comparison is sensitive to order: for White's six the expected list names d15 between
    // c15 and e15, although White plays it last.
    EXPECT_EQ(rules.winning_stones, c.stones);
    EXPECT_EQ(rules.status, c.status);
    EXPECT_TRUE(rules.forbidden_points.empty()) << "no crosses once the game is over";
  }
}

// [SECTION] Openings and forbidden moves

TEST(RulesOnBoard, TheOpeningIsNamedInTheInterfacesLanguage) {
  struct Case {
    const char* name;
    const char* black;
    const char* white;
    UiLanguage language;
    std::string status;
  };
  // The pattern is Black h8, White h9 straight above it and Black i9 diagonally from it. A quarter
  // turn clockwise about h8 moves h9 to i8 and i9 to i7, which gives the turned case; its later
  // stones c3 and a1 do not remove the name. Shifting the same shape one column left, to g8, g9
  // and h9, loses it, because the first stone must be on the centre.
  const Case cases[] = {
      {"Kagetsu in Japanese", "h8 i9", "h9", UiLanguage::Japanese, "珠型：花月"},
      {"Kagetsu in English", "h8 i9", "h9", UiLanguage::English, "Opening: Kagetsu"},
      {"in Chinese characters", "h8 i9", "h9", UiLanguage::ChineseSimplified, "开局：花月"},
      {"in Hangul", "h8 i9", "h9", UiLanguage::Korean, "주형: 화월"},
      {"turned a quarter, later in the game", "h8 i7 c3", "i8 a1", UiLanguage::English, "Opening: Kagetsu"},
      {"only two moves", "h8", "h9", UiLanguage::English, ""},
      {"White's stone too far", "h8 i9", "h10", UiLanguage::English, ""},
      {"not from the centre", "g8 h9", "g9", UiLanguage::English, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules_on_board(position_of(c.black, c.white), true, c.language).status, c.status);
  }
}

TEST(RulesOnBoard, AForbiddenLastMoveIsSaidWithItsReason) {
  struct Case {
    const char* name;
    const char* black;
    const char* white;
    UiLanguage language;
    std::string status;
  };
  // The last stone in Black's list is the move being judged. For the double four, h8 completes d8
  // e8 f8 h8 with a gap at g8, and h12 h11 h10 h8 with a gap at h9. For the overline, f8 fills the
  // hole in c8 d8 e8 g8 h8 and makes six. In the final case White has played last, on the very
  // point that would be forbidden to Black, and nothing is said.
  const Case cases[] = {
      {"double three", "h8 i8 j10 j9 j8", kDoubleThreeWhite, UiLanguage::English, "Forbidden move: double three"},
      {"double four", "d8 e8 f8 h12 h11 h10 h8", "a1 b1 c1 a3 b3 c3", UiLanguage::English,
       "Forbidden move: double four"},
      {"overline", "c8 d8 e8 g8 h8 f8", "a1 b1 c1 a3 b3", UiLanguage::English, "Forbidden move: overline"},
      {"overline in Japanese", "c8 d8 e8 g8 h8 f8", "a1 b1 c1 a3 b3", UiLanguage::Japanese, "禁手（長連）"},
      {"after an opening", "h8 i9 i8 j10 j9 j8", "h9 a15 a1 o15 o1", UiLanguage::English,
       "Opening: Kagetsu | Forbidden move: double three"},
      {"a White move is never forbidden", "h8 i8 j10 j9 c3", "a15 a1 o15 o1 j8", UiLanguage::English, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules_on_board(position_of(c.black, c.white), true, c.language).status, c.status);
  }
}

}  // namespace
}  // namespace morvane

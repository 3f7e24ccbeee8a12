// The two small windows over the main window: the deletion confirmation and the
// board-text window with its keys and its width limit.

#include <functional>

#include "app/open_flow.h"
#include "app/search.h"
#include "app/text_edit.h"
#include "tests/app/test_questions.h"
#include "ui/board_geometry.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

using testing_questions::asked_to_delete;

TEST(ConfirmWindow, YesOrEnterDeletesTheMoveNoOrEscapeKeepsIt) {
  struct Case {
    const char* name;
    bool deletes;
    std::function<void(UiHarness&)> answer;
  };
  const Case cases[] = {
      {"Yes", true, [](UiHarness& ui) { ui.click("delete_yes"); }},
      {"Enter", true, [](UiHarness& ui) { ui.press(ImGuiKey_Enter); }},
      {"No", false, [](UiHarness& ui) { ui.click("delete_no"); }},
      {"Escape", false, [](UiHarness& ui) { ui.press(ImGuiKey_Escape); }},
      {"raw Escape between frames", false, [](UiHarness& ui) { ui.keys.escape_presses = 1; ui.frame(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    play_move(ui.app, 7, 7);
    request_delete(ui.app);
    ui.frame();
    EXPECT_TRUE(ui.window_visible("###confirm_delete"));
    c.answer(ui);
    EXPECT_FALSE(asked_to_delete(ui.app));
    EXPECT_EQ(ui.app.nav.board.moves().size(), c.deletes ? 0u : 1u);
    EXPECT_EQ(ui.app.document.tree.find_child(kRootNode, 7, 7).has_value(), !c.deletes);
    ui.frame();
    EXPECT_FALSE(ui.window_visible("###confirm_delete"));
  }
}

TEST(ConfirmWindow, LeavesEnterAndEscapeToAnOpenBoardTextWindow) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  request_delete(ui.app);
  open_board_text_editor(ui.app, 8, 6);
  ui.frames(2);
  ui.press(ImGuiKey_Escape);
  EXPECT_FALSE(ui.app.text_edit.open);
  EXPECT_TRUE(asked_to_delete(ui.app).has_value());
}

// Questions come one at a time, and a key answers only the one shown: not the next one,
// nor the search window, whose keys wait with the board.
TEST(ConfirmWindow, OneEscapeAnswersOneQuestionAndNothingElse) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  open_search(ui.app);
  ui.frames(2);  // the search window takes the keyboard
  request_delete(ui.app);
  ASSERT_EQ(request_open(ui.app, ui.settings_dir / "next.lib"), OpenOutcome::Asking);
  ui.frame();
  EXPECT_TRUE(ui.window_visible("###confirm_delete"));
  EXPECT_FALSE(ui.window_visible("###unsaved_question"));

  ui.press(ImGuiKey_Escape);
  EXPECT_FALSE(asked_to_delete(ui.app).has_value());
  EXPECT_EQ(ui.app.nav.board.moves().size(), 1u);
  EXPECT_TRUE(ui.window_visible("###unsaved_question"));
  EXPECT_TRUE(ui.app.search.open);

  ui.press(ImGuiKey_Escape);
  EXPECT_FALSE(question_waiting(ui.app.questions));
  EXPECT_TRUE(ui.app.search.open);
  ui.press(ImGuiKey_Escape);
  EXPECT_FALSE(ui.app.search.open) << "with no question left the keys are the search window's again";
}

struct BoardTextHarness : UiHarness {
  BoardTextHarness() {
    open_board_text_editor(app, 7, 7);
    frames(2);  // the field takes the keyboard focus
  }
};

TEST(TextEditWindow, ShowsThePointAndCutsTypingToWidthFour) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"abcde", "abcd"},
      {"あいう", "あい"},
      {"aあい", "aあ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    BoardTextHarness ui;
    EXPECT_TRUE(ui.window_visible("###board_text"));
    ui.type(c.typed);
    ui.frame();
    EXPECT_EQ(ui.app.text_edit.buffer, c.kept);
    // What the field itself holds is cut too, so the extra characters never show.
    ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetActiveID());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->CurLenA, static_cast<int>(std::string(c.kept).size()));
  }
}

TEST(TextEditWindow, EnterAndOkApplyEscapeAndCancelDoNot) {
  struct Case {
    const char* name;
    bool applies;
    std::function<void(UiHarness&)> close;
  };
  const Case cases[] = {
      {"OK", true, [](UiHarness& ui) { ui.click("board_text_ok"); }},
      {"Enter", true, [](UiHarness& ui) { ui.press(ImGuiKey_Enter); }},
      {"raw Enter between frames", true, [](UiHarness& ui) { ui.keys.enter_presses = 1; ui.frame(); }},
      {"Cancel", false, [](UiHarness& ui) { ui.click("board_text_cancel"); }},
      {"Escape", false, [](UiHarness& ui) { ui.press(ImGuiKey_Escape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardTextHarness ui;
    ui.type("A");
    c.close(ui);
    EXPECT_FALSE(ui.app.text_edit.open);
    EXPECT_EQ(board_text_prefill(ui.app, 7, 7), c.applies ? "A" : "");
    EXPECT_EQ(ui.app.document.tree.find_child(kRootNode, 7, 7).has_value(), c.applies);
  }
}

// Clicks last several frames, as a person's do; none of them may lose the button to the
// text field while the window is open.
TEST(TextEditWindow, ClicksOnTheToolbarAndTheBoardWorkWhileItIsOpen) {
  BoardTextHarness ui;
  ui.click("text_edit_mode");
  EXPECT_TRUE(ui.app.text_edit.mode);

  // A click on another point moves the window there, and the field takes the keyboard again.
  ui.frames(2);
  const ImRect rect = ui.controls.at("##board_square");
  const ScreenPoint c11 = point_centre({rect.Min.x, rect.Min.y, rect.GetWidth()}, 2, 4);
  ui.click_at(ImVec2(c11.x, c11.y));
  EXPECT_EQ(ui.app.text_edit.point, (BoardCoord{2, 4}));
  EXPECT_TRUE(ui.app.nav.board.moves().empty());
  ui.frames(2);  // the field takes the keyboard again
  ui.type("Z");
  ui.press(ImGuiKey_Enter);
  EXPECT_FALSE(ui.app.text_edit.open);
  EXPECT_EQ(board_text_prefill(ui.app, 2, 4), "Z");
}

}  // namespace
}  // namespace morvane::testing

// The two small windows over the main window: the deletion confirmation and the
// board-text window with its keys and its width limit.

#include <functional>

#include "app/text_edits.h"
#include "app/ui_text.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

TEST(ConfirmWindow, YesDeletesTheMoveAndNoKeepsIt) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    UiHarness ui;
    play_move(ui.app, 7, 7);
    request_delete(ui.app);
    ui.frame();
    EXPECT_TRUE(ui.window_visible("Confirm Deletion"));
    ui.click(yes ? "Yes" : "No");
    EXPECT_FALSE(ui.app.pending_delete);
    EXPECT_EQ(ui.app.board.moves().size(), yes ? 0u : 1u);
    EXPECT_EQ(ui.app.tree.find_child(kRootNode, 7, 7).has_value(), !yes);
    ui.frame();
    EXPECT_FALSE(ui.window_visible("Confirm Deletion"));
  }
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
    EXPECT_TRUE(ui.window_visible("Text Edit"));
    ui.type(c.typed);
    ui.frame();
    EXPECT_EQ(ui.app.text_edit.text_edit_buffer, c.kept);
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
      {"OK", true, [](UiHarness& ui) { ui.click("OK"); }},
      {"Enter", true, [](UiHarness& ui) { ui.press(ImGuiKey_Enter); }},
      {"raw Enter between frames", true, [](UiHarness& ui) { ui.keys.enter_presses = 1; ui.frame(); }},
      {"Cancel", false, [](UiHarness& ui) { ui.click("Cancel"); }},
      {"Escape", false, [](UiHarness& ui) { ui.press(ImGuiKey_Escape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardTextHarness ui;
    ui.type("A");
    c.close(ui);
    EXPECT_FALSE(ui.app.text_edit.text_edit_open);
    EXPECT_EQ(board_text_prefill(ui.app, 7, 7), c.applies ? "A" : "");
    EXPECT_EQ(ui.app.tree.find_child(kRootNode, 7, 7).has_value(), c.applies);
  }
}

}  // namespace
}  // namespace morvane::testing

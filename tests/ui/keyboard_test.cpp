// The keyboard and the wheel walk the record and reach the commands, but never while a
// text field has the keyboard; presses the window system reported count even when ImGui's
// key state never saw them.

#include <GLFW/glfw3.h>

#include "tests/app/test_questions.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

using testing_questions::asked_to_delete;

// Two lines from the centre; (8,8) (9,9) is played last, so (8,8) comes first among the
// centre's children.
void two_lines(ViewerApp& app) {
  play_line(app, {{7, 7}, {6, 6}});
  undo_all(app);
  play_line(app, {{7, 7}, {8, 8}, {9, 9}});
  undo_all(app);
}

std::size_t stones(const UiHarness& ui) { return ui.app.nav.board.moves().size(); }

TEST(Keyboard, KeysWalkTheLineTheBoardCameFrom) {
  UiHarness ui;
  two_lines(ui.app);
  struct Step {
    ImGuiKey key;
    std::vector<Point> board;
  };
  const std::vector<Step> steps = {
      {ImGuiKey_End, line({{7, 7}, {8, 8}, {9, 9}})},
      {ImGuiKey_LeftArrow, line({{7, 7}, {8, 8}})},
      {ImGuiKey_DownArrow, line({{7, 7}, {6, 6}})},
      {ImGuiKey_Backspace, line({{7, 7}})},
      {ImGuiKey_RightArrow, line({{7, 7}, {6, 6}})},  // where it came from, not the first child
      {ImGuiKey_UpArrow, line({{7, 7}, {8, 8}})},
      {ImGuiKey_Home, {}},
      {ImGuiKey_PageDown, line({{7, 7}, {8, 8}, {9, 9}})},
      {ImGuiKey_PageUp, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    ui.press(step.key);
    EXPECT_EQ(ui.app.nav.board.moves(), step.board);
  }
}

TEST(Keyboard, ATextFieldKeepsItsKeysAndAQuestionStopsTheWalk) {
  UiHarness ui;
  two_lines(ui.app);
  ui.press(ImGuiKey_End);
  ASSERT_EQ(stones(ui), 3u);
  ui.click("##comment");
  ASSERT_TRUE(ImGui::GetIO().WantTextInput);
  ui.press(ImGuiKey_LeftArrow);
  ui.press(ImGuiKey_Home);
  EXPECT_EQ(stones(ui), 3u);

  ui.click("##board_square");  // away from the field, onto the centre stone: no move
  ASSERT_FALSE(ImGui::GetIO().WantTextInput);
  ui.press(ImGuiKey_Delete);
  ASSERT_TRUE(asked_to_delete(ui.app));
  ui.press(ImGuiKey_Home);
  EXPECT_EQ(stones(ui), 3u);
}

TEST(Keyboard, ReportedPressesCountOnceEachWithTheirModifiers) {
  UiHarness ui;
  two_lines(ui.app);
  const int right = ImGui::GetKeyIndex(ImGuiKey_RightArrow);
  ui.keys.presses = {{right}, {right, false, true}};  // pressed and released between two frames
  ui.frame();
  EXPECT_EQ(stones(ui), 2u);

  struct Case {
    const char* name;
    KeyPress press;
    bool dialog;
    bool saving;
  };
  const Case cases[] = {
      {"Ctrl+O", {GLFW_KEY_O, true, false}, true, false},
      {"Ctrl+S", {GLFW_KEY_S, true, false}, true, true},  // no file yet: Save asks where
      {"Ctrl+Shift+S", {GLFW_KEY_S, true, true}, true, true},
      {"S alone", {GLFW_KEY_S, false, false}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.desktop.requests.clear();
    ui.keys.presses = {c.press, c.press};  // a held key repeats; one dialog is enough
    ui.frame();
    ASSERT_EQ(ui.desktop.requests.size(), c.dialog ? 1u : 0u);
    if (c.dialog) {
      EXPECT_EQ(ui.desktop.requests.front().saving, c.saving);
    }
  }

  ui.keys.presses = {{GLFW_KEY_F1}};
  ui.frame();
  EXPECT_TRUE(ui.app.windows.about);
}

TEST(Keyboard, TheWheelOverTheBoardStepsBackAndForward) {
  UiHarness ui;
  two_lines(ui.app);
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ui.controls.at("##board_square").GetCenter();
  ui.frame();
  for (const auto& [wheel, expected] : {std::pair{-1.0f, 1u}, {-2.0f, 3u}, {1.0f, 2u}}) {
    io.MouseWheel = wheel;
    ui.frame();
    EXPECT_EQ(stones(ui), expected);
  }
  io.MousePos = ui.controls.at("open_file").GetCenter();  // away from the board, nothing
  ui.frame();
  io.MouseWheel = 1.0f;
  ui.frame();
  EXPECT_EQ(stones(ui), 2u);
}

}  // namespace
}  // namespace morvane::testing

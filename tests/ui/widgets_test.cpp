// Every secondary window fits the main window, however small the screen or large its
// scale, with the buttons that answer it in reach; Escape closes the windows that can be
// closed; a window placed beside the board keeps off it where there is room.

#include <functional>
#include <vector>

#include "app/export_flow.h"
#include "app/navigation.h"
#include "app/search.h"
#include "app/text_edit.h"
#include "ui/content_scale.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

bool inside(const ImRect& inner, const ImRect& outer) {
  return inner.Min.x >= outer.Min.x && inner.Min.y >= outer.Min.y && inner.Max.x <= outer.Max.x &&
         inner.Max.y <= outer.Max.y;
}

struct SecondaryWindow {
  const char* window;
  std::function<void(ViewerApp&)> open;
  std::vector<const char*> buttons;  // each must lie whole inside the window and the screen
};

const std::vector<SecondaryWindow>& secondary_windows() {
  static const std::vector<SecondaryWindow> windows = {
      {"###settings", [](ViewerApp& app) { app.windows.settings = true; }, {"save_settings"}},
      {"###about", [](ViewerApp& app) { open_about_window(app.windows); }, {}},
      {"###gif_settings",
       [](ViewerApp& app) {
         play_move(app, 7, 7);
         open_gif_settings(app);
       },
       {"gif_save_whole_board", "gif_save_range"}},
      {"###search_window", [](ViewerApp& app) { open_search(app); }, {}},
      {"###confirm_delete",
       [](ViewerApp& app) {
         play_move(app, 7, 7);
         request_delete(app);
       },
       {"delete_yes", "delete_no"}},
      {"###board_text", [](ViewerApp& app) { open_board_text_editor(app, 7, 7); }, {"board_text_ok", "board_text_cancel"}},
  };
  return windows;
}

TEST(SecondaryWindows, FitTheMainWindowAt800By600AndAt150Percent) {
  for (const float scale : {1.0f, 1.5f}) {
    for (const SecondaryWindow& c : secondary_windows()) {
      SCOPED_TRACE(std::string(c.window) + " at " + std::to_string(scale));
      UiHarness ui(ImVec2(800.0f, 600.0f));
      apply_content_scale(ui.ui, scale);
      ui.frames(4);
      c.open(ui.app);
      ui.frames(8);  // windows fitted to their content settle over a few frames
      ImGuiWindow* window = ImGui::FindWindowByName(c.window);
      ASSERT_NE(window, nullptr);
      ASSERT_TRUE(window->Active);
      const ImRect screen(0.0f, 0.0f, 800.0f, 600.0f);
      EXPECT_TRUE(inside(window->Rect(), screen))
          << window->Pos.x << "," << window->Pos.y << " " << window->Size.x << "x" << window->Size.y;
      for (const char* button : c.buttons) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(ui.controls.contains(button));
        EXPECT_TRUE(inside(ui.controls.at(button), window->Rect()));
      }
    }
  }
}

TEST(SecondaryWindows, EscapeClosesTheOneThatHasTheKeyboard) {
  struct Case {
    const char* window;
    std::function<void(ViewerApp&)> open;
    std::function<bool(const ViewerApp&)> shown;
  };
  const Case cases[] = {
      {"###settings", [](ViewerApp& app) { app.windows.settings = true; },
       [](const ViewerApp& app) { return app.windows.settings; }},
      {"###about", [](ViewerApp& app) { open_about_window(app.windows); },
       [](const ViewerApp& app) { return app.windows.about; }},
      {"###gif_settings", [](ViewerApp& app) { open_gif_settings(app); },
       [](const ViewerApp& app) { return app.exports.gif_window; }},
      {"###search_window", [](ViewerApp& app) { open_search(app); },
       [](const ViewerApp& app) { return app.search.open; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    UiHarness ui;
    c.open(ui.app);
    ui.frames(3);
    ASSERT_TRUE(c.shown(ui.app));
    ui.keys.escape_presses = 1;
    ui.frame();
    EXPECT_FALSE(c.shown(ui.app));
  }

  // A question waiting takes Escape for itself: the window behind it stays.
  UiHarness ui;
  open_about_window(ui.app.windows);
  ui.frames(3);
  play_move(ui.app, 7, 7);
  request_delete(ui.app);
  ui.frames(2);
  ui.keys.escape_presses = 1;
  ui.frame();
  EXPECT_TRUE(ui.app.windows.about);
}

// The search window goes over the record panel where it has room there, not over the board
// it shows results on; where no side has room it covers as little of the board as it can.
TEST(SecondaryWindows, SearchKeepsOffTheBoardWhereThereIsRoom) {
  struct Case {
    ImVec2 display;
    bool off_the_board;
  };
  const Case cases[] = {{ImVec2(1920.0f, 1200.0f), true}, {ImVec2(1280.0f, 860.0f), true}, {ImVec2(800.0f, 600.0f), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display.x);
    UiHarness ui(c.display);
    ui.frames(2);
    open_search(ui.app);
    ui.frames(4);
    ImGuiWindow* window = ImGui::FindWindowByName("###search_window");
    ASSERT_NE(window, nullptr);
    const ImRect board = ui.controls.at("##board_square");
    EXPECT_TRUE(inside(window->Rect(), ImRect(ImVec2(0.0f, 0.0f), c.display)));
    EXPECT_EQ(!window->Rect().Overlaps(board), c.off_the_board);
  }
}

}  // namespace
}  // namespace morvane::testing

// The frame as a whole: where the record panel goes, the Delete key, the language switch,
// and that every symbol and every word of the interface, in each language, is in the font atlas.

#include <filesystem>

#include "app/texts.h"
#include "core/utf8.h"
#include "platform/desktop/font_discovery.h"
#include "platform/utf8_path.h"
#include "tests/app/test_questions.h"
#include "ui/glyph_map.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

using testing_questions::asked_to_delete;

ImGuiWindow* window_named(const char* name) {
  ImGuiWindow* window = ImGui::FindWindowByName(name);
  return window != nullptr && window->WasActive ? window : nullptr;
}

// On the right the panel takes what the board, sized by the height, leaves beside it.
TEST(Frame, RecordPanelGoesRightOnWideWindowsAndDownOnTallOnes) {
  struct Case {
    ImVec2 display;
    const char* panel;
    ImVec2 panel_size;  // x 0: beside the board
  };
  const Case cases[] = {
      {ImVec2(1000, 800), "##side_panel", ImVec2(0, 0)},
      {ImVec2(2560, 1440), "##side_panel", ImVec2(0, 0)},
      {ImVec2(1000, 1000), "##side_panel", ImVec2(280, 0)},  // no room beside: the usual width
      {ImVec2(700, 1000), "##bottom_panel", ImVec2(700, 400)},
      {ImVec2(80, 60), "##side_panel", ImVec2(80, 0)},  // never wider than the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    UiHarness ui(c.display);
    ui.frame();
    ImGuiWindow* panel = window_named(c.panel);
    ASSERT_NE(panel, nullptr);
    if (c.panel_size.x > 0) {
      EXPECT_FLOAT_EQ(panel->Size.x, c.panel_size.x);
    } else {
      const ImRect board = ui.controls.at("##board_square");
      EXPECT_GT(panel->Size.x, 280);
      EXPECT_GE(panel->Pos.x, board.Max.x);
      EXPECT_LT(panel->Pos.x - board.Max.x, 0.06f * board.GetWidth() + 2.0f * ImGui::GetStyle().WindowPadding.x);
    }
    if (c.panel_size.y > 0) {
      EXPECT_FLOAT_EQ(panel->Size.y, c.panel_size.y);
    }
    EXPECT_FLOAT_EQ(panel->Pos.x + panel->Size.x, c.display.x);
  }
}

TEST(Frame, EachPlacementRemembersItsOwnSize) {
  UiHarness ui;
  ui.ui.panels.side_width = 350;
  ui.frame();
  ImGui::GetIO().DisplaySize = ImVec2(700, 1000);
  ui.frames(2);
  ASSERT_NE(window_named("##bottom_panel"), nullptr);
  EXPECT_FLOAT_EQ(window_named("##bottom_panel")->Size.y, 400);
  ImGui::GetIO().DisplaySize = ImVec2(1000, 800);
  ui.frames(2);
  ASSERT_NE(window_named("##side_panel"), nullptr);
  EXPECT_FLOAT_EQ(window_named("##side_panel")->Size.x, 350);
}

TEST(Frame, DeleteKeyAsksForTheShownMoveUnlessADialogIsUp) {
  struct Case {
    const char* name;
    std::function<void(ViewerApp&)> setup;
    bool asks;
  };
  const Case cases[] = {
      {"at the root", [](ViewerApp&) {}, false},
      {"on a move", [](ViewerApp& app) { play_move(app, 7, 7); }, true},
      {"board-text window open",
       [](ViewerApp& app) {
         play_move(app, 7, 7);
         app.text_edit.open = true;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    c.setup(ui.app);
    ui.frame();
    ui.press(ImGuiKey_Delete);
    EXPECT_EQ(asked_to_delete(ui.app).has_value(), c.asks);
  }
}

TEST(Frame, DeleteAsksEvenWhileATextFieldHasTheKeyboard) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  ui.app.windows.settings = true;
  ui.frame();
  ImGui::GetIO().KeyCtrl = true;  // Ctrl+click turns the drag field into a text field
  ui.click("##max_nodes");
  ImGui::GetIO().KeyCtrl = false;
  ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "a text field holds the keyboard";
  ui.press(ImGuiKey_Delete);
  EXPECT_EQ(asked_to_delete(ui.app), ui.app.nav.current_node);
}

TEST(Frame, DeleteCountsARawPressThatImGuiNeverSawAndDoesNotReplaceAPendingOne) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  const NodeIndex first = *ui.app.nav.current_node;
  ui.keys.delete_presses = 1;  // pressed and released between two frames
  ui.frame();
  EXPECT_EQ(asked_to_delete(ui.app), first);

  play_move(ui.app, 8, 8);
  ui.press(ImGuiKey_Delete);
  EXPECT_EQ(asked_to_delete(ui.app), first);
}

TEST(Frame, LanguageSwitchRelabelsTheInterfaceInTheNextFrame) {
  UiHarness ui;
  ui.app.windows.settings = true;
  ui.frame();
  EXPECT_EQ(ui.control_texts.at("open_file"), "Open File");
  EXPECT_EQ(ui.control_texts.at("show_branches"), "Show branches");
  EXPECT_TRUE(ui.window_visible("###settings"));

  ui.click("##ui_language");
  ui.click("ui_language=Japanese");
  EXPECT_EQ(ui.app.settings.ui_language, UiLanguage::Japanese);
  ui.control_texts.clear();
  ui.frame();
  EXPECT_EQ(ui.control_texts.at("open_file"), "ファイルを開く");
  EXPECT_EQ(ui.control_texts.at("show_branches"), "分岐を表示する");
  EXPECT_TRUE(ui.window_visible("###settings"));
}

// Every character the interface shows must have its own glyph, in every language: the
// symbols through the icon font, the words through the system's Japanese, Korean and
// Chinese fonts behind the default one.
TEST(Frame, EveryTextOfEveryLanguageIsBaked) {
  const std::vector<std::string> fallbacks = installed_fallback_fonts();
  if (fallbacks.empty()) GTEST_SKIP() << "no CJK font installed";
  UiHarness ui(ImVec2(1000, 800), fallbacks);
  std::vector<std::string> shown;
  for (int language = 0; language < kUiLanguageCount; ++language) {
    for (int id = 0; id < kTextCount; ++id) shown.emplace_back(text(static_cast<Text>(id), static_cast<UiLanguage>(language)));
  }
  for (const std::string& label : shown) ui.fonts.text(label);  // as the windows hand them over
  ui.frame();  // the atlas is rebuilt before it
  for (const std::string& label : shown) {
    SCOPED_TRACE(label);
    const std::string mapped = to_imgui_text(label);
    for (ImFont* font : {ui.fonts.font(FontStack::kBaseSize), ui.fonts.font(FontStack::kLabelSize)}) {
      std::size_t pos = 0;
      while (pos < mapped.size()) {
        const char32_t c = next_code_point(mapped, pos);
        ASSERT_LE(c, 0xFFFFu);
        EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << "U+" << std::hex << unsigned(c);
      }
    }
  }
}

}  // namespace
}  // namespace morvane::testing

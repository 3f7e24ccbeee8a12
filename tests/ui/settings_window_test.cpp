// The settings window changing the settings in place, and "💾 Save".

#include <fstream>
#include <sstream>

#include "platform/desktop/font_discovery.h"
#include "app/document.h"
#include "app/texts.h"
#include "ui/content_scale.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

// Tall enough for every setting to show without scrolling; small screens have tests of
// their own.
struct SettingsHarness : UiHarness {
  SettingsHarness() : UiHarness(ImVec2(1000.0f, 1100.0f)) {
    app.windows.settings = true;
    frame();
  }
};

TEST(SettingsWindow, CheckBoxesEditTheSettingsAndShowBranchesHidesItsRows) {
  SettingsHarness ui;
  ui.click("stone_shading");
  EXPECT_FALSE(ui.app.settings.stone_shading);
  ui.click("show_numbers");
  EXPECT_FALSE(ui.app.settings.show_numbers);

  ui.click("show_branch_text");
  EXPECT_FALSE(ui.app.settings.show_branch_text);
  ui.click("show_branches");
  EXPECT_FALSE(ui.app.settings.show_branches);
  ui.controls.clear();
  ui.frame();
  EXPECT_FALSE(ui.controls.contains("show_branch_text"));
  EXPECT_FALSE(ui.controls.contains("##top_branch_highlight_count"));

  ui.click("show_branches");
  EXPECT_TRUE(ui.controls.contains("show_branch_text"));
  EXPECT_FALSE(ui.app.settings.show_branch_text) << "the hidden rows keep their values";
}

TEST(SettingsWindow, DragValuesStayInTheirRanges) {
  struct Case {
    std::uint64_t SettingsData::*field;
    std::uint64_t from_file;
    std::uint64_t shown;
  };
  const Case cases[] = {
      {&SettingsData::max_nodes, 5, 100000},
      {&SettingsData::max_nodes, 900000000, 100000000},
      {&SettingsData::top_branch_highlight_count, 99, 15},
      {&SettingsData::max_nodes, 123456, 123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from_file);
    SettingsHarness ui;
    ui.app.settings.*c.field = c.from_file;
    ui.frame();
    EXPECT_EQ(ui.app.settings.*c.field, c.shown);
  }
}

TEST(SettingsWindow, DraggingTheNodeLimitDownStopsAtItsLowestValue) {
  SettingsHarness ui;
  ui.app.settings.max_nodes = 150000;
  ui.frame();
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ui.controls.at("##max_nodes").GetCenter();
  ui.frame();
  io.MouseDown[0] = true;
  ui.frame();
  for (int i = 0; i < 10; ++i) {
    io.MousePos.x -= 5;  // 10,000 per point: far more than enough
    ui.frame();
  }
  io.MouseDown[0] = false;
  ui.frame();
  EXPECT_EQ(ui.app.settings.max_nodes, 100000u);
}

TEST(SettingsWindow, CombosSetTheEncodingAndTheFont) {
  SettingsHarness ui;
  ui.click("##text_encoding");
  ui.click("text_encoding=UTF8");
  EXPECT_EQ(ui.app.settings.text_encoding, TextEncoding::UTF8);

  // An encoding accepted for the open file gives way to one chosen here, even the one
  // the setting already has.
  ui.app.document.path = "accepted.lib";
  ui.app.document.chosen_encoding = TextEncoding::GBK;
  remember_file_encoding(ui.app.options, "accepted.lib", TextEncoding::GBK);
  ui.frame();
  ui.click("##text_encoding");
  ui.click("text_encoding=UTF8");
  EXPECT_EQ(document_encoding(ui.app), TextEncoding::UTF8);
  EXPECT_EQ(remembered_file_encoding(ui.app.options, "accepted.lib"), std::nullopt);

  ui.app.settings.font_list = {{"/fonts/a.ttf", "Alpha"}, {"/fonts/b.ttc", "Beta / Beta UI"}};
  ui.app.settings.font_path = "/fonts/a.ttf";
  ui.frame();
  ui.click("##font");
  ui.click("Beta / Beta UI");
  EXPECT_EQ(ui.app.settings.font_path, "/fonts/b.ttc");
  EXPECT_FALSE(ui.fonts.has_custom_font()) << "a font that can't be read changes nothing";
}

// A font chosen shows at once, as a language chosen does, without waiting for Save.
TEST(SettingsWindow, AChosenFontIsInstalledAtOnce) {
  const std::string font = installed_default_font();
  if (font.empty()) GTEST_SKIP() << "no font installed";
  SettingsHarness ui;
  ui.app.settings.font_list = {{"/fonts/a.ttf", "Alpha"}, {font, "Installed"}};
  ui.frame();
  ui.click("##font");
  ui.click("Installed");
  EXPECT_EQ(ui.app.settings.font_path, font);
  EXPECT_TRUE(ui.fonts.has_custom_font());
  EXPECT_FALSE(std::filesystem::exists(ui.ui.settings_file)) << "nothing is written before Save";
}

// Without a font for its characters the interface speaks English, says why in English, and
// the file keeps the language set; with one it speaks the language.
TEST(SettingsWindow, ALanguageNoFontDrawsGivesWayToEnglishAndSaysSo) {
  {
    UiHarness ui;  // no fonts behind ImGui's own and the icons
    ui.app.settings.ui_language = UiLanguage::Korean;
    keep_interface_language_readable(ui.app, ui.fonts);
    EXPECT_EQ(ui.app.settings.ui_language, UiLanguage::English);
    ASSERT_TRUE(ui.app.status.notice);
    EXPECT_EQ(*ui.app.status.notice, text(Text::FontsLackLanguageAtStart, UiLanguage::English));
    ui.frame();
    EXPECT_EQ(ui.control_texts.at("status_notice"), *ui.app.status.notice);
    EXPECT_NE(serialize_settings(ui.app.settings).find("\"ui_language\": \"Korean\""), std::string::npos);

    // Chosen in the settings anyway, the language is the user's: shown (with the notice
    // saying why it can't be read) and kept; English takes the notice away.
    ui.app.windows.settings = true;
    ui.frame();
    ui.click("##ui_language");
    ui.click("ui_language=Japanese");
    EXPECT_EQ(ui.app.settings.ui_language, UiLanguage::Japanese);
    EXPECT_EQ(ui.app.status.notice, text(Text::FontsLackLanguage, UiLanguage::English));
    EXPECT_NE(serialize_settings(ui.app.settings).find("\"ui_language\": \"Japanese\""), std::string::npos);
    ui.click("##ui_language");
    ui.click("ui_language=English");
    EXPECT_FALSE(ui.app.status.notice);
  }
  const std::vector<std::string> fallbacks = installed_fallback_fonts();
  if (fallbacks.empty()) GTEST_SKIP() << "no CJK font installed";
  UiHarness ui(ImVec2(1000, 800), fallbacks);
  ui.app.settings.ui_language = UiLanguage::Korean;
  keep_interface_language_readable(ui.app, ui.fonts);
  EXPECT_EQ(ui.app.settings.ui_language, UiLanguage::Korean);
  EXPECT_FALSE(ui.app.status.notice);
}

// At 800 × 600 and at 150 % the settings scroll, and Save stays in view under them and
// saves.
TEST(SettingsWindow, SaveIsInReachOnASmallScreen) {
  for (const float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    UiHarness ui(ImVec2(800.0f, 600.0f));
    apply_content_scale(ui.ui, scale);
    ui.frames(4);
    ui.app.windows.settings = true;
    ui.frames(8);
    const ImRect save = ui.controls.at("save_settings");
    EXPECT_LE(save.Max.y, 600.0f);
    EXPECT_GE(save.Min.y, 300.0f) << "Save is under the settings";
    ui.click("save_settings");
    EXPECT_TRUE(std::filesystem::exists(ui.ui.settings_file));
  }
}

// The open file's own encoding is chosen out of all of them, the single-byte code pages
// too, which the settings file cannot name: remembered for the file in the options, the
// setting untouched. A file that declares its encoding offers no choice.
TEST(SettingsWindow, TheOpenFilesEncodingIsChosenOutOfEveryEncoding) {
  SettingsHarness ui;
  EXPECT_FALSE(ui.controls.contains("##file_encoding")) << "no file is open";
  ui.app.document.path = "база.lib";
  ui.frame();
  ui.click("##file_encoding");
  ui.click("file_encoding=" + std::to_string(static_cast<int>(TextEncoding::Windows1251)));
  EXPECT_EQ(document_encoding(ui.app), TextEncoding::Windows1251);
  EXPECT_EQ(remembered_file_encoding(ui.app.options, "база.lib"), TextEncoding::Windows1251);
  EXPECT_EQ(ui.app.settings.text_encoding, default_settings().text_encoding);
  ui.click("##file_encoding");
  ui.click("file_encoding=" + std::to_string(static_cast<int>(TextEncoding::Windows1252)));
  EXPECT_EQ(document_encoding(ui.app), TextEncoding::Windows1252);

  ui.app.document.declared_encoding = TextEncoding::UTF8;
  ui.controls.clear();
  ui.frames(2);
  EXPECT_FALSE(ui.controls.contains("##file_encoding"));
}

TEST(SettingsWindow, SaveWritesTheFileAndInstallsTheFont) {
  const std::string font = installed_default_font();
  if (font.empty()) GTEST_SKIP() << "no font installed";
  SettingsHarness ui;
  ui.app.settings.font_path = font;
  ui.app.settings.max_nodes = 200000;
  ui.frame();
  EXPECT_FALSE(ui.fonts.has_custom_font());
  ui.click("save_settings");
  EXPECT_TRUE(ui.fonts.has_custom_font());
  EXPECT_TRUE(ui.app.windows.settings) << "the window stays open";
  std::ifstream file(ui.ui.settings_file);
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_NE(written.str().find("\"max_nodes\": 200000"), std::string::npos) << written.str();
}

TEST(SettingsWindow, TheForbiddenPointsSwitchIsAnOptionSavedInItsOwnFile) {
  SettingsHarness ui;
  ASSERT_TRUE(ui.app.options.show_forbidden_points);
  ui.click("show_forbidden_points");
  EXPECT_FALSE(ui.app.options.show_forbidden_points);
  EXPECT_FALSE(std::filesystem::exists(ui.ui.options_file)) << "nothing is written before Save";
  ui.click("save_settings");
  EXPECT_EQ(ui.ui.options_file.parent_path(), ui.ui.settings_file.parent_path());
  EXPECT_FALSE(load_options(ui.ui.options_file).show_forbidden_points);
  ui.click("show_forbidden_points");
  EXPECT_TRUE(ui.app.options.show_forbidden_points);

  ui.app.settings.ui_language = UiLanguage::Korean;
  ui.frame();
  EXPECT_EQ(ui.control_texts.at("show_forbidden_points"), "금수 자리 표시")
      << "the switch follows the interface language";
}

TEST(SettingsWindow, AnUnreadableFontLeavesTheFontsAsTheyWere) {
  SettingsHarness ui;
  ui.app.settings.font_path = "/nonexistent/font.ttf";
  ui.click("save_settings");
  EXPECT_FALSE(ui.fonts.has_custom_font());
  EXPECT_EQ(ui.app.settings.font_path, "/nonexistent/font.ttf") << "the settings keep the path";
}

}  // namespace
}  // namespace morvane::testing

// The settings window changing the settings in place, and "💾 Save".

#include <fstream>
#include <sstream>

#include "platform/desktop/font_discovery.h"
#include "app/document.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

struct SettingsHarness : UiHarness {
  SettingsHarness() {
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
  EXPECT_FALSE(ui.fonts.has_custom_font()) << "choosing a font does not install it yet";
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

// The toolbar as a user drives it: each control's effect on ViewerApp, the save menu, and
// the dialog side of opening and saving through the fake desktop.

#include <filesystem>
#include <fstream>

#include "app/save_form_texts.h"
#include "app/ui_text.h"
#include "formats/lz4_frame.h"
#include "platform/desktop/font_discovery.h"
#include "samples.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

// Two moves played and one taken back: every navigation button has something to do.
void play_line(ViewerApp& app) {
  play_move(app, 7, 7);
  play_move(app, 8, 8);
  play_move(app, 9, 9);
  undo_one(app);
}

TEST(Toolbar, EachButtonActsOnTheApp) {
  struct NavigationCase {
    const char* control;  // its hover text, in English
    std::size_t moves_after;
  };
  const NavigationCase navigation[] = {
      {"Undo All", 0}, {"Undo One", 1}, {"Redo One", 3}, {"Redo All", 3},
  };
  for (const NavigationCase& c : navigation) {
    SCOPED_TRACE(c.control);
    UiHarness ui;
    play_line(ui.app);
    ui.frame();
    ui.click(c.control);
    EXPECT_EQ(ui.app.board.moves().size(), c.moves_after);
  }
}

TEST(Toolbar, TogglesFlipAndTwoClicksUndoThem) {
  UiHarness ui;
  ui.click("Settings");
  EXPECT_TRUE(ui.app.settings.settings_open);
  ui.click("Settings");
  EXPECT_FALSE(ui.app.settings.settings_open);

  ui.click("Text Edit Mode");
  EXPECT_TRUE(ui.app.text_edit.text_edit_mode);
  ui.click("Text Edit Mode");
  EXPECT_FALSE(ui.app.text_edit.text_edit_mode);

}

TEST(Toolbar, AboutOpensItsWindowWhoseLinksGoToTheBrowser) {
  UiHarness ui;
  ui.click("About");
  ImGuiWindow* about = ImGui::FindWindowByName(kAboutTitle);
  ASSERT_NE(about, nullptr);
  EXPECT_FLOAT_EQ(about->Size.x, 450.0f);
  // The credits sit below the licence: scroll down to them first.
  ui.frames(2);
  for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
    if (window->ParentWindow == about) ImGui::SetScrollY(window, window->ScrollMax.y);
  }
  ui.click("https://github.com/ocornut/imgui");
  EXPECT_EQ(ui.desktop.opened_urls, std::vector<std::string>{"https://github.com/ocornut/imgui"});
}

TEST(Toolbar, DeleteButtonAsksForTheShownMoveButNeverTheRoot) {
  UiHarness ui;
  ui.click("Confirm Deletion");
  EXPECT_FALSE(ui.app.pending_delete) << "the root can't be deleted";

  play_move(ui.app, 7, 7);
  ui.frame();
  ui.click("Confirm Deletion");
  EXPECT_EQ(ui.app.pending_delete, ui.app.current_node);
}

TEST(Toolbar, GifButtonOpensItsWindowWithTheLineLength) {
  UiHarness ui;
  play_line(ui.app);
  ui.click(kSaveGifHover);
  EXPECT_TRUE(ui.app.gif_settings_open);
  EXPECT_EQ(ui.app.gif_settings.gif_last_move, 2u);
}

// Without input the window sleeps once the fonts ask for no more frames. A drop-down
// opened for the first time shows glyphs the atlas lacked, and its size follows them only
// a frame after the rebuild: the frames asked for must reach the settled layout.
TEST(Toolbar, AMenuShownForTheFirstTimeSettlesBeforeTheWindowSleeps) {
  const std::string japanese_font = default_interface_font_path();
  if (japanese_font.empty()) GTEST_SKIP() << "no Japanese font installed";
  UiHarness ui(ImVec2(1000, 800), japanese_font);
  ui.click(kSaveImageHover);
  ASSERT_TRUE(ui.fonts.needs_rebuild()) << "the menu brought new glyphs";
  for (int i = 0; i < 100 && ui.fonts.wants_frames(); ++i) ui.frame();
  const auto menu_size = [] {
    const ImVector<ImGuiPopupData>& open = ImGui::GetCurrentContext()->OpenPopupStack;
    return open.empty() || open[0].Window == nullptr ? ImVec2() : open[0].Window->Size;
  };
  const ImVec2 shown_while_idle = menu_size();
  ui.frames(5);
  EXPECT_GT(menu_size().x, 4 * FontStack::kBaseSize);
  EXPECT_FLOAT_EQ(shown_while_idle.x, menu_size().x);
  EXPECT_FLOAT_EQ(shown_while_idle.y, menu_size().y);
}

TEST(Toolbar, ImageMenuStartsACaptureAndCloses) {
  UiHarness ui;
  ui.click(kSaveImageHover);
  ui.frame();
  // Every entry is wide enough for its label (an auto-sized drop-down once cut them to nothing).
  const float whole = ui.controls.at(kSaveWholeBoardItem).GetWidth();
  EXPECT_GT(whole, 4 * FontStack::kBaseSize);
  EXPECT_FLOAT_EQ(ui.controls.at(kSaveSelectedAreaItem).GetWidth(), whole);
  ui.click(kSaveSelectedAreaItem);
  EXPECT_TRUE(std::holds_alternative<export_states::ImageSelecting>(ui.app.export_state));
  EXPECT_TRUE(ImGui::GetCurrentContext()->OpenPopupStack.empty()) << "the menu closed";
}

TEST(Toolbar, OpenLoadsThePickedFileAndACancelChangesNothing) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  UiHarness ui;
  ui.click("Open File");  // no answer queued: the user cancels
  ASSERT_EQ(ui.desktop.requests.size(), 1u);
  const DialogRequest& request = ui.desktop.requests[0];
  EXPECT_FALSE(request.saving);
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].name, "Renju Files");
  EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"lib", "db"}));
  EXPECT_FALSE(ui.app.file_name);

  ui.desktop.answers.push_back(samples / "VCF.lib");
  ui.click("Open File");
  EXPECT_EQ(ui.app.file_name, "VCF.lib");
  EXPECT_GT(ui.app.tree.nodes.size(), 1u);
}

TEST(Toolbar, SaveWithoutAFileAsksWhereAndThenSavesThere) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  const std::filesystem::path target = ui.settings_dir / "game.lib";
  ui.desktop.answers.push_back(target);
  ui.click("Save As");  // the menu button
  ui.click("Save");     // its first entry
  ASSERT_EQ(ui.desktop.requests.size(), 1u);
  const DialogRequest& request = ui.desktop.requests[0];
  EXPECT_TRUE(request.saving);
  ASSERT_EQ(request.filters.size(), 3u);
  EXPECT_EQ(request.filters[0].name, "RenLib files");
  EXPECT_EQ(request.filters[1].name, "Yixin database");
  EXPECT_EQ(request.filters[2].name, "Yixin database (LZ4 compressed)");
  EXPECT_EQ(request.filters[2].extensions, std::vector<std::string>{"db"});
  EXPECT_EQ(request.default_name, "");
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(ui.app.file_path, target);

  // Now there is a file: Save writes it again without a dialog.
  std::filesystem::remove(target);
  ui.click("Save As");
  ui.click("Save");
  EXPECT_EQ(ui.desktop.requests.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(target));
}

TEST(Toolbar, TheChosenFilterDecidesWhetherADatabaseIsCompressed) {
  struct Case {
    std::size_t filter;
    bool compressed;
  };
  for (const Case& c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.filter);
    UiHarness ui;
    ui.app.settings.ui_language = UiLanguage::Korean;
    play_move(ui.app, 7, 7);
    const std::filesystem::path target = ui.settings_dir / "game.db";
    ui.desktop.answers.push_back(target);
    ui.desktop.save_filter = c.filter;
    ui.click(ui_text(UiLanguage::Korean)[16]);  // the menu button
    ui.click(ui_text(UiLanguage::Korean)[41]);  // Save, which asks where without a file
    ASSERT_EQ(ui.desktop.requests.size(), 1u);
    EXPECT_EQ(ui.desktop.requests[0].filters.at(2).name,
              save_form_texts(UiLanguage::Korean).compressed_database_filter);
    EXPECT_EQ(starts_with_lz4_frame(test::file_bytes(target)), c.compressed);
    EXPECT_EQ(ui.app.file_form, c.compressed ? DatabaseForm::Lz4 : DatabaseForm::Plain);
  }
}

TEST(Toolbar, SaveBranchKeepsTheCurrentFile) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  const std::filesystem::path target = ui.settings_dir / "branch.lib";
  ui.desktop.answers.push_back(target);
  ui.click("Save As");
  ui.click("Save Branch");
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(ui.app.file_path);
}

}  // namespace
}  // namespace morvane::testing

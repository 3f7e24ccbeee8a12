// The toolbar as a user drives it: each control's effect on ViewerApp, the save menu, and
// the dialog side of opening and saving through the fake desktop.

#include <filesystem>
#include <fstream>

#include "app/texts.h"
#include "formats/lz4_frame.h"
#include "platform/desktop/font_discovery.h"
#include "samples.h"
#include "tests/app/test_questions.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

using testing_questions::asked_to_delete;

// Two moves played and one taken back: every navigation button has something to do.
void play_line(ViewerApp& app) {
  play_move(app, 7, 7);
  play_move(app, 8, 8);
  play_move(app, 9, 9);
  undo_one(app);
}

TEST(Toolbar, EachButtonActsOnTheApp) {
  struct NavigationCase {
    const char* control;
    std::size_t moves_after;
  };
  const NavigationCase navigation[] = {
      {"undo_all", 0}, {"undo_one", 1}, {"redo_one", 3}, {"redo_all", 3},
  };
  for (const NavigationCase& c : navigation) {
    SCOPED_TRACE(c.control);
    UiHarness ui;
    play_line(ui.app);
    ui.frame();
    ui.click(c.control);
    EXPECT_EQ(ui.app.nav.board.moves().size(), c.moves_after);
  }
}

TEST(Toolbar, TogglesFlipAndTwoClicksUndoThem) {
  UiHarness ui;
  ui.click("settings");
  EXPECT_TRUE(ui.app.windows.settings);
  ui.click("settings");
  EXPECT_FALSE(ui.app.windows.settings);

  ui.click("text_edit_mode");
  EXPECT_TRUE(ui.app.text_edit.mode);
  ui.click("text_edit_mode");
  EXPECT_FALSE(ui.app.text_edit.mode);

}

TEST(Toolbar, AboutOpensItsWindowWhoseLinksGoToTheBrowser) {
  UiHarness ui;
  ui.click("about");
  ImGuiWindow* about = ImGui::FindWindowByName("###about");
  ASSERT_NE(about, nullptr);
  EXPECT_FLOAT_EQ(about->Size.x, 450.0f);
  // The credits sit below the licence: scroll down to them first.
  ui.frames(2);
  for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
    if (window->ParentWindow == about) ImGui::SetScrollY(window, window->ScrollMax.y);
  }
  ui.click("https://github.com/ocornut/imgui");
  EXPECT_EQ(ui.desktop.opened_urls, std::vector<std::string>{"https://github.com/ocornut/imgui"});
  // Only the work this build is made with is credited: the Linux dialogs' and font list's
  // libraries are not in the Windows build.
#ifdef _WIN32
  const bool linux_libraries = false;
#else
  const bool linux_libraries = true;
#endif
  EXPECT_EQ(ui.controls.contains("https://www.gtk.org/"), linux_libraries);
  EXPECT_EQ(ui.controls.contains("https://www.freedesktop.org/wiki/Software/fontconfig/"), linux_libraries);
}

TEST(Toolbar, DeleteButtonAsksForTheShownMoveButNeverTheRoot) {
  UiHarness ui;
  ui.click("delete");
  EXPECT_FALSE(asked_to_delete(ui.app)) << "the root can't be deleted";

  play_move(ui.app, 7, 7);
  ui.frame();
  ui.click("delete");
  EXPECT_EQ(asked_to_delete(ui.app), ui.app.nav.current_node);
}

TEST(Toolbar, GifButtonOpensItsWindowWithTheLineLength) {
  UiHarness ui;
  play_line(ui.app);
  ui.click("gif");
  EXPECT_TRUE(ui.app.exports.gif_window);
  EXPECT_EQ(ui.app.exports.gif.gif_last_move, 2u);

  // Open, it follows the line the board shows, longer or shorter, a move at a time.
  play_move(ui.app, 3, 3);
  ui.frame();
  EXPECT_EQ(ui.app.exports.gif.gif_last_move, 3u);
  undo_all(ui.app);
  ui.frame();
  EXPECT_EQ(ui.app.exports.gif.gif_last_move, 0u);
  redo_one(ui.app);
  ui.frame();
  EXPECT_EQ(ui.app.exports.gif.gif_last_move, 1u);
}

// The save menu shows each entry's keys beside it, as menus do, and its button's hover
// names what the menu holds.
TEST(Toolbar, TheSaveMenuShowsItsKeys) {
  UiHarness ui;
  ui.click("save_menu");
  EXPECT_EQ(ui.control_texts.at("save keys"), "Ctrl+S");
  EXPECT_EQ(ui.control_texts.at("save_as keys"), "Ctrl+Shift+S");
  EXPECT_FALSE(ui.control_texts.contains("save_branch keys"));
  EXPECT_EQ(ui.control_texts.at("save_menu"), "Save, Save As, Save Branch");
}

// Without input the window sleeps once the fonts ask for no more frames. A drop-down
// opened for the first time shows glyphs the atlas lacked, and its size follows them only
// a frame after the rebuild: the frames asked for must reach the settled layout.
TEST(Toolbar, AMenuShownForTheFirstTimeSettlesBeforeTheWindowSleeps) {
  const std::string japanese_font = default_interface_font_path();
  if (japanese_font.empty()) GTEST_SKIP() << "no Japanese font installed";
  UiHarness ui(ImVec2(1000, 800), {japanese_font});
  ui.app.settings.ui_language = UiLanguage::Japanese;
  for (int i = 0; i < 100 && ui.fonts.wants_frames(); ++i) ui.frame();
  ui.click("image_menu");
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
  ui.click("image_menu");
  ui.frame();
  // Every entry is wide enough for its label (an auto-sized drop-down once cut them to nothing).
  const float whole = ui.controls.at("image_whole_board").GetWidth();
  EXPECT_GT(whole, 4 * FontStack::kBaseSize);
  EXPECT_FLOAT_EQ(ui.controls.at("image_selected_area").GetWidth(), whole);
  ui.click("image_selected_area");
  EXPECT_TRUE(std::holds_alternative<export_states::ImageSelecting>(ui.app.exports.state));
  EXPECT_TRUE(ImGui::GetCurrentContext()->OpenPopupStack.empty()) << "the menu closed";
}

TEST(Toolbar, OpenLoadsThePickedFileAndACancelChangesNothing) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  UiHarness ui;
  ui.click("open_file");  // no answer queued: the user cancels
  ASSERT_EQ(ui.desktop.requests.size(), 1u);
  const DialogRequest& request = ui.desktop.requests[0];
  EXPECT_FALSE(request.saving);
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].name, "Renju Files");
  EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"lib", "db"}));
  EXPECT_FALSE(ui.app.document.name);

  ui.desktop.answers.push_back(samples / "VCF.lib");
  ui.click("open_file");
  EXPECT_EQ(ui.app.document.name, "VCF.lib");
  EXPECT_GT(ui.app.document.tree.nodes().size(), 1u);
}

TEST(Toolbar, SaveWithoutAFileAsksWhereAndThenSavesThere) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  const std::filesystem::path target = ui.settings_dir / "game.lib";
  ui.desktop.answers.push_back(target);
  ui.click("save_menu");
  ui.click("save");  // its first entry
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
  EXPECT_EQ(ui.app.document.path, target);

  // Now there is a file: Save writes it again without a dialog.
  std::filesystem::remove(target);
  ui.click("save_menu");
  ui.click("save");
  EXPECT_EQ(ui.desktop.requests.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(target));

  // Save As and Open start where that file is; Save As offers its name.
  ui.click("save_menu");
  ui.click("save_as");
  ui.click("open_file");
  ASSERT_EQ(ui.desktop.requests.size(), 3u);
  EXPECT_EQ(ui.desktop.requests[1].default_name, "game.lib");
  EXPECT_EQ(ui.desktop.requests[1].folder, ui.settings_dir);
  EXPECT_EQ(ui.desktop.requests[2].folder, ui.settings_dir);
}

// A file that may not be written stays as it is: Save says why and offers Save As at once.
TEST(Toolbar, SaveToAReadOnlyFileSaysSoAndAsksForAnother) {
  UiHarness ui;
  const std::filesystem::path file = ui.settings_dir / "game.lib";
  const std::filesystem::path copy = ui.settings_dir / "copy.lib";
  play_move(ui.app, 7, 7);
  ASSERT_TRUE(save_as(ui.app, file).ok());
  play_move(ui.app, 8, 8);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const auto written = std::filesystem::file_size(file);
  ui.click("save_menu");
  ui.click("save");
  ASSERT_EQ(ui.desktop.requests.size(), 1u);
  EXPECT_TRUE(ui.desktop.requests[0].saving);
  EXPECT_EQ(ui.desktop.requests[0].default_name, "game.lib");
  EXPECT_EQ(std::filesystem::file_size(file), written);
  ui.frame();
  EXPECT_EQ(ui.control_texts["status_message"], "Could not save game.lib: the file is read-only");
  EXPECT_TRUE(ui.app.document.unsaved);  // the dialog was cancelled

  ui.desktop.answers.push_back(copy);
  ui.click("save_menu");
  ui.click("save");
  EXPECT_EQ(ui.app.document.path, copy);
  EXPECT_FALSE(ui.app.document.unsaved);
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);  // Windows deletes no read-only file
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
    ui.desktop.save_filters = {c.filter};
    ui.click("save_menu");
    ui.click("save");  // which asks where without a file
    ASSERT_EQ(ui.desktop.requests.size(), 1u);
    EXPECT_EQ(ui.desktop.requests[0].filters.at(2).name,
              text(Text::DialogCompressedDatabase, UiLanguage::Korean));
    EXPECT_EQ(starts_with_lz4_frame(test::file_bytes(target)), c.compressed);
    EXPECT_EQ(ui.app.document.form, c.compressed ? DatabaseForm::Lz4 : DatabaseForm::Plain);
  }
}

// The type picked in the dialog is what is written, under a name that says it.
TEST(Toolbar, SaveAsWritesTheTypeChosenAndRenamesTheFileToMatch) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  const std::filesystem::path library = ui.settings_dir / "game.lib";
  const std::filesystem::path database = ui.settings_dir / "game.db";
  ui.desktop.answers.push_back(library);
  ui.desktop.save_filters = {2};  // "Yixin database (LZ4 compressed)"
  ui.click("save_menu");
  ui.click("save_as");
  EXPECT_FALSE(std::filesystem::exists(library));
  ASSERT_TRUE(std::filesystem::exists(database));
  EXPECT_TRUE(starts_with_lz4_frame(test::file_bytes(database)));
  EXPECT_EQ(ui.app.document.path, database);
  EXPECT_EQ(ui.app.document.form, DatabaseForm::Lz4);
  ASSERT_TRUE(ui.app.status.message);
  EXPECT_EQ(ui.app.status.message->text, "Saved game.db");

  // Now the open file is a compressed database: its type comes first, and a dialog left
  // as it opened keeps it.
  ui.desktop.answers.push_back(ui.settings_dir / "copy.db");
  ui.click("save_menu");
  ui.click("save_as");
  ASSERT_EQ(ui.desktop.requests.size(), 2u);
  const std::vector<FileFilter>& filters = ui.desktop.requests[1].filters;
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[0].name, "Yixin database (LZ4 compressed)");
  EXPECT_EQ(filters[1].name, "RenLib files");
  EXPECT_EQ(filters[2].name, "Yixin database");
  EXPECT_TRUE(starts_with_lz4_frame(test::file_bytes(ui.settings_dir / "copy.db")));

  // A name without an extension gets its type's.
  ui.desktop.save_filters = {1};
  ui.desktop.answers.push_back(ui.settings_dir / "plain");
  ui.click("save_menu");
  ui.click("save_as");
  EXPECT_EQ(ui.app.document.path, ui.settings_dir / "plain.lib");
  EXPECT_TRUE(std::filesystem::exists(ui.settings_dir / "plain.lib"));
  EXPECT_FALSE(std::filesystem::exists(ui.settings_dir / "plain"));
}

// The dialog asked before writing over the name it was given, not the renamed one: it
// comes back with that name, its type first, so the system asks.
TEST(Toolbar, ANameRenamedOntoAnotherFileIsAskedForAgain) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  const std::filesystem::path kept = ui.settings_dir / "game.db";
  std::ofstream(kept, std::ios::binary) << "another program's file";
  ui.desktop.answers.push_back(ui.settings_dir / "game.lib");
  ui.desktop.save_filters = {2};
  ui.click("save_menu");
  ui.click("save_as");  // the second dialog is cancelled
  ASSERT_EQ(ui.desktop.requests.size(), 2u);
  EXPECT_EQ(ui.desktop.requests[1].default_name, "game.db");
  EXPECT_EQ(ui.desktop.requests[1].folder, ui.settings_dir);
  EXPECT_EQ(ui.desktop.requests[1].filters.at(0).name, "Yixin database (LZ4 compressed)");
  const std::vector<std::uint8_t> still = test::file_bytes(kept);
  EXPECT_EQ(std::string(still.begin(), still.end()), "another program's file");
  EXPECT_FALSE(ui.app.document.path);
  EXPECT_FALSE(std::filesystem::exists(ui.settings_dir / "game.lib"));

  // Accepted as it came back (its type now first), it writes over the file.
  ui.desktop.answers.push_back(ui.settings_dir / "game.lib");
  ui.desktop.answers.push_back(kept);
  ui.desktop.save_filters = {2, 0};
  ui.click("save_menu");
  ui.click("save_as");
  EXPECT_EQ(ui.desktop.requests.size(), 4u);
  EXPECT_EQ(ui.app.document.path, kept);
  EXPECT_TRUE(starts_with_lz4_frame(test::file_bytes(kept)));
}

TEST(Toolbar, SaveBranchKeepsTheCurrentFile) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  const std::filesystem::path target = ui.settings_dir / "branch.lib";
  ui.desktop.answers.push_back(target);
  ui.click("save_menu");
  ui.click("save_branch");
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(ui.app.document.path);
}

}  // namespace
}  // namespace morvane::testing

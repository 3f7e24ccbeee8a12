// The questions a save asks first (a file changed on disk, texts that would be re-encoded
// through the wrong decoding) and the offer of a crashed run's edits, as a user answers
// them: buttons, Enter and Escape.

#include <chrono>
#include <fstream>
#include <functional>

#include "app/document.h"
#include "app/journal.h"
#include "app/save_check.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

namespace fs = std::filesystem;

fs::path write_library(const fs::path& file, std::string_view comment_bytes) {
  ViewerApp source;
  source.settings.text_encoding = TextEncoding::UTF8;  // stores the bytes as given
  play_move(source, 7, 7);
  edit_comment(source, comment_bytes);
  std::ofstream(file, std::ios::binary) << write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
  return file;
}

std::size_t nodes_on_disk(const fs::path& file) {
  ViewerApp reader;
  EXPECT_TRUE(open_record_file(reader, file).ok());
  return reader.document.tree.node_count();
}

constexpr const char* kQuestion = "###save_check";

TEST(SaveCheckWindow, AFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* name;
    std::function<void(UiHarness&)> answer;
    bool overwritten;
    bool saved_elsewhere;
  };
  const Case cases[] = {
      {"Overwrite", [](UiHarness& ui) { ui.click("save_check_overwrite"); }, true, false},
      {"Save As", [](UiHarness& ui) { ui.click("save_check_save_as"); }, false, true},
      {"Enter", [](UiHarness& ui) { ui.press(ImGuiKey_Enter); }, false, true},
      {"Cancel", [](UiHarness& ui) { ui.click("save_check_cancel"); }, false, false},
      {"Escape", [](UiHarness& ui) { ui.press(ImGuiKey_Escape); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    const fs::path file = write_library(ui.settings_dir / "open.lib", "h8");
    const fs::path elsewhere = ui.settings_dir / "elsewhere.lib";
    ASSERT_TRUE(open_record_file(ui.app, file).ok());
    play_move(ui.app, 8, 8);
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));  // another program wrote it
    ui.click("save_menu");
    ui.click("save");
    ui.frame();
    ASSERT_TRUE(ui.window_visible(kQuestion));
    ui.desktop.answers.push_back(elsewhere);
    c.answer(ui);
    ui.frames(2);
    EXPECT_FALSE(ui.window_visible(kQuestion));
    EXPECT_EQ(nodes_on_disk(file), c.overwritten ? 3u : 2u);
    EXPECT_EQ(fs::exists(elsewhere), c.saved_elsewhere);
    EXPECT_EQ(ui.app.document.unsaved, !c.overwritten && !c.saved_elsewhere);
  }
}

TEST(SaveCheckWindow, TextsThatLookLikeAnotherEncodingAreSavedAsItWithEnter) {
  UiHarness ui;
  // "黑先必胜" in GBK, read as Shift_JIS.
  const fs::path gbk = write_library(ui.settings_dir / "gbk.lib", "\xBA\xDA\xCF\xC8\xB1\xD8\xCA\xA4");
  ui.app.settings.text_encoding = TextEncoding::ShiftJIS;
  ASSERT_TRUE(open_record_file(ui.app, gbk).ok());
  const fs::path database = ui.settings_dir / "out.db";
  ui.desktop.answers.push_back(database);
  ui.click("save_menu");
  ui.click("save_as");
  ui.frame();
  ASSERT_TRUE(ui.window_visible(kQuestion));
  EXPECT_FALSE(fs::exists(database));
  EXPECT_EQ(ui.control_texts["save_check_use"], "Use GBK");
  EXPECT_EQ(ui.control_texts["save_check_keep"], "Keep Shift_JIS");
  ui.press(ImGuiKey_Enter);
  ui.frames(2);
  EXPECT_FALSE(ui.window_visible(kQuestion));
  ViewerApp reader;
  ASSERT_TRUE(open_record_file(reader, database).ok());
  play_move(reader, 7, 7);
  EXPECT_EQ(shown_comment(reader), "黑先必胜");
}

TEST(JournalWindow, EnterRestoresAndEscapeDiscards) {
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "Enter" : "Escape");
    UiHarness ui;
    const fs::path file = write_library(ui.settings_dir / "open.lib", "h8");
    const fs::path folder = ui.settings_dir / "journal";
    {
      ViewerApp crashed;
      start_journal(crashed, folder);
      ASSERT_TRUE(open_record_file(crashed, file).ok());
      play_move(crashed, 8, 8);
      crashed.journal.file->flush();
      crashed.journal.file.reset();  // the process is gone; its journal stays
    }
    start_journal(ui.app, folder);
    ui.frame();
    ASSERT_TRUE(ui.window_visible("###journal_offer"));
    EXPECT_EQ(ui.control_texts["journal_offer_text"].rfind("Restore unsaved edits of open.lib (1 changes, ", 0), 0u)
        << ui.control_texts["journal_offer_text"];
    ui.press(restore ? ImGuiKey_Enter : ImGuiKey_Escape);
    ui.frames(2);
    EXPECT_FALSE(ui.window_visible("###journal_offer"));
    EXPECT_EQ(ui.app.document.name.has_value(), restore);
    EXPECT_EQ(ui.app.document.unsaved, restore);
    EXPECT_EQ(ui.app.document.tree.node_count(), restore ? 3u : 1u);
    EXPECT_EQ(journal_files(folder).size(), restore ? 1u : 0u);
    ui.app.journal.file.reset();
  }
}

}  // namespace
}  // namespace morvane::testing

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
#include "core/position_keys.h"
#include "formats/lib_format.h"
#include "ui/board_geometry.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

namespace fs = std::filesystem;

// The comment is given as raw bytes, so a test can store text of any encoding, such as GBK or
// Shift_JIS, and then have the app read it as another.
fs::path write_library(const fs::path& file, std::string_view comment_bytes) {
  ViewerApp source;
  source.settings.text_encoding = TextEncoding::UTF8;  // stores the bytes as given
  play_move(source, 7, 7);
  edit_comment(source, comment_bytes);
  std::ofstream(file, std::ios::binary) << write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
  return file;
}

// The root counts too: a file from `write_library` gives 2, and 3 once one new move was saved.
// Reading through a separate app shows what is on disk, not what the app under test holds.
std::size_t nodes_on_disk(const fs::path& file) {
  ViewerApp reader;
  EXPECT_TRUE(open_record_file(reader, file).ok());
  return reader.document.tree.node_count();
}

// ImGui identifies the window by the part from ### on, so one name serves for the changed file and
// for both encoding questions.
constexpr const char* kQuestion = "###save_check";

// "黑先必胜" in GBK on h8, read as Shift_JIS: a database asks before re-encoding it.
void open_gbk_library(UiHarness& ui) {
  // The setting is made before the file is opened, so its texts are read as Shift_JIS from the
  // start.
  const fs::path gbk = write_library(ui.settings_dir / "gbk.lib", "\xBA\xDA\xCF\xC8\xB1\xD8\xCA\xA4");
  ui.app.settings.text_encoding = TextEncoding::ShiftJIS;
  ASSERT_TRUE(open_record_file(ui.app, gbk).ok());
}

// An entry of the Save menu, its file dialog answered with `file`.
void choose_from_save_menu(UiHarness& ui, const char* entry, const fs::path& file) {
  // The answer has to be waiting before the entry is clicked, and the last frame lets the dialog
  // run and the save go on to its question.
  ui.desktop.answers.push_back(file);
  ui.click("save_menu");
  ui.click(entry);
  ui.frame();
}

TEST(SaveCheckWindow, AFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* name;
    std::function<void(UiHarness&)> answer;
    bool overwritten;
    bool saved_elsewhere;
  };
  // Enter goes to Save As and not to Overwrite, so a key pressed in haste does not replace what
  // another program wrote.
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
    // Only the time stamp moves, by a whole hour, so the change shows however coarse the file
    // system's clock is. The content still has 2 nodes, which lets the count below tell whether
    // the file was overwritten.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));  // another program wrote it
    ui.click("save_menu");
    ui.click("save");
    ui.frame();
    ASSERT_TRUE(ui.window_visible(kQuestion));
    // The path is queued in every case, but only the two answers that lead to Save As open a
    // dialog to use it. In the others elsewhere.lib must not appear.
    ui.desktop.answers.push_back(elsewhere);
    c.answer(ui);
    ui.frames(2);
    EXPECT_FALSE(ui.window_visible(kQuestion));
    // Overwriting writes the root, h8 and i7, so 3; the other answers leave the 2 nodes that were
    // there.
    EXPECT_EQ(nodes_on_disk(file), c.overwritten ? 3u : 2u);
    EXPECT_EQ(fs::exists(elsewhere), c.saved_elsewhere);
    // Either way of saving clears the mark; after Cancel and Escape the move is still unsaved.
    EXPECT_EQ(ui.app.document.unsaved, !c.overwritten && !c.saved_elsewhere);
  }
}

TEST(SaveCheckWindow, TextsThatLookLikeAnotherEncodingAreSavedAsItWithEnter) {
  UiHarness ui;
  open_gbk_library(ui);
  const fs::path database = ui.settings_dir / "out.db";
  choose_from_save_menu(ui, "save_as", database);
  ASSERT_TRUE(ui.window_visible(kQuestion));
  // The path is already chosen, but nothing is written until the question is answered.
  EXPECT_FALSE(fs::exists(database));
  EXPECT_EQ(ui.control_texts["save_check_use"], "Use GBK");
  EXPECT_EQ(ui.control_texts["save_check_keep"], "Keep Shift_JIS");
  ui.press(ImGuiKey_Enter);
  ui.frames(2);
  EXPECT_FALSE(ui.window_visible(kQuestion));
  ViewerApp reader;
  ASSERT_TRUE(open_record_file(reader, database).ok());
  // The comment belongs to the position after h8, so the reader has to walk there before it can be
  // shown.
  play_move(reader, 7, 7);
  EXPECT_EQ(shown_comment(reader), "黑先必胜");
}

// Hangul typed into a Shift_JIS library: the save asks, Enter keeps the library's texts in
// UTF-8, "Save as database" offers the database under the library's name.
TEST(SaveCheckWindow, TextsTheLibraryCannotHoldAreAskedAboutAndKeptInUtf8WithEnter) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Save as database");
    UiHarness ui;
    const fs::path file = write_library(ui.settings_dir / "open.lib", "\x8D\x95");  // 黒
    ASSERT_TRUE(open_record_file(ui.app, file).ok());
    // This walks onto the stored h8, so the edit below changes the comment already there and adds
    // no node.
    play_move(ui.app, 7, 7);
    // Shift_JIS holds the first character but not the Hangul one, so this single comment is enough
    // to make the save ask.
    ASSERT_TRUE(edit_comment(ui.app, "黒한"));
    ui.click("save_menu");
    ui.click("save");
    ui.frame();
    ASSERT_TRUE(ui.window_visible(kQuestion));
    EXPECT_EQ(nodes_on_disk(file), 2u);
    if (enter) {
      ui.press(ImGuiKey_Enter);
    } else {
      ui.desktop.answers.push_back(ui.settings_dir / "open.db");
      ui.click("save_check_save_database");
    }
    ui.frames(2);
    EXPECT_FALSE(ui.window_visible(kQuestion));
    const fs::path written = enter ? file : ui.settings_dir / "open.db";
    ViewerApp reader;
    // The options hold what is remembered about single files, such as their encoding, so the
    // reader opens the library as the same user would later.
    reader.options = ui.app.options;
    ASSERT_TRUE(open_record_file(reader, written).ok());
    play_move(reader, 7, 7);
    EXPECT_EQ(shown_comment(reader), "黒한");
    if (!enter) {
      ASSERT_FALSE(ui.desktop.requests.empty());
      // The suggested name is the library's with the extension changed: open.lib becomes open.db.
      EXPECT_EQ(ui.desktop.requests.back().default_name, "open.db");
    }
  }
}

// While the question waits the keys and the board wait too, and the answer saves the
// branch the user asked for.
TEST(SaveCheckWindow, SaveBranchSavesTheNodeItAskedForWhileTheKeysAndTheBoardWait) {
  UiHarness ui;
  open_gbk_library(ui);
  // h8 is in the file already, so this adds j6, and the i7 played after the step back is its
  // sibling. The tree then has 4 nodes: the root, h8, j6 and i7.
  play_line(ui.app, {{7, 7}, {9, 9}});  // a continuation outside the branch
  undo_one(ui.app);
  play_move(ui.app, 8, 8);
  const std::vector<Point> asked = line({{7, 7}, {8, 8}});
  const fs::path branch = ui.settings_dir / "branch.db";
  choose_from_save_menu(ui, "save_branch", branch);
  ASSERT_TRUE(ui.window_visible(kQuestion));

  // Each of these keys would normally walk the record or, for Delete, ask a question of its own.
  for (const ImGuiKey key : {ImGuiKey_LeftArrow, ImGuiKey_UpArrow, ImGuiKey_Home, ImGuiKey_Backspace, ImGuiKey_Delete}) {
    ui.press(key);
  }
  const ImRect board = ui.controls.at("##board_square");
  ui.click_at(board.GetCenter(), ImGuiMouseButton_Right);  // a step back elsewhere
  // Column 2, row 4 holds no stone, so without the question this click would play a move there and
  // raise the node count to 5.
  const ScreenPoint empty = point_centre({board.Min.x, board.Min.y, board.GetWidth()}, 2, 4);
  ui.click_at(ImVec2(empty.x, empty.y));  // a new move
  EXPECT_EQ(ui.app.nav.board.moves(), asked) << "the board moved under the question";
  EXPECT_EQ(ui.app.document.tree.node_count(), 4u) << "a move was added under the question";
  ASSERT_TRUE(ui.window_visible(kQuestion));
  // The window could still be visible with another question in front, so the kind of the one being
  // shown is checked as well.
  EXPECT_TRUE(std::holds_alternative<SaveQuestion>(*shown_question(ui.app.questions)))
      << "the Delete key asked before the question was answered";

  ui.click("save_check_keep");
  ui.frames(2);
  EXPECT_FALSE(ui.window_visible(kQuestion));
  EXPECT_FALSE(question_waiting(ui.app.questions));
  ViewerApp reader;
  ASSERT_TRUE(open_record_file(reader, branch).ok());
  const RecordTree& written = reader.document.tree;
  // The branch holds the position the save was asked for, and not h8 j6, which leaves the line at
  // h8.
  EXPECT_TRUE(written.lookup_position(canonical_key(asked)).has_value());
  EXPECT_FALSE(written.lookup_position(canonical_key(line({{7, 7}, {9, 9}}))).has_value());

  // Once answered, the keys walk again.
  ui.press(ImGuiKey_LeftArrow);
  EXPECT_EQ(ui.app.nav.board.moves(), line({{7, 7}}));
}

TEST(JournalWindow, EnterRestoresAndEscapeDiscards) {
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "Enter" : "Escape");
    UiHarness ui;
    const fs::path file = write_library(ui.settings_dir / "open.lib", "h8");
    const fs::path folder = ui.settings_dir / "journal";
    {
      // The first app lives in its own block and is gone before the second one looks into the same
      // folder, as with two runs one after the other.
      ViewerApp crashed;
      start_journal(crashed, folder);
      ASSERT_TRUE(open_record_file(crashed, file).ok());
      play_move(crashed, 8, 8);
      // Flushing puts the recorded move on disk before the file is let go; the next run can
      // restore only what is there.
      crashed.journal.file->flush();
      crashed.journal.file.reset();  // the process is gone; its journal stays
    }
    start_journal(ui.app, folder);
    ui.frame();
    ASSERT_TRUE(ui.window_visible("###journal_offer"));
    // `rfind` from position 0 returns 0 only when the text starts with this, so the part after the
    // comma is left open. The one change is the move i7; opening the file does not count as one.
    EXPECT_EQ(ui.control_texts["journal_offer_text"].rfind("Restore unsaved edits of open.lib (1 change, ", 0), 0u)
        << ui.control_texts["journal_offer_text"];
    ui.press(restore ? ImGuiKey_Enter : ImGuiKey_Escape);
    ui.frames(2);
    EXPECT_FALSE(ui.window_visible("###journal_offer"));
    EXPECT_EQ(ui.app.document.name.has_value(), restore);
    EXPECT_EQ(ui.app.document.unsaved, restore);
    // Restoring gives the file's root and h8 plus the recorded i7, so 3. Discarding opens nothing
    // and leaves the root of an empty tree.
    EXPECT_EQ(ui.app.document.tree.node_count(), restore ? 3u : 1u);
    // Restored edits are still unsaved, so one journal has to remain for them, while discarding
    // leaves none in the folder.
    EXPECT_EQ(journal_files(folder).size(), restore ? 1u : 0u);
    ui.app.journal.file.reset();
  }
}

}  // namespace
}  // namespace morvane::testing

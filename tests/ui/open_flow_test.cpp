// Opening files as a user does it besides the open button, and what guards the edits:
// the unsaved-changes question, the recent-files drop-down and the status line's offer
// of the text encoding the texts look like.

#include <fstream>
#include <functional>

#include "app/document.h"
#include "app/open_flow.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

namespace fs = std::filesystem;

// A library with the move h8, whose comment is stored in `encoding`.
fs::path write_library(const fs::path& file, const char* comment = "", TextEncoding encoding = TextEncoding::UTF8) {
  // The library is built in an app of its own and its bytes go straight to disk through
  // `write_lib`, so no save question or dialog of the app under test takes part. The encoding has
  // to be set before `edit_comment`, which stores the text in it.
  ViewerApp source;
  source.settings.text_encoding = encoding;
  play_move(source, 7, 7);
  if (*comment != '\0') edit_comment(source, comment);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file, so the caller can open it at once.
  std::ofstream(file, std::ios::binary) << write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
  return file;
}

// The count includes the root, so a file fresh from `write_library` gives 2: the root and h8. A
// separate app reads the file, so edits held in memory by the app under test do not show. A
// failure is an EXPECT because ASSERT cannot be used in a function that returns a value.
std::size_t nodes_on_disk(const fs::path& file) {
  ViewerApp reader;
  EXPECT_TRUE(open_record_file(reader, file).ok());
  return reader.document.tree.node_count();
}

// ImGui takes a window's identity from the ### on, so the question keeps this name whatever title
// stands before it.
constexpr const char* kQuestion = "###unsaved_question";

TEST(UnsavedQuestionWindow, AsksBeforeOpeningAndEachAnswerDoesWhatItSays) {
  struct Case {
    const char* name;
    // The harness is passed in because each case builds its own after this table exists.
    std::function<void(UiHarness&)> answer;
    bool saved;
    bool opened;
  };
  // Enter has to do what Save does and Escape what Cancel does. "Don't Save" is the one answer
  // that opens the other file without writing the edits.
  const Case cases[] = {
      {"Save", [](UiHarness& ui) { ui.click("unsaved_save"); }, true, true},
      {"Enter", [](UiHarness& ui) { ui.press(ImGuiKey_Enter); }, true, true},
      {"Don't Save", [](UiHarness& ui) { ui.click("unsaved_discard"); }, false, true},
      {"Cancel", [](UiHarness& ui) { ui.click("unsaved_cancel"); }, false, false},
      {"Escape", [](UiHarness& ui) { ui.press(ImGuiKey_Escape); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    const fs::path edited = write_library(ui.settings_dir / "edited.lib");
    const fs::path other = write_library(ui.settings_dir / "other.lib");
    ASSERT_TRUE(open_record_file(ui.app, edited).ok());
    // h8 is already in the file, so this only walks onto the stored move. The next move adds the
    // one new node, taking the tree from 2 to 3.
    play_move(ui.app, 7, 7);
    play_move(ui.app, 8, 8);  // a new move: unsaved

    // The answer is queued before the click, because the dialog takes it from here when it runs.
    ui.desktop.answers.push_back(other);
    ui.click("open_file");
    ui.frame();  // the dialog ran after the click's last frame
    // Choosing a file must not replace the record yet: the old name stays while the question
    // waits.
    EXPECT_EQ(ui.app.document.name, "edited.lib");
    EXPECT_TRUE(ui.window_visible(kQuestion));

    c.answer(ui);
    ui.frame();
    EXPECT_FALSE(ui.window_visible(kQuestion));
    // 3 is the root, h8 and i7; 2 means the new move never reached the file.
    EXPECT_EQ(nodes_on_disk(edited), c.saved ? 3u : 2u);
    EXPECT_EQ(ui.app.document.name, c.opened ? "other.lib" : "edited.lib");
  }
}

TEST(UnsavedQuestionWindow, ASaveThatFailsKeepsAskingAndSaysWhy) {
  UiHarness ui;
  const fs::path edited = write_library(ui.settings_dir / "edited.lib");
  ASSERT_TRUE(open_record_file(ui.app, edited).ok());
  play_move(ui.app, 8, 8);
  // The folder "gone" does not exist, so the save fails with "not found". The document's name is
  // left alone, which is why the messages still say edited.lib.
  ui.app.document.path = ui.settings_dir / "gone" / "edited.lib";
  // The close is refused because of the unsaved move, and that refusal is what raises the question
  // in the next frame.
  ASSERT_FALSE(request_close(ui.app));
  ui.frame();
  ui.click("unsaved_save");
  ui.frame();
  EXPECT_TRUE(ui.window_visible(kQuestion));
  EXPECT_EQ(ui.control_texts["unsaved_save_failed"], "Could not save edited.lib: not found");
  EXPECT_EQ(ui.control_texts["status_message"], "Could not save edited.lib: not found");
  // A failed save does not count as an answer: the close stays unconfirmed and the edits stay
  // marked as unsaved.
  EXPECT_FALSE(ui.app.open_flow.close_confirmed);
  EXPECT_TRUE(ui.app.document.unsaved);
}

// Once Save failed, the question offers Save As: the save dialog, and the edits go there.
TEST(UnsavedQuestionWindow, AfterAFailedSaveSaveAsTakesTheEdits) {
  UiHarness ui;
  const fs::path edited = write_library(ui.settings_dir / "edited.lib");
  const fs::path copy = ui.settings_dir / "copy.lib";
  ASSERT_TRUE(open_record_file(ui.app, edited).ok());
  play_move(ui.app, 8, 8);
  // Only the file becomes read-only, and only after it was opened, so saving over it fails while
  // copy.lib can still be written beside it.
  fs::permissions(edited, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_FALSE(request_close(ui.app));
  ui.frame();
  EXPECT_FALSE(ui.controls.contains("unsaved_save_as")) << "offered only once Save failed";
  ui.click("unsaved_save");
  ui.frame();
  EXPECT_EQ(ui.control_texts["unsaved_save_failed"], "Could not save edited.lib: the file is read-only");
  ASSERT_TRUE(ui.controls.contains("unsaved_save_as"));

  ui.desktop.answers.push_back(copy);
  ui.click("unsaved_save_as");
  ui.frame();
  // One request in all: the failed Save went to the path the document already had and asked for
  // none.
  ASSERT_EQ(ui.desktop.requests.size(), 1u);
  EXPECT_TRUE(ui.desktop.requests[0].saving);
  EXPECT_FALSE(ui.window_visible(kQuestion));
  // Saving the edits elsewhere completes the close that was waiting, just as a plain Save would.
  EXPECT_TRUE(ui.app.open_flow.close_confirmed);
  EXPECT_EQ(nodes_on_disk(copy), 3u);
  EXPECT_EQ(nodes_on_disk(edited), 2u);
  fs::permissions(edited, fs::perms::owner_write, fs::perm_options::add);  // Windows deletes no read-only file
}

// Random bytes named .lib are asked about before they replace the open record.
TEST(NotALibraryQuestion, AsksBeforeOpeningAndEachAnswerDoesWhatItSays) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open anyway" : "don't open");
    UiHarness ui;
    const fs::path kept = write_library(ui.settings_dir / "kept.lib");
    const fs::path noise = ui.settings_dir / "noise.lib";
    std::string bytes(4096, '\0');
    std::uint32_t state = 4;
    // The fixed seed gives the same bytes on every run. The assignment inside the expression
    // advances the state, which wraps at 32 bits, and the shift keeps its top byte: 4 becomes
    // 1020562323, whose top byte is 60. The low bits of such a generator repeat after short
    // periods and would look far less like noise.
    for (char& byte : bytes) byte = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
    std::ofstream(noise, std::ios::binary) << bytes;
    ASSERT_TRUE(open_record_file(ui.app, kept).ok());

    ui.desktop.answers.push_back(noise);
    ui.click("open_file");
    ui.frame();
    // kept.lib has no unsaved edits, so this is the question that comes up and not the one about
    // saving.
    EXPECT_TRUE(ui.window_visible("###not_a_library_question"));
    EXPECT_EQ(ui.control_texts["not_a_library_text"], "noise.lib does not start like a RenLib library: open it anyway?");
    EXPECT_EQ(ui.app.document.name, "kept.lib");

    ui.click(open ? "not_a_library_open" : "not_a_library_cancel");
    ui.frame();
    EXPECT_FALSE(ui.window_visible("###not_a_library_question"));
    EXPECT_EQ(ui.app.document.name, open ? "noise.lib" : "kept.lib");
    EXPECT_EQ(ui.control_texts["status_message"],
              open ? "Opened noise.lib: it may not be a library (it lacks the RenLib header)" : "noise.lib was not opened");
  }
}

TEST(UnsavedQuestionWindow, SavingATreeWithoutAFileAsksWhereThenOpens) {
  UiHarness ui;
  const fs::path other = write_library(ui.settings_dir / "other.lib");
  const fs::path target = ui.settings_dir / "new.lib";
  play_move(ui.app, 7, 7);
  // The answers are used in order: the open dialog gets other.lib, then the save dialog, needed
  // because the tree has no file yet, gets new.lib.
  ui.desktop.answers = {other, target};
  ui.click("open_file");
  ui.frame();
  ui.click("unsaved_save");
  ASSERT_EQ(ui.desktop.requests.size(), 2u);
  EXPECT_TRUE(ui.desktop.requests[1].saving);
  EXPECT_EQ(nodes_on_disk(target), 2u);
  EXPECT_EQ(ui.app.document.name, "other.lib");
}

TEST(RecentFilesMenu, OpensAnAvailableFileAndLeavesAMissingOneAlone) {
  UiHarness ui;
  const fs::path kept = write_library(ui.settings_dir / "kept.lib");
  const std::string missing = utf8_from_path(ui.settings_dir / "missing.lib");
  // The missing file is listed first, so finding kept.lib at the front later proves that opening
  // it moved it up.
  ui.app.options.recent_files = {missing, utf8_from_path(kept)};

  ui.click("recent_files");
  ui.click(missing);
  // An empty name means that no record was opened.
  EXPECT_FALSE(ui.app.document.name);
  EXPECT_TRUE(ImGui::GetCurrentContext()->OpenPopupStack.size() == 1) << "a disabled entry keeps the menu open";

  ui.click(utf8_from_path(kept));
  EXPECT_EQ(ui.app.document.name, "kept.lib");
  EXPECT_EQ(ui.app.options.recent_files.front(), utf8_from_path(kept));
  EXPECT_TRUE(ImGui::GetCurrentContext()->OpenPopupStack.empty());
}

TEST(EncodingOfferButton, OneClickReadsThisFileInTheEncodingItsTextsLookLike) {
  UiHarness ui;
  const fs::path gbk = write_library(ui.settings_dir / "gbk.lib", "黑先必胜，这是一个好局面", TextEncoding::GBK);
  // The bytes are GBK but would be read as Shift_JIS, and this mismatch is what brings up the
  // offer.
  ui.app.settings.text_encoding = TextEncoding::ShiftJIS;
  ASSERT_TRUE(open_record_file(ui.app, gbk).ok());
  ui.frames(2);
  EXPECT_EQ(document_encoding(ui.app), TextEncoding::ShiftJIS) << "nothing changes without the click";

  ui.click("encoding_offer");
  EXPECT_EQ(document_encoding(ui.app), TextEncoding::GBK);
  EXPECT_EQ(ui.app.settings.text_encoding, TextEncoding::ShiftJIS) << "the setting is for other files";
  // The choice is remembered for this path in the options, apart from the general setting.
  EXPECT_EQ(remembered_file_encoding(ui.app.options, gbk), TextEncoding::GBK);
  // Names from earlier frames are cleared first, so a button found after the next frame would have
  // been drawn in it.
  ui.controls.clear();
  ui.frame();
  EXPECT_FALSE(ui.controls.contains("encoding_offer"));
}

TEST(DroppedFileNote, SaysWhyADropWasRefusedUntilARecordOpens) {
  UiHarness ui;
  const fs::path refused[] = {ui.settings_dir / "notes.txt"};
  open_dropped_files(ui.app, refused);
  ui.frame();
  ASSERT_TRUE(ui.controls.contains("status_message"));
  // Only the end of the message is compared, so its wording may change as long as it names the
  // refused file.
  EXPECT_TRUE(ui.control_texts["status_message"].ends_with("notes.txt"));

  const fs::path record[] = {write_library(ui.settings_dir / "game.lib")};
  open_dropped_files(ui.app, record);
  ui.controls.clear();
  ui.frame();
  EXPECT_EQ(ui.app.document.name, "game.lib");
  // Indexing gives an empty text if no message was recorded, so this holds whether the note is
  // gone or replaced by another.
  EXPECT_FALSE(ui.control_texts["status_message"].ends_with("notes.txt"));
}

}  // namespace
}  // namespace morvane::testing

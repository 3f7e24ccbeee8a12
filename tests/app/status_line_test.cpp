/*
 * Checks the message the status line shows after opening, saving, merging and exporting, and that
 * a failed action leaves the document and its file alone. The fixture opens a small library in a
 * real folder; the tests run app functions on it and compare the stored message with its English
 * text, its failure flag and the files on disk. GIFs report in two steps, because their writing
 * ends after the call has returned. The last test needs no app and checks the message texts of all
 * languages with their numbers and plurals.
 */
#include "app/status_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/export_flow.h"
#include "app/text_with_numbers.h"
#include "app/viewer_app.h"
#include "app/window_flags.h"
#include "app/export_test_images.h"
#include "formats/lib_format.h"
#include "platform/private_temp_file.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test_images::position_coded;

// A folder of its own per test holding "open.lib", the line h8 i9 (3 nodes with the root),
// which the app has open, in English.
class Outcomes : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_outcomes_") + info->name() + "_" + std::to_string(current_process_id()));
    // Leftovers of an earlier run under the same process id would otherwise mix with this test's
    // files.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write(path("open.lib"), library_bytes());
    // Set before the file is opened, because the first test reads the message of that very opening
    // and expects English.
    app.settings.ui_language = UiLanguage::English;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an empty
    // app.
    ASSERT_TRUE(open_record_file(app, path("open.lib")));
  }
  void TearDown() override {
    // One test takes the write permission from this folder, and without it the files inside could
    // not be deleted.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  fs::path path(const std::string& name) const { return dir_ / name; }

  // The stream is a temporary, so the file is flushed and closed when the function returns and can
  // be opened at once.
  static void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // h8 i9, after a header that is RenLib's signature or 20 zero bytes.
  static std::string library_bytes(bool signature = true) {
    // The moves are played in a separate app, which leaves the one under test untouched.
    // Coordinates count from 0, so 7, 7 is h8 and 8, 8 is i9.
    ViewerApp source;
    play_move(source, 7, 7);
    play_move(source, 8, 8);
    std::string bytes = write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
    // The length 10 is given because the signature ends in a zero byte, at which a plain C string
    // would stop. Ten more bytes bring it to 20, the same length as the zero header.
    const std::string header = signature ? std::string("\xFFRenLib\xFF\x03\x00", 10) + std::string(10, '\xFF')
                                         : std::string(20, '\0');
    return bytes.replace(0, kLibHeaderSize, header);
  }

  std::string message() const { return app.status.message ? app.status.message->text : "(none)"; }
  bool failed() const { return app.status.message && app.status.message->failure; }

  ViewerApp app;
  fs::path dir_;
};

TEST_F(Outcomes, EachSuccessSaysWhatWasDone) {
  EXPECT_EQ(message(), "Opened open.lib");  // the status line beside it counts the nodes
  EXPECT_FALSE(failed());

  // h8 is already in the file, so this only steps onto it; j10 is the new node, a second reply
  // beside i9.
  play_move(app, 7, 7);
  play_move(app, 9, 9);
  ASSERT_EQ(save(app), SaveOutcome::Saved);
  EXPECT_EQ(message(), "Saved open.lib");
  ASSERT_TRUE(save_as(app, path("copy.db")));
  EXPECT_EQ(message(), "Saved copy.db");
  // A branch is saved with the path that leads to it, which makes three nodes. The sibling i9 is
  // left out.
  ASSERT_TRUE(save_branch(app, shown_node(app).value_or(kNoNode), path("branch.lib")));  // at j10: the root, h8 and j10
  EXPECT_EQ(message(), "Branch saved to branch.lib: 3 nodes");

  save_user_settings(app, path("renju_settings.json"), path("morvane_options.json"));
  EXPECT_EQ(message(), "Settings saved");
  EXPECT_FALSE(failed());
}

// Whatever fails, the message names the file and the reason, and nothing else changes:
// the tree, its file and name, the unsaved mark, and the file on disk.
TEST_F(Outcomes, AFailureSaysWhyAndChangesNothing) {
  play_move(app, 7, 7);
  play_move(app, 9, 9);
  const std::string on_disk = read(path("open.lib"));
  fs::create_directories(path("folder.lib"));
  write(path("short.lib"), "RenLib");
  // The first four bytes are the magic number of an LZ4 frame, so the file is taken for compressed
  // data and fails while being unpacked.
  write(path("broken.db"), std::string("\x04\x22\x4D\x18", 4) + "not a frame at all");
  // The record count comes first, lowest byte first, and here claims 268,435,455 records with only
  // twenty bytes behind it. It has to be refused by comparing it with the file size.
  write(path("overclaimed.db"), std::string("\xFF\xFF\xFF\x0F", 4) + "a few records' bytes");
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* says;
  };
  // The cases run one after another on the same app, so damage done by one would also show in
  // those that follow.
  const Case cases[] = {
      {"open a missing file", [&] { (void)open_record_file(app, path("gone.lib")); },
       "Could not open gone.lib: not found"},
      {"open a folder", [&] { (void)open_record_file(app, path("folder.lib")); },
       "Could not open folder.lib: it is a folder"},
      {"open a file too short", [&] { (void)open_record_file(app, path("short.lib")); },
       "Could not open short.lib: the file ends early"},
      {"open a bad compressed database", [&] { (void)open_record_file(app, path("broken.db")); },
       "Could not open broken.db: its LZ4 data is damaged"},
      {"open a database that claims more records than fit", [&] { (void)open_record_file(app, path("overclaimed.db")); },
       "Could not open overclaimed.db: it declares more records than its size can hold"},
      {"add a missing library", [&] { (void)merge_record_file(app, path("gone.lib")); },
       "Could not add gone.lib: not found"},
      {"save as into a missing folder", [&] { (void)save_as(app, path("nowhere") / "new.lib"); },
       "Could not save new.lib: not found"},
      {"save as over a folder", [&] { (void)save_as(app, path("folder.lib")); },
       "Could not save folder.lib: it is a folder"},
      {"save a branch into a missing folder", [&] { (void)save_branch(app, shown_node(app).value_or(kNoNode), path("nowhere") / "b.lib"); },
       "Could not save b.lib: not found"},
      {"settings into a missing folder",
       [&] { save_user_settings(app, path("nowhere") / "renju_settings.json", path("morvane_options.json")); },
       "Could not save the settings (renju_settings.json): not found"},
  };
  // Taken once before the loop, so that the tree is compared with its first state and not with
  // what the previous case left.
  const std::size_t nodes = app.document.tree.node_count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    EXPECT_EQ(message(), c.says);
    EXPECT_TRUE(failed());
    EXPECT_EQ(app.document.tree.node_count(), nodes);
    EXPECT_EQ(app.document.name, "open.lib");
    EXPECT_EQ(app.document.path, path("open.lib"));
    EXPECT_TRUE(app.document.unsaved);
    EXPECT_EQ(read(path("open.lib")), on_disk);
  }
}

TEST_F(Outcomes, ASaveIntoAReadOnlyFolderSaysSoAndKeepsTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not stop a write into a folder marked read-only";
#else
  // For root the save would succeed and the checks below would fail.
  if (geteuid() == 0) GTEST_SKIP() << "run as root, where folder permissions do not stop a write";
#endif
  play_move(app, 7, 7);
  const std::string on_disk = read(path("open.lib"));
  // Only the folder loses its write permission; open.lib itself stays writable. The failure
  // expected next therefore shows that a save needs to write into the folder and does not simply
  // overwrite the file in place.
  fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(save(app), SaveOutcome::Failed);
  EXPECT_EQ(message(), "Could not save open.lib: no permission");
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(read(path("open.lib")), on_disk);
}

// A read-only file, or something that is no file at all, is never written over: Save says
// why and needs another file, which Save As then takes.
TEST_F(Outcomes, ASaveToWhatMayNotBeWrittenSaysWhyAndWantsAnotherFile) {
  play_move(app, 7, 7);
  play_move(app, 9, 9);
  const std::string on_disk = read(path("open.lib"));
  // Without a perm_options argument this replaces the whole mode, so the write permission is gone
  // for the owner as well.
  fs::permissions(path("open.lib"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // NeedsSaveAs and not Failed: the obstacle is this one file, so the caller can ask for another
  // name.
  EXPECT_EQ(save(app), SaveOutcome::NeedsSaveAs);
  EXPECT_EQ(message(), "Could not save open.lib: the file is read-only");
  EXPECT_TRUE(failed());
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(read(path("open.lib")), on_disk);
#ifndef _WIN32
  const fs::path fifo = path("fifo.lib");
  // Opening a pipe for writing normally blocks until a reader appears, so the kind of file has to
  // be checked before it is opened.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(save_as(app, fifo));
  EXPECT_EQ(message(), "Could not save fifo.lib: it is not a regular file but a device or a pipe");
  // The pipe must still be a pipe: a save that moves a finished file over the name would have
  // replaced it.
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
#endif
  ASSERT_TRUE(save_as(app, path("copy.lib")));
  EXPECT_EQ(message(), "Saved copy.lib");
  // Save As clears the unsaved mark that the failed attempts had to leave set.
  EXPECT_FALSE(app.document.unsaved);
  fs::permissions(path("open.lib"), fs::perms::owner_write, fs::perm_options::add);  // Windows deletes no read-only file
}

// What the reader noticed in a file it still opened.
TEST_F(Outcomes, AFileReadOnlyInPartOpensAndSaysHowMuch) {
  write(path("plain.lib"), library_bytes(false));
  ASSERT_TRUE(open_record_file(app, path("plain.lib")));
  EXPECT_EQ(message(), "Opened plain.lib: it may not be a library (it lacks the RenLib header)");
  EXPECT_EQ(app.document.tree.node_count(), 3u);

  // A library cut inside its last record: what came before it opens.
  const std::string whole = library_bytes();
  // One missing byte spoils the record of i9, so the root and h8 remain.
  write(path("cut.lib"), whole.substr(0, whole.size() - 1));
  ASSERT_TRUE(open_record_file(app, path("cut.lib")));
  EXPECT_EQ(message(), "Opened cut.lib, but the file ends early: the nodes before its end are read");
  EXPECT_EQ(app.document.tree.live_node_count(), 2u);
  // A partly read file counts as a success with a remark, so it must not carry the failure flag.
  EXPECT_FALSE(failed());
  // Brings back the complete tree, since the database below should hold the full set of records.
  ASSERT_TRUE(open_record_file(app, path("plain.lib")));

  // The library saved as a database, cut inside its last record.
  ASSERT_TRUE(save_as(app, path("whole.db")));
  const std::string db = read(path("whole.db"));
  // Only the lowest byte of the count is read, which is enough because this small tree has far
  // fewer than 256 records.
  const auto declared = static_cast<std::uint32_t>(static_cast<unsigned char>(db[0]));
  // With fewer than two records, cutting the last would leave none to report as read.
  ASSERT_GE(declared, 2u);
  // Two bytes less damage just the last record, so the message must name one record fewer than
  // declared.
  write(path("cut.db"), db.substr(0, db.size() - 2));
  ASSERT_TRUE(open_record_file(app, path("cut.db")));
  EXPECT_EQ(message(), "Opened cut.db, but the file ends early: read " + std::to_string(declared - 1) + " of " +
                           std::to_string(declared) + " records");
  EXPECT_FALSE(failed());

  // The file holds three nodes, so a limit of two stops the reading before i9.
  app.settings.max_nodes = 2;
  ASSERT_TRUE(open_record_file(app, path("open.lib")));
  EXPECT_EQ(message(), "Opened open.lib: reading stopped at the node limit of the settings");
  EXPECT_EQ(app.document.tree.live_node_count(), 2u);
}

TEST_F(Outcomes, PicturesAndGifsSayWhereTheyWentOrWhyNot) {
  struct Case {
    const char* name;
    SaveRequest request;
    fs::path chosen;
    const char* says_at_once;
    // Null marks a case that is finished at once and has no second message.
    const char* says_when_written;  // a GIF's writer ends later
  };
  // The smallest useful job: a single 4 by 4 frame. The messages do not depend on the picture.
  const auto gif = [] { return GifSave{GifJob{{}, {position_coded(4, 4)}, {}}}; };
  const Case cases[] = {
      {"picture", PngSave{position_coded(4, 4)}, path("board.png"), "Picture saved: board.png", nullptr},
      {"picture without folder", PngSave{position_coded(4, 4)}, path("nowhere") / "board.png",
       "Could not save the picture board.png: not found", nullptr},
      {"picture of an unknown type", PngSave{position_coded(4, 4)}, path("board.xyz"),
       "Could not save the picture board.xyz: the name must end in .png, .jpg, .bmp or .tga", nullptr},
      {"GIF", gif(), path("moves.gif"), "Writing the GIF moves.gif…", "GIF saved: moves.gif"},
      {"GIF without folder", gif(), path("nowhere") / "moves.gif", "Writing the GIF moves.gif…",
       "Could not save the GIF moves.gif: not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The callback stands in for the file dialog and answers with the path of the case, so no
    // window is opened.
    complete_save(app, c.request, [&](const SaveDialogRequest&) { return std::optional(c.chosen); });
    // Must be checked before the wait below. Even a GIF for a missing folder first says that it is
    // being written, because the fault comes up only in the writer.
    EXPECT_EQ(message(), c.says_at_once);
    if (c.says_when_written == nullptr) continue;
    wait_for_gif_writers();
    // The writer's result does not reach the status line by itself. This call fetches it, and only
    // after the wait is it sure to be there.
    report_written_gifs(app);
    EXPECT_EQ(message(), c.says_when_written);
  }
}

// The nodes the window counts are the nodes a saved file holds, as morvane-cli info reads
// them: a deleted move is gone from both, in a library and in a database alike.
TEST_F(Outcomes, AfterADeleteTheCountIsWhatTheSavedFileHolds) {
  play_move(app, 7, 7);
  play_move(app, 9, 9);
  play_move(app, 10, 10);  // the root, h8 with i9 and j10, k11 below j10
  // Steps back from k11 to j10 without removing anything, so the delete takes j10 and the move
  // below it: 5 - 2 = 3 nodes.
  undo_one(app);
  // Deleting takes two calls: the request picks the node, and the confirmation carries it out.
  request_delete(app);  // j10 and k11
  confirm_delete(app);
  EXPECT_EQ(app.document.tree.live_node_count(), 3u);
  EXPECT_EQ(app.document.tree.node_count(), 5u) << "the arena keeps what it deleted";
  for (const char* name : {"after.lib", "after.db"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(save_as(app, path(name)));
    const Result<LoadedRecord> saved = load_record_file(path(name), 1000, TextEncoding::ShiftJIS);
    ASSERT_TRUE(saved);
    // The loaded tree has had no deletions, so its plain node count can be set against the live
    // count of the edited one.
    EXPECT_EQ(saved.value().tree.node_count(), app.document.tree.live_node_count());
  }
  // Undo brings them back, into the count as into the file.
  undo_edit(app);
  // The deleted nodes had stayed in the arena, and undoing the edit makes them count as live
  // again.
  EXPECT_EQ(app.document.tree.live_node_count(), 5u);
  ASSERT_TRUE(save_as(app, path("undone.lib")));
  EXPECT_EQ(load_record_file(path("undone.lib"), 1000, TextEncoding::ShiftJIS).value().tree.node_count(), 5u);
}

TEST_F(Outcomes, ASuccessGoesWhenTheTreeChangesAFailureStays) {
  play_move(app, 7, 7);
  play_move(app, 9, 9);
  // Stepping onto h8 and adding j10 was enough to clear the message of the opening.
  EXPECT_FALSE(app.status.message) << "the file no longer holds what was opened";
  (void)open_record_file(app, path("gone.lib"));
  undo_all(app);
  play_move(app, 3, 3);
  // Playing d4 from the root changes the tree as well, yet the failure has to stay readable.
  EXPECT_EQ(message(), "Could not open gone.lib: not found");
}

TEST(OutcomeTexts, EveryLanguageFillsTheSamePlacesAndGroupsThousands) {
  // Every "{name}" in the text; a word's forms, "{name:forms}", belong to the name.
  const auto places = [](const char* text) {
    std::set<std::string> found;
    const std::string_view s(text);
    for (std::size_t open = s.find('{'); open != std::string_view::npos; open = s.find('{', open + 1)) {
      const std::size_t close = s.find_first_of(":}", open);
      if (close == std::string_view::npos) break;
      // The name ends at the colon or the brace, so both {n} and {n:match|matches} are recorded as
      // {n}. A language without plural forms can thus still match the English text.
      found.insert(std::string(s.substr(open, close - open)) + "}");
    }
    return found;
  };
  // Runs from OutcomeOpened to the end of the enum, so a text added after it is checked without a
  // change here.
  for (int id = static_cast<int>(Text::OutcomeOpened); id < kTextCount; ++id) {
    const auto english = places(text(static_cast<Text>(id), UiLanguage::English));
    for (int language = 0; language < kUiLanguageCount; ++language) {
      SCOPED_TRACE(text(static_cast<Text>(id), static_cast<UiLanguage>(language)));
      // Sets are compared, so a translation may reorder or repeat its places but may not drop or
      // add one.
      EXPECT_EQ(places(text(static_cast<Text>(id), static_cast<UiLanguage>(language))), english);
    }
  }
  struct Case {
    std::uint64_t number;
    const char* written;
  };
  for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{39886, "39,886"},
                        Case{1234567, "1,234,567"}}) {
    EXPECT_EQ(fill_number("{n}", "n", c.number), c.written);
  }
  // The plural's words follow the number, whichever place holds it.
  const struct Plural {
    const char* text;
    std::uint64_t number;
    const char* written;
  } plurals[] = {
      {"{n} {n:match|matches}", 0, "0 matches"},
      {"{n} {n:match|matches}", 1, "1 match"},
      {"{n} {n:match|matches}", 2, "2 matches"},
      {"{n} {n:match|matches} in {n} {n:file|files}", 1, "1 match in 1 file"},
      {"the {n} {n:one stays|others stay}, {m} {m:node|nodes}", 1000, "the 1,000 others stay, {m} {m:node|nodes}"},
      {"{n} 件一致", 1, "1 件一致"},
  };
  // Only the places named n are filled. With 1000 the second form is chosen and the number is
  // grouped, while {m} and its forms stay as they were for a later call.
  for (const Plural& c : plurals) EXPECT_EQ(fill_number(c.text, "n", c.number), c.written);
  // Every English count says "1 match", never "1 matches".
  for (int id = 0; id < kTextCount; ++id) {
    const std::string english = text(static_cast<Text>(id), UiLanguage::English);
    std::string one = english;
    // Each pass fills one name and hands its result to the next; a name that a text lacks leaves
    // it unchanged.
    for (const char* name : {"count", "nodes", "texts", "total"}) one = fill_number(one.c_str(), name, 1);
    SCOPED_TRACE(english);
    // Each count is now 1, so a plural noun directly behind it means that the text lacks its
    // singular form.
    for (const char* wrong : {"1 matches", "1 nodes", "1 texts", "1 records", "1 positions", "1 changes", "1 edits",
                              "1 moves", "1 best moves"}) {
      EXPECT_EQ(one.find(wrong), std::string::npos) << one;
    }
  }
}

}  // namespace
}  // namespace morvane

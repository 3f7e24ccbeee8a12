#include "app/journal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/document.h"
#include "app/line_fields.h"
#include "app/navigation.h"
#include "app/open_flow.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "platform/private_temp_file.h"
#include "platform/small_file.h"
#include "platform/utf8_path.h"
#include "tests/app/app_snapshot.h"
#include "tests/app/test_lines.h"
#include "tests/app/test_questions.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing_questions::offers_waiting;
using testing_snapshots::Snapshot;
using testing_snapshots::snapshot;

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_journal_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // h8 then i9 with a comment; and another library of a marked d4 with a comment.
    write_library("open.lib", {{7, 7}, {8, 8}}, "h8");
    write_library("other.lib", {{3, 11}}, "d4", kNodeMarked);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  void write_library(const std::string& name, const std::vector<std::pair<int, int>>& line,
                     const std::string& comment, std::uint8_t last_flags = 0) const {
    std::ofstream(path(name), std::ios::binary) << testing_lines::library_of(line, comment, last_flags);
  }

  // The program ends without a word: what it handed the journal is on disk, the lock goes
  // with the process, the journal stays.
  static void end_without_a_word(ViewerApp& app) {
    app.journal.file->flush();
    app.journal.file.reset();
  }

  fs::path dir_;
};

struct Step {
  const char* name;
  std::function<void(ViewerApp&)> edit;
};

// Each sequence runs with a journal; its bytes are then cut at every length, as a crash
// could leave them, and each cut journal is restored by a fresh app: the tree must be the
// tree as it was after the last whole entry.
TEST_F(JournalTest, ACrashAtAnyByteRestoresTheTreeUpToTheLastWholeEntry) {
  const struct Sequence {
    const char* name;
    std::optional<std::string> file;
    std::vector<Step> steps;
  } sequences[] = {
      {"moves, texts and a deletion",
       "open.lib",
       {{"a move", [](ViewerApp& app) { play_move(app, 6, 6); }},
        {"a comment", [](ViewerApp& app) { edit_comment(app, "g9 \xE2\x98\x85"); }},
        {"a board text on a new point",
         [](ViewerApp& app) {
           open_board_text_editor(app, 9, 9);
           app.text_edit.buffer = "A";
           apply_board_text(app);
           close_board_text_editor(app);
         }},
        {"a move elsewhere",
         [](ViewerApp& app) {
           undo_all(app);
           play_move(app, 7, 7);
           play_move(app, 6, 8);
         }},
        {"a comment taken away",
         [](ViewerApp& app) {
           undo_all(app);
           play_move(app, 7, 7);
           play_move(app, 8, 8);
           edit_comment(app, "");
         }},
        {"a deletion",
         [](ViewerApp& app) {
           request_delete(app);
           confirm_delete(app);
         }}}},
      {"a merge between moves",
       "open.lib",
       {{"a move", [](ViewerApp& app) { play_move(app, 7, 7); play_move(app, 1, 1); }},
        {"a merged library",
         [this](ViewerApp& app) {
           ASSERT_TRUE(merge_record_file(app, path("other.lib")));
           EXPECT_EQ(app.document.tree.nodes().back().flags, kNodeMarked);  // the restore must give the mark back
         }},
        {"a move after it", [](ViewerApp& app) { play_move(app, 2, 2); }}}},
      {"a tree without a file",
       std::nullopt,
       {{"moves", [](ViewerApp& app) { play_move(app, 7, 7); play_move(app, 8, 7); }},
        {"a comment", [](ViewerApp& app) { edit_comment(app, "new"); }}}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    const fs::path folder = path("journal");
    fs::remove_all(folder);
    std::string bytes;
    // The state after each whole entry, by the number of entries.
    std::map<std::size_t, Snapshot> after_entries;
    {
      ViewerApp app;
      start_journal(app, folder);
      if (sequence.file) {
        ASSERT_TRUE(open_record_file(app, path(*sequence.file)).ok());
      }
      after_entries[0] = snapshot(app);
      for (const Step& step : sequence.steps) {
        SCOPED_TRACE(step.name);
        step.edit(app);
        ASSERT_TRUE(app.journal.file);
        app.journal.file->flush();
        bytes = read_small_file(app.journal.file->path()).value_or("");
        const std::optional<JournalContents> so_far =
            read_journal({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        ASSERT_TRUE(so_far);
        // Every step edits; what it did after its last edit (walking) is not journaled.
        ASSERT_EQ(after_entries.count(so_far->entries.size()), 0u);
        after_entries[so_far->entries.size()] = snapshot(app);
      }
    }
    const std::optional<JournalContents> whole =
        read_journal({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->entry_ends.back(), bytes.size());

    const fs::path cut_folder = path("cut");
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
      SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(bytes.size()));
      fs::remove_all(cut_folder);
      fs::create_directories(cut_folder);
      std::ofstream(cut_folder / "crashed.journal", std::ios::binary) << bytes.substr(0, length);
      const std::size_t whole_entries = static_cast<std::size_t>(
          std::upper_bound(whole->entry_ends.begin(), whole->entry_ends.end(), length) - whole->entry_ends.begin());

      ViewerApp restored;
      start_journal(restored, cut_folder);
      if (whole_entries == 0) {
        // Nothing to give back; the torn journal is cleared away.
        EXPECT_EQ(offers_waiting(restored), 0u);
        EXPECT_FALSE(fs::exists(cut_folder / "crashed.journal"));
        continue;
      }
      ASSERT_EQ(offers_waiting(restored), 1u);
      EXPECT_EQ(first_waiting<JournalOffer>(restored.questions)->contents.entries.size(), whole_entries);
      restore_journal_offer(restored);
      EXPECT_TRUE(restored.document.unsaved);
      EXPECT_EQ(restored.document.path.has_value(), sequence.file.has_value());
      const auto expected = after_entries.find(whole_entries);
      // Between the entries of one step (a board text on a new point adds the move first)
      // there is no state to compare with.
      if (expected != after_entries.end()) {
        EXPECT_TRUE(snapshot(restored) == expected->second);
      }
      // The restored record goes on in the same journal, without the torn tail.
      ASSERT_TRUE(restored.journal.file);
      restored.journal.file->flush();
      EXPECT_EQ(fs::file_size(cut_folder / "crashed.journal"), whole->entry_ends[whole_entries - 1]);
    }
  }
}

// A crash loses no step of Undo: the restored record takes back and makes again what the
// crashed one would have, a step at a time, as far back as the journal reaches (to the
// last save; what was undone past it stays undone).
TEST_F(JournalTest, RestoredEditsCanStillBeUndoneAndRedone) {
  const struct Sequence {
    const char* name;
    std::function<void(ViewerApp&)> edit;
    std::vector<std::function<void(ViewerApp&)>> afterwards;  // done alike by both, compared after each
  } sequences[] = {
      {"moves, a pasted line, typing, an Undo",
       [](ViewerApp& app) {
         play_move(app, 6, 6);
         app.line_fields.notation = "h8 i9 j10 k11";
         apply_line_field(app, LineField::Notation);
         for (const char* typed : {"k", "k1"}) edit_comment(app, typed);
         undo_edit(app);
       },
       {redo_edit, undo_edit, undo_edit, undo_edit, undo_edit, redo_edit, redo_edit}},
      // At the end of the line, where the saved file reads back to the same indices.
      {"an Undo past the last save",
       [](ViewerApp& app) {
         for (const auto& [x, y] : {std::pair{7, 7}, {8, 8}, {9, 9}}) play_move(app, x, y);
         ASSERT_EQ(save(app), SaveOutcome::Saved);
         undo_edit(app);
         play_move(app, 5, 5);
       },
       {undo_edit, undo_edit, redo_edit}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    const fs::path folder = path("journal");
    fs::remove_all(folder);
    write_library("open.lib", {{7, 7}, {8, 8}}, "h8");
    ViewerApp crashed;
    start_journal(crashed, folder);
    ASSERT_TRUE(open_record_file(crashed, path("open.lib")).ok());
    sequence.edit(crashed);
    end_without_a_word(crashed);

    ViewerApp restored;
    start_journal(restored, folder);
    ASSERT_EQ(offers_waiting(restored), 1u);
    restore_journal_offer(restored);
    EXPECT_TRUE(snapshot(restored) == snapshot(crashed));
    EXPECT_EQ(restored.document.unsaved, crashed.document.unsaved);
    EXPECT_TRUE(restored.document.unsaved);
    for (std::size_t i = 0; i < sequence.afterwards.size(); ++i) {
      SCOPED_TRACE("then " + std::to_string(i));
      sequence.afterwards[i](crashed);
      sequence.afterwards[i](restored);
      EXPECT_TRUE(snapshot(restored) == snapshot(crashed));
      EXPECT_EQ(restored.document.unsaved, crashed.document.unsaved);
      EXPECT_EQ(can_undo_edit(restored), can_undo_edit(crashed));
      EXPECT_EQ(can_redo_edit(restored), can_redo_edit(crashed));
    }
    restored.journal.file.reset();
  }
}

// A move added at the root comes first in the saved file but last in the arena: the edits
// after the save name nodes the file read again numbers otherwise. The restore stops
// before the first of them rather than change the wrong nodes, and says so.
TEST_F(JournalTest, EditsThatNameNodesTheFileNumbersOtherwiseAreNotReplayed) {
  const fs::path folder = path("journal");
  ViewerApp crashed;
  start_journal(crashed, folder);
  ASSERT_TRUE(open_record_file(crashed, path("open.lib")).ok());
  play_move(crashed, 6, 6);
  ASSERT_EQ(save(crashed), SaveOutcome::Saved);
  play_move(crashed, 5, 5);
  end_without_a_word(crashed);

  ViewerApp restored;
  restored.settings.ui_language = UiLanguage::English;
  start_journal(restored, folder);
  restore_journal_offer(restored);
  EXPECT_EQ(restored.document.tree.live_node_count(), 4u) << "the file as saved, nothing hung on a wrong node";
  ASSERT_TRUE(restored.status.message);
  EXPECT_EQ(restored.status.message->text.rfind("Restored only 0 of 1 ", 0), 0u) << restored.status.message->text;
}

TEST_F(JournalTest, SavingOrGivingUpTheEditsRemovesTheJournal) {
  const fs::path folder = path("journal");
  const auto journals = [&] { return journal_files(folder).size(); };
  ViewerApp app;
  start_journal(app, folder);
  ASSERT_TRUE(open_record_file(app, path("open.lib")).ok());
  EXPECT_EQ(journals(), 0u);  // nothing edited, nothing kept
  play_move(app, 1, 1);
  EXPECT_EQ(journals(), 1u);
  // A second running program leaves a journal that is held alone.
  ViewerApp second;
  start_journal(second, folder);
  EXPECT_EQ(offers_waiting(second), 0u);

  ASSERT_EQ(save(app), SaveOutcome::Saved);
  EXPECT_EQ(journals(), 0u);
  play_move(app, 2, 2);
  EXPECT_EQ(journals(), 1u);
  ASSERT_EQ(request_open(app, path("other.lib")), OpenOutcome::Asking);
  answer_discard(app);
  EXPECT_EQ(journals(), 0u);
  EXPECT_EQ(app.document.name, "other.lib");
}

TEST_F(JournalTest, TheOfferNamesTheFileTheChangesAndWhetherTheFileChanged) {
  const fs::path folder = path("journal");
  {
    ViewerApp app;
    start_journal(app, folder);
    ASSERT_TRUE(open_record_file(app, path("open.lib")).ok());
    play_move(app, 1, 1);
    play_move(app, 2, 2);
    app.journal.file->flush();
    // The program ends without a word: the lock goes, the journal stays.
    const fs::path left = app.journal.file->path();
    app.journal.file.reset();
    ASSERT_TRUE(fs::exists(left));
  }
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  start_journal(app, folder);
  ASSERT_EQ(offers_waiting(app), 1u);
  const std::string offer = journal_offer_text(*first_waiting<JournalOffer>(app.questions), UiLanguage::English);
  EXPECT_EQ(offer.rfind("Restore unsaved edits of open.lib (2 changes, ", 0), 0u) << offer;
  EXPECT_NE(offer.find("\nFolder: " + utf8_from_path(path("open.lib").parent_path())), std::string::npos) << offer;
  EXPECT_EQ(offer.find("changed on disk"), std::string::npos);

  // Another program rewrites the file: the offer says so, and still gives back what fits.
  forget_all<JournalOffer>(app.questions);
  write_library("open.lib", {{7, 7}, {8, 8}, {9, 9}}, "longer");
  start_journal(app, folder);
  ASSERT_EQ(offers_waiting(app), 1u);
  EXPECT_NE(journal_offer_text(*first_waiting<JournalOffer>(app.questions), UiLanguage::English).find("The file has changed on disk"),
            std::string::npos);
  discard_journal_offer(app);
  EXPECT_TRUE(journal_files(folder).empty());
  ASSERT_TRUE(app.status.message);
  EXPECT_EQ(app.status.message->text, "Discarded 2 unsaved edits of open.lib");
}

TEST_F(JournalTest, ASecondOfferNeverReplacesEditsRestoredBeforeIt) {
  const fs::path folder = path("journal");
  for (const char* name : {"open.lib", "other.lib"}) {
    ViewerApp crashed;
    start_journal(crashed, folder);
    ASSERT_TRUE(open_record_file(crashed, path(name)).ok());
    play_move(crashed, 0, 0);
    crashed.journal.file->flush();
    crashed.journal.file.reset();
  }
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  start_journal(app, folder);
  ASSERT_EQ(offers_waiting(app), 2u);
  restore_journal_offer(app);
  const std::optional<std::string> first = app.document.name;
  restore_journal_offer(app);
  EXPECT_EQ(app.document.name, first);
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(offers_waiting(app), 0u);
  EXPECT_EQ(journal_files(folder).size(), 2u);  // the restored one, still written, and the kept one
  ASSERT_TRUE(app.status.message);
  EXPECT_TRUE(app.status.message->failure);
  EXPECT_EQ(app.status.message->text.rfind("Kept the unsaved edits of ", 0), 0u) << app.status.message->text;
}

}  // namespace
}  // namespace morvane

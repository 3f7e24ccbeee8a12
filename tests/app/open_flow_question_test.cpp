#include "app/open_flow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/document.h"
#include "app/questions.h"
#include "app/save_check.h"
#include "app/text_edit.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "platform/private_temp_file.h"
#include "tests/app/test_libraries.h"
#include "tests/app/test_questions.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test_libraries::nodes_on_disk;
using test_libraries::write_line_library;
using testing_questions::waiting_kinds;
using Names = std::vector<std::string>;

// A folder of its own per test, with two library files: "open.lib" holds the line h8-i9
// with a comment on h8, "other.lib" the single move d4.
class UnsavedQuestion : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_unsaved_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write_line_library(path("open.lib"), {{7, 7}, {8, 8}}, "h8 comment");
    write_line_library(path("other.lib"), {{3, 11}}, "");
    ASSERT_TRUE(open_record_file(app, path("open.lib")).ok());
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }



  // A new move after h8: the tree changes.
  void edit() {
    undo_all(app);
    play_move(app, 7, 7);
    play_move(app, new_moves_, 0);
    ++new_moves_;
    ASSERT_TRUE(app.document.unsaved);
  }
  int new_moves_ = 0;

  ViewerApp app;
  fs::path dir_;
};

void put_board_text(ViewerApp& app, int x, int y, std::string text) {
  open_board_text_editor(app, x, y);
  app.text_edit.buffer = std::move(text);
  apply_board_text(app);
}

// Every command that changes what Save would write marks the tree changed; walking,
// looking and changing one's mind do not.
TEST_F(UnsavedQuestion, EditsAndOnlyEditsMarkTheTreeChanged) {
  struct Case {
    const char* command;
    std::function<void(ViewerApp&)> run;
    bool changes;
  };
  const std::vector<std::pair<int, int>> known_line = {{7, 7}, {8, 8}};
  const std::vector<std::pair<int, int>> new_line = {{7, 7}, {9, 9}};
  const Case cases[] = {
      {"walking a stored line", [](ViewerApp& a) { play_move(a, 7, 7); play_move(a, 8, 8); undo_one(a); redo_all(a); undo_all(a); }, false},
      {"adding a move", [](ViewerApp& a) { play_move(a, 7, 7); play_move(a, 9, 9); }, true},
      {"a move in database mode", [](ViewerApp& a) { a.document.kind = FileKind::Database; play_move(a, 9, 9); }, false},
      {"pasting a stored line", [&](ViewerApp& a) { replace_line(a, known_line); }, false},
      {"pasting a new line", [&](ViewerApp& a) { replace_line(a, new_line); }, true},
      {"deleting", [](ViewerApp& a) { play_move(a, 7, 7); request_delete(a); confirm_delete(a); }, true},
      {"a deletion called off", [](ViewerApp& a) { play_move(a, 7, 7); request_delete(a); cancel_delete(a); }, false},
      {"a new comment", [](ViewerApp& a) { play_move(a, 7, 7); edit_comment(a, "new words"); }, true},
      {"the same comment again", [](ViewerApp& a) { play_move(a, 7, 7); edit_comment(a, "h8 comment"); }, false},
      {"removing a comment", [](ViewerApp& a) { play_move(a, 7, 7); edit_comment(a, ""); }, true},
      {"a board text on a stored move",
       [](ViewerApp& a) { play_move(a, 7, 7); put_board_text(a, 8, 8, "A"); }, true},
      {"a board text left as it was",
       [](ViewerApp& a) { play_move(a, 7, 7); open_board_text_editor(a, 8, 8); apply_board_text(a); }, false},
      {"a board text on a new point",
       [](ViewerApp& a) { put_board_text(a, 1, 1, "B"); }, true},
      {"saving a branch", [&](ViewerApp& a) { play_move(a, 7, 7); (void)save_branch(a, shown_node(a).value_or(kNoNode), path("branch.lib")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ViewerApp fresh;
    ASSERT_TRUE(open_record_file(fresh, path("open.lib")).ok());
    ASSERT_FALSE(fresh.document.unsaved);
    c.run(fresh);
    EXPECT_EQ(fresh.document.unsaved, c.changes);
  }
}

TEST_F(UnsavedQuestion, LoadingAndSavingLeaveNothingUnsavedButSavingABranchDoesNot) {
  edit();
  ASSERT_TRUE(save_branch(app, shown_node(app).value_or(kNoNode), path("branch.lib")).ok());
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(save(app), SaveOutcome::Saved);
  EXPECT_FALSE(app.document.unsaved);

  edit();
  ASSERT_TRUE(save_as(app, path("copy.lib")).ok());
  EXPECT_FALSE(app.document.unsaved);

  edit();
  ASSERT_FALSE(open_record_file(app, path("missing.lib")).ok());
  EXPECT_TRUE(app.document.unsaved);  // the edited tree is still there
  ASSERT_TRUE(open_record_file(app, path("other.lib")).ok());
  EXPECT_FALSE(app.document.unsaved);
}

TEST_F(UnsavedQuestion, OpeningWithNothingUnsavedDoesNotAsk) {
  EXPECT_EQ(request_open(app, path("other.lib")), OpenOutcome::Opened);
  EXPECT_EQ(first_waiting<morvane::UnsavedQuestion>(app.questions), nullptr);
  EXPECT_EQ(app.document.name, "other.lib");
  EXPECT_EQ(request_open(app, path("missing.lib")), OpenOutcome::Failed);
  EXPECT_EQ(app.document.name, "other.lib");
}

TEST_F(UnsavedQuestion, OpeningWithUnsavedEditsAsksAndWaits) {
  edit();
  const std::size_t nodes = app.document.tree.node_count();
  EXPECT_EQ(request_open(app, path("other.lib")), OpenOutcome::Asking);
  ASSERT_NE(first_waiting<morvane::UnsavedQuestion>(app.questions), nullptr);
  EXPECT_EQ(first_waiting<morvane::UnsavedQuestion>(app.questions)->then_open, path("other.lib"));
  EXPECT_EQ(app.document.name, "open.lib");
  EXPECT_EQ(app.document.tree.node_count(), nodes);
}

// Each answer to "save first?" asked before opening other.lib: whether the edits reach
// open.lib, which file is loaded afterwards, and whether the question is still asked (a
// failed save keeps it, saying why).
TEST_F(UnsavedQuestion, EachAnswerSavesOpensOrKeepsAsItSays) {
  struct Case {
    const char* answer;
    std::function<void()> give;
    bool saved;
    const char* loaded;
    bool still_asking = false;
  };
  const Case cases[] = {
      {"save", [&] { EXPECT_EQ(answer_save(app), SaveAnswer::Done); }, true, "other.lib"},
      {"discard", [&] { answer_discard(app); }, false, "other.lib"},
      {"cancel", [&] { answer_cancel(app); }, false, "open.lib"},
      {"save that fails",
       [&] {
         app.document.path = path("no such folder") / "open.lib";
         EXPECT_EQ(answer_save(app), SaveAnswer::Done);
       },
       false, "open.lib", true},
      {"save as that fails",
       [&] {
         app.document.path.reset();
         ASSERT_EQ(answer_save(app), SaveAnswer::NeedsSaveAs);
         answer_save_as(app, path("no such folder") / "new.lib");
       },
       false, "open.lib", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    write_line_library(path("open.lib"), {{7, 7}, {8, 8}}, "h8 comment");
    ASSERT_TRUE(open_record_file(app, path("open.lib")).ok());
    edit();
    ASSERT_EQ(request_open(app, path("other.lib")), OpenOutcome::Asking);
    c.give();
    EXPECT_EQ(first_waiting<morvane::UnsavedQuestion>(app.questions) != nullptr, c.still_asking);
    if (c.still_asking) {
      EXPECT_EQ(first_waiting<morvane::UnsavedQuestion>(app.questions)->then_open, path("other.lib"));
      ASSERT_TRUE(app.status.message);
      EXPECT_TRUE(app.status.message->failure);
      EXPECT_EQ(first_waiting<morvane::UnsavedQuestion>(app.questions)->save_failed, app.status.message->text);
      answer_cancel(app);
    }
    EXPECT_EQ(nodes_on_disk(path("open.lib")), c.saved ? 4u : 3u);
    EXPECT_EQ(app.document.name, c.loaded);
    // Kept edits are still unsaved; a new file has none.
    EXPECT_EQ(app.document.unsaved, std::string(c.loaded) == "open.lib");
  }
}

// A file that can't be written as it is (read-only here) fails Save with its reason; in
// the question, which stays, Save As then takes the edits and what waited goes on.
TEST_F(UnsavedQuestion, WhenTheFileIsReadOnlyTheQuestionStaysAndSaveAsAnswersIt) {
  edit();
  fs::permissions(path("open.lib"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(request_save(app), RequestOutcome::NeedsSaveAs);  // the toolbar's Save asks for another file
  ASSERT_TRUE(app.status.message);
  EXPECT_TRUE(app.status.message->failure);
  EXPECT_NE(app.status.message->text.find(text(Text::ReasonReadOnly, app.settings.ui_language)), std::string::npos);

  ASSERT_EQ(request_open(app, path("other.lib")), OpenOutcome::Asking);
  EXPECT_EQ(answer_save(app), SaveAnswer::Done);
  ASSERT_TRUE((first_waiting<morvane::UnsavedQuestion>(app.questions) != nullptr));
  EXPECT_EQ(first_waiting<morvane::UnsavedQuestion>(app.questions)->save_failed, app.status.message->text);
  EXPECT_EQ(app.document.name, "open.lib");

  answer_save_as(app, path("copy.lib"));
  EXPECT_FALSE((first_waiting<morvane::UnsavedQuestion>(app.questions) != nullptr));
  EXPECT_EQ(nodes_on_disk(path("copy.lib")), 4u);
  EXPECT_EQ(nodes_on_disk(path("open.lib")), 3u);
  EXPECT_EQ(app.document.name, "other.lib");
  fs::permissions(path("open.lib"), fs::perms::owner_write, fs::perm_options::add);  // Windows deletes no read-only file
}

// A .lib that does not start with RenLib's header may be anything: opening it asks first,
// and only "open anyway" lets it replace the open record (asking about unsaved edits next).
TEST_F(UnsavedQuestion, AFileThatDoesNotStartLikeALibraryOpensOnlyWhenAsked) {
  std::mt19937 random(4);
  std::string noise(4096, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  std::ofstream(path("noise.lib"), std::ios::binary) << noise;

  EXPECT_EQ(request_open(app, path("noise.lib")), OpenOutcome::Asking);
  ASSERT_NE(first_waiting<NotLibraryQuestion>(app.questions), nullptr);
  EXPECT_EQ(first_waiting<NotLibraryQuestion>(app.questions)->path, path("noise.lib"));
  EXPECT_FALSE((first_waiting<morvane::UnsavedQuestion>(app.questions) != nullptr));
  answer_dont_open(app);
  EXPECT_FALSE((first_waiting<NotLibraryQuestion>(app.questions) != nullptr));
  EXPECT_EQ(app.document.name, "open.lib");
  ASSERT_TRUE(app.status.message);
  EXPECT_EQ(app.status.message->text, fill_text(text(Text::OutcomeOpenCancelled, app.settings.ui_language), "file",
                                                "noise.lib"));

  ASSERT_EQ(request_open(app, path("noise.lib")), OpenOutcome::Asking);
  EXPECT_EQ(answer_open_anyway(app), OpenOutcome::Opened);
  EXPECT_FALSE((first_waiting<NotLibraryQuestion>(app.questions) != nullptr));
  EXPECT_EQ(app.document.name, "noise.lib");

  // With unsaved edits the edits are asked about once the file may open.
  ASSERT_TRUE(open_record_file(app, path("open.lib")).ok());
  edit();
  ASSERT_EQ(request_open(app, path("noise.lib")), OpenOutcome::Asking);
  EXPECT_FALSE((first_waiting<morvane::UnsavedQuestion>(app.questions) != nullptr));
  EXPECT_EQ(answer_open_anyway(app), OpenOutcome::Asking);
  ASSERT_TRUE((first_waiting<morvane::UnsavedQuestion>(app.questions) != nullptr));
  EXPECT_EQ(first_waiting<morvane::UnsavedQuestion>(app.questions)->then_open, path("noise.lib"));
  answer_cancel(app);

  // RenLib's own libraries never ask whether they are one; the edits are asked about.
  EXPECT_EQ(request_open(app, path("other.lib")), OpenOutcome::Asking);
  EXPECT_FALSE((first_waiting<NotLibraryQuestion>(app.questions) != nullptr));
  answer_discard(app);
  EXPECT_EQ(app.document.name, "other.lib");
  EXPECT_FALSE((first_waiting<NotLibraryQuestion>(app.questions) != nullptr));
}

TEST_F(UnsavedQuestion, SavingATreeWithoutAFileAsksWhereAndACancelledDialogKeepsIt) {
  ViewerApp fresh;
  play_move(fresh, 7, 7);
  ASSERT_EQ(request_open(fresh, path("other.lib")), OpenOutcome::Asking);
  EXPECT_EQ(answer_save(fresh), SaveAnswer::NeedsSaveAs);
  ASSERT_NE(first_waiting<morvane::UnsavedQuestion>(fresh.questions), nullptr);  // still waiting for the path

  answer_save_as(fresh, std::nullopt);
  EXPECT_EQ(first_waiting<morvane::UnsavedQuestion>(fresh.questions), nullptr);
  EXPECT_FALSE(fresh.document.name.has_value());
  EXPECT_TRUE(fresh.document.unsaved);

  ASSERT_EQ(request_open(fresh, path("other.lib")), OpenOutcome::Asking);
  ASSERT_EQ(answer_save(fresh), SaveAnswer::NeedsSaveAs);
  answer_save_as(fresh, path("first.lib"));
  EXPECT_EQ(nodes_on_disk(path("first.lib")), 2u);
  EXPECT_EQ(fresh.document.name, "other.lib");
}

TEST_F(UnsavedQuestion, ClosingAsksOnlyWithUnsavedEditsAndAnAnswerLetsItClose) {
  EXPECT_TRUE(request_close(app));

  ViewerApp edited;
  play_move(edited, 7, 7);
  EXPECT_FALSE(request_close(edited));
  ASSERT_NE(first_waiting<morvane::UnsavedQuestion>(edited.questions), nullptr);
  EXPECT_FALSE(first_waiting<morvane::UnsavedQuestion>(edited.questions)->then_open.has_value());
  answer_cancel(edited);
  EXPECT_FALSE(edited.open_flow.close_confirmed);

  EXPECT_FALSE(request_close(edited));
  answer_save(edited);  // no file yet: the path is asked for
  answer_save_as(edited, std::nullopt);
  EXPECT_FALSE(edited.open_flow.close_confirmed);

  EXPECT_FALSE(request_close(edited));
  answer_discard(edited);
  EXPECT_TRUE(edited.open_flow.close_confirmed);
}

// [SECTION] Waiting among the other questions

// Another program writes the file: its time changes, its size may not.
void touch(const fs::path& file) { fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1)); }

// A question that comes while one waits is shown once the first is answered, and keeps
// what it was asked about meanwhile.
TEST_F(UnsavedQuestion, AQuestionAskedWhileAnotherWaitsIsShownAfterIt) {
  edit();
  const NodeIndex edited = *app.nav.current_node;
  request_delete(app);
  ASSERT_EQ(request_open(app, path("other.lib")), OpenOutcome::Asking);
  request_delete(app);  // one deletion at a time
  EXPECT_EQ(waiting_kinds(app.questions), (Names{"delete " + std::to_string(edited), "unsaved"}));

  cancel_delete(app);
  ASSERT_NE(shown_question(app.questions), nullptr);
  const morvane::UnsavedQuestion* shown = std::get_if<morvane::UnsavedQuestion>(shown_question(app.questions));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->then_open, path("other.lib"));
  answer_discard(app);
  EXPECT_FALSE(question_waiting(app.questions));
  EXPECT_EQ(app.document.name, "other.lib");
}

// A save the user asks for on their own while this question waits is not its answer: it
// waits its turn, and once it is done the question still waits.
TEST_F(UnsavedQuestion, ASaveOfTheUsersOwnDoesNotAnswerIt) {
  edit();
  ASSERT_EQ(request_open(app, path("other.lib")), OpenOutcome::Asking);
  touch(path("open.lib"));
  EXPECT_EQ(request_save(app), RequestOutcome::Asking);
  EXPECT_EQ(waiting_kinds(app.questions), (Names{"unsaved", "save open.lib"}));
  EXPECT_EQ(answer_overwrite(app), RequestOutcome::Done);
  EXPECT_FALSE(app.document.unsaved);
  EXPECT_EQ(waiting_kinds(app.questions), (Names{"unsaved"}));
  EXPECT_EQ(app.document.name, "open.lib");
}

// Another record, whoever opens it, forgets what was asked about this one; the journal's
// offers are about other files and stay.
TEST_F(UnsavedQuestion, AnotherRecordForgetsTheQuestionsAboutTheOldOne) {
  ask(app.questions, JournalOffer{path("left.journal"), {}, false});
  edit();
  request_delete(app);
  touch(path("open.lib"));
  ASSERT_EQ(request_save(app), RequestOutcome::Asking);
  ASSERT_TRUE(save_as(app, path("copy.lib")).ok());  // nothing unsaved: the next open asks nothing
  ASSERT_EQ(request_open(app, path("other.lib")), OpenOutcome::Opened);
  EXPECT_EQ(waiting_kinds(app.questions), (Names{"offer left.journal"}));
}

}  // namespace
}  // namespace morvane

#include "app/open_flow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/document.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "platform/private_temp_file.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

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
    write_library(path("open.lib"), {{7, 7}, {8, 8}}, "h8 comment");
    write_library(path("other.lib"), {{3, 11}}, "");
    ASSERT_TRUE(open_record_file(app, path("open.lib")).ok());
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  static void write_library(const fs::path& file, const std::vector<std::pair<int, int>>& line,
                            const std::string& first_comment) {
    ViewerApp source;
    for (const auto& [x, y] : line) {
      play_move(source, x, y);
      if (!first_comment.empty() && source.nav.board.moves().size() == 1) edit_comment(source, first_comment);
    }
    std::ofstream(file, std::ios::binary) << write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
  }

  // The move count of the library on disk, read by a fresh app.
  std::size_t nodes_on_disk(const fs::path& file) const {
    ViewerApp reader;
    EXPECT_TRUE(open_record_file(reader, file).ok());
    return reader.document.tree.node_count();
  }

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
      {"a move in database mode", [](ViewerApp& a) { a.document.db_mode = true; play_move(a, 9, 9); }, false},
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
      {"saving a branch", [&](ViewerApp& a) { play_move(a, 7, 7); (void)save_branch(a, path("branch.lib")); }, false},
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
  ASSERT_TRUE(save_branch(app, path("branch.lib")).ok());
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
  EXPECT_FALSE(app.open_flow.question.has_value());
  EXPECT_EQ(app.document.name, "other.lib");
  EXPECT_EQ(request_open(app, path("missing.lib")), OpenOutcome::Failed);
  EXPECT_EQ(app.document.name, "other.lib");
}

TEST_F(UnsavedQuestion, OpeningWithUnsavedEditsAsksAndWaits) {
  edit();
  const std::size_t nodes = app.document.tree.node_count();
  EXPECT_EQ(request_open(app, path("other.lib")), OpenOutcome::Asking);
  ASSERT_TRUE(app.open_flow.question.has_value());
  EXPECT_EQ(app.open_flow.question->then_open, path("other.lib"));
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
    write_library(path("open.lib"), {{7, 7}, {8, 8}}, "h8 comment");
    ASSERT_TRUE(open_record_file(app, path("open.lib")).ok());
    edit();
    ASSERT_EQ(request_open(app, path("other.lib")), OpenOutcome::Asking);
    c.give();
    EXPECT_EQ(app.open_flow.question.has_value(), c.still_asking);
    if (c.still_asking) {
      EXPECT_EQ(app.open_flow.question->then_open, path("other.lib"));
      ASSERT_TRUE(app.status.message);
      EXPECT_TRUE(app.status.message->failure);
      EXPECT_EQ(app.open_flow.question->save_failed, app.status.message->text);
      answer_cancel(app);
    }
    EXPECT_EQ(nodes_on_disk(path("open.lib")), c.saved ? 4u : 3u);
    EXPECT_EQ(app.document.name, c.loaded);
    // Kept edits are still unsaved; a new file has none.
    EXPECT_EQ(app.document.unsaved, std::string(c.loaded) == "open.lib");
  }
}

TEST_F(UnsavedQuestion, SavingATreeWithoutAFileAsksWhereAndACancelledDialogKeepsIt) {
  ViewerApp fresh;
  play_move(fresh, 7, 7);
  ASSERT_EQ(request_open(fresh, path("other.lib")), OpenOutcome::Asking);
  EXPECT_EQ(answer_save(fresh), SaveAnswer::NeedsSaveAs);
  ASSERT_TRUE(fresh.open_flow.question.has_value());  // still waiting for the path

  answer_save_as(fresh, std::nullopt);
  EXPECT_FALSE(fresh.open_flow.question.has_value());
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
  ASSERT_TRUE(edited.open_flow.question.has_value());
  EXPECT_FALSE(edited.open_flow.question->then_open.has_value());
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

}  // namespace
}  // namespace morvane

// Undo and Redo of every kind of edit, through the document's one door: the tree comes
// back node for node, the board where it stood, the title's mark as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/analysis.h"
#include "app/document.h"
#include "app/line_fields.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "platform/private_temp_file.h"
#include "tests/app/app_snapshot.h"
#include "tests/app/test_lines.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing_lines::go_to;
using testing_snapshots::Snapshot;
using testing_snapshots::snapshot;

// A library of h8 i9 with a comment on i9, open and saved; another of a marked d4 with a
// comment, to merge.
class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_undo_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write_library("open.lib", {{7, 7}, {8, 6}}, "i9");
    write_library("other.lib", {{3, 11}}, "d4", kNodeMarked);
    app.settings.ui_language = UiLanguage::English;
    ASSERT_TRUE(open_record_file(app, path("open.lib")));
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  void write_library(const std::string& name, const testing_lines::Line& line, const std::string& comment,
                     std::uint8_t last_flags = 0) const {
    std::ofstream(path(name), std::ios::binary) << testing_lines::library_of(line, comment, last_flags);
  }

  std::string message() const { return app.status.message ? app.status.message->text : "(none)"; }

  ViewerApp app;
  fs::path dir_;
};

// The engine's word on the board's position, as the frame hands it over.
void engine_says(ViewerApp& app, std::vector<Point> moves) {
  app.options.engine.path = "/e/pbrain";
  toggle_analysis(app);
  std::optional<AnalysisTarget> target = position_to_ask(app);
  ASSERT_TRUE(target);
  note_asked(app, std::move(*target), 1, 0.0);
  EngineConnection::Snapshot word;
  word.phase = EngineConnection::Phase::Done;
  word.request = 1;
  for (const Point move : moves) word.verdict.lines.push_back(EngineLine{move, {EngineEval::Kind::Win, 3, 0}, 10, 1, 1, {move}});
  word.verdict.final = true;
  take_engine_word(app, word, 0.0);
}

struct Edit {
  const char* name;
  std::function<void(ViewerApp&)> make;  // from the board at h8
  const char* undone;                    // what the status line says Undo took back
};

// Each kind of edit, undone: the tree, its texts, its index and the board are as before it,
// the title's mark too; Redo makes it again to the very node, and both go back and forth.
TEST_F(UndoTest, EveryKindOfEditIsUndoneNodeForNodeAndRedoneAsItWas) {
  const Edit edits[] = {
      {"a move played", [](ViewerApp& a) { play_move(a, 9, 9); }, "Undone: added j6"},
      {"a deletion",
       [](ViewerApp& a) {
         request_delete(a);
         confirm_delete(a);
       },
       "Undone: deleted h8"},
      {"a comment typed a key at a time",
       [](ViewerApp& a) {
         for (const char* typed : {"n", "ne", "new"}) edit_comment(a, typed);
       },
       "Undone: comment edited"},
      {"a board text on a new point",
       [](ViewerApp& a) {
         open_board_text_editor(a, 6, 6);
         a.text_edit.buffer = "A";
         apply_board_text(a);
         close_board_text_editor(a);
       },
       "Undone: board text edited"},
      {"a pasted line",
       [](ViewerApp& a) {
         a.line_fields.notation = "h8 i9 j10 k11 l12";
         apply_line_field(a, LineField::Notation);
       },
       "Undone: added 3 moves"},
      {"a merged library",
       [this](ViewerApp& a) { ASSERT_TRUE(merge_record_file(a, path("other.lib"))); },
       "Undone: library added"},
      {"an engine's verdict", [](ViewerApp& a) { engine_says(a, {Point::at(6, 6), Point::at(8, 6)}); store_shown_verdict(a); },
       "Undone: board text edited"},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    ASSERT_TRUE(open_record_file(app, path("open.lib")));
    go_to(app, {{7, 7}});
    EXPECT_FALSE(can_undo_edit(app)) << "a record opened has nothing to undo";
    const Snapshot before = snapshot(app);
    edit.make(app);
    const Snapshot after = snapshot(app);
    ASSERT_NE(after.nodes, before.nodes);
    EXPECT_EQ(window_title(app.document, app.settings.ui_language), "open.lib • — Morvane");

    undo_edit(app);
    EXPECT_TRUE(snapshot(app) == before);
    EXPECT_EQ(message(), edit.undone);
    EXPECT_EQ(window_title(app.document, app.settings.ui_language), "open.lib — Morvane") << "back as it was saved";
    EXPECT_FALSE(can_undo_edit(app)) << "the action was one step";
    ASSERT_TRUE(can_redo_edit(app));

    redo_edit(app);
    EXPECT_TRUE(snapshot(app) == after);
    EXPECT_EQ(message(), std::string("Redone: ") + (edit.undone + std::string("Undone: ").size()));
    EXPECT_TRUE(app.document.unsaved);
    undo_edit(app);
    EXPECT_TRUE(snapshot(app) == before);
    redo_edit(app);
    EXPECT_TRUE(snapshot(app) == after);
    if (analysis_on(app.analysis)) toggle_analysis(app);
  }
}

// Steps go back one by one, as far as they were made; a new edit drops what was undone;
// the mark of unsaved edits goes whenever the tree is as it was last saved.
TEST_F(UndoTest, StepsGoBackToTheSavedStateAndANewEditEndsRedo) {
  go_to(app, {{7, 7}});
  const Snapshot opened = snapshot(app);
  play_move(app, 9, 9);
  const Snapshot one = snapshot(app);
  play_move(app, 10, 10);
  ASSERT_EQ(save(app), SaveOutcome::Saved);
  const Snapshot saved = snapshot(app);
  play_move(app, 11, 11);
  EXPECT_TRUE(app.document.unsaved);

  undo_edit(app);
  EXPECT_TRUE(snapshot(app) == saved);
  EXPECT_FALSE(app.document.unsaved) << "as saved";
  undo_edit(app);
  EXPECT_TRUE(snapshot(app) == one);
  EXPECT_TRUE(app.document.unsaved) << "before the save";
  undo_edit(app);
  EXPECT_TRUE(snapshot(app) == opened);
  EXPECT_TRUE(app.document.unsaved) << "the file holds what was saved, not what was opened";
  undo_edit(app);
  EXPECT_EQ(message(), "Nothing to undo");
  EXPECT_TRUE(snapshot(app) == opened);

  redo_edit(app);
  redo_edit(app);
  EXPECT_TRUE(snapshot(app) == saved);
  EXPECT_FALSE(app.document.unsaved);
  // Another move here: the step undone above it can't come back.
  undo_one(app);
  play_move(app, 5, 5);
  EXPECT_FALSE(can_redo_edit(app));
  redo_edit(app);
  EXPECT_EQ(message(), "Nothing to redo");
  undo_edit(app);
  EXPECT_FALSE(app.document.unsaved) << "as saved again";
}

// The board goes where the step can be seen: off a move taken back to where it was
// played from, back onto a deleted move, onto the move made again.
TEST_F(UndoTest, TheBoardGoesWhereTheStepCanBeSeen) {
  go_to(app, {{7, 7}});
  play_move(app, 9, 9);
  const NodeIndex j6 = *app.nav.current_node;
  play_move(app, 10, 10);
  undo_all(app);  // the user walked away
  undo_edit(app);
  EXPECT_EQ(app.nav.board.moves(), testing_lines::points({{7, 7}, {9, 9}}));
  EXPECT_EQ(app.nav.current_node, j6);
  redo_edit(app);
  EXPECT_EQ(app.nav.board.moves(), testing_lines::points({{7, 7}, {9, 9}, {10, 10}}));

  go_to(app, {{7, 7}, {8, 6}});
  const NodeIndex i9 = *app.nav.current_node;
  request_delete(app);
  confirm_delete(app);
  EXPECT_EQ(app.nav.board.moves(), testing_lines::points({{7, 7}}));
  undo_edit(app);
  EXPECT_EQ(app.nav.current_node, i9);
  EXPECT_EQ(app.nav.board.moves(), testing_lines::points({{7, 7}, {8, 6}}));
}

// While a question waits (it may be about a node Undo would take away), nothing is undone;
// opening another record, or none, starts a history of its own.
TEST_F(UndoTest, AQuestionHoldsItBackAndANewRecordStartsAfresh) {
  go_to(app, {{7, 7}});
  play_move(app, 9, 9);
  request_delete(app);
  EXPECT_FALSE(can_undo_edit(app));
  undo_edit(app);
  EXPECT_EQ(app.document.tree.live_node_count(), 4u);
  cancel_delete(app);
  ASSERT_TRUE(can_undo_edit(app));

  install_empty_record(app);
  EXPECT_FALSE(can_undo_edit(app));
  play_move(app, 7, 7);
  ASSERT_TRUE(open_record_file(app, path("open.lib")));
  EXPECT_FALSE(can_undo_edit(app));
  EXPECT_FALSE(can_redo_edit(app));
}

}  // namespace
}  // namespace morvane

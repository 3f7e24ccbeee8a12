/*
 * Checks how a viewer opens, saves and exports record files, and what happens to the rest of its
 * state when the record is replaced or a command fails. The RecordCommands tests work on real
 * files in a folder of their own: helpers build a tree by playing moves, the command under test
 * runs, and often a second ViewerApp reads the file back to prove what was written. The
 * SaveDialogTypes tests only work out names and types, without touching the disk. The last test
 * opens the sample files and is skipped where they are not available.
 */
#include "app/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/analysis.h"
#include "app/continuation_marks.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "formats/lz4_frame.h"
#include "platform/private_temp_file.h"
#include "platform/utf8_path.h"
#include "samples.h"
#include "tests/app/test_questions.h"
#include "tests/support/make_more.h"

namespace morvane {
namespace {

using testing_questions::asked_to_delete;

namespace fs = std::filesystem;
using Line = std::vector<std::pair<int, int>>;

// A folder of its own per test, removed afterwards.
class RecordCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and the process id keep tests that run side by side out of each other's
    // folders. The folder is still removed first, in case an earlier run with the same id ended
    // without its TearDown.
    dir_ = fs::temp_directory_path() / (std::string("morvane_app_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Also right for a test that has removed the folder itself: remove_all on a missing path is not
  // an error.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  static void write_bytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be opened right after. Binary mode keeps newline bytes from being translated on
    // Windows.
    std::ofstream(file, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

// Plays the line from the root and ends on the empty board, so the next line or play_move starts
// from the root again. Moves already in the tree are followed and not added twice: two lines that
// share their first moves share those nodes.
void add_line(ViewerApp& app, const Line& line) {
  undo_all(app);
  for (const auto& [x, y] : line) play_move(app, x, y);
  undo_all(app);
  app.nav.board.reset();
}

// A library of the lines, written the way the program writes libraries.
std::string library_bytes(const std::vector<Line>& lines) {
  ViewerApp source;
  for (const Line& line : lines) add_line(source, line);
  // Writes straight from the tree and its texts, without save_as, so the tests for opening do not
  // depend on the save command.
  return write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
}

// Holds copies of what a failed open must leave alone, so a later Snapshot of the same app can be
// compared with it. The defaulted comparison covers a newly added field by itself, but the
// constructor has to fill that field in.
struct Snapshot {
  std::size_t nodes;
  std::optional<NodeIndex> current;
  std::vector<Point> moves;
  std::optional<std::string> file_name;
  std::optional<fs::path> file_path;
  std::optional<double> load_time;
  FileKind kind;

  explicit Snapshot(const ViewerApp& app)
      : nodes(app.document.tree.node_count()), current(app.nav.current_node), moves(app.nav.board.moves()),
        file_name(app.document.name), file_path(app.document.path), load_time(app.document.load_time), kind(app.document.kind) {}
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

TEST_F(RecordCommands, OpenInstallsTheRecordAtItsRoot) {
  const fs::path file = path("two lines.lib");
  write_bytes(file, library_bytes({{{7, 7}, {8, 8}}, {{3, 3}}}));

  ViewerApp app;
  // The app starts with a tree, a stone on the board and a current node of its own, so anything
  // left over from the old record would show in the checks below.
  add_line(app, {{1, 1}, {2, 2}});
  play_move(app, 1, 1);
  app.document.tree.below(kRootNode);  // fills the count cache of the old tree
  ASSERT_TRUE(open_record_file(app, file).ok());

  EXPECT_EQ(app.document.name, "two lines.lib");
  EXPECT_EQ(app.document.path, file);
  // The root, (7, 7), (8, 8) and (3, 3). The count below the root leaves the root itself out,
  // hence 3 there.
  EXPECT_EQ(app.document.tree.node_count(), 4u);
  EXPECT_EQ(app.document.tree.below(kRootNode), 3u);  // counted in the new tree
  EXPECT_EQ(app.nav.current_node, kRootNode);
  EXPECT_TRUE(app.nav.board.moves().empty());
  EXPECT_TRUE(app.nav.board.redo().empty());
  EXPECT_EQ(app.document.kind, FileKind::Library);
  ASSERT_TRUE(app.document.load_time.has_value());
  EXPECT_GE(*app.document.load_time, 0.0);
  EXPECT_TRUE(app.document.tree.find_child(kRootNode, 7, 7).has_value());
}

TEST_F(RecordCommands, FailedOpenChangesNothing) {
  write_bytes(path("header_only.lib"), std::string(20, '\0'));
  // Three ways to fail: contents that are not accepted, a file that does not exist, and a folder
  // in place of a file.
  const std::vector<fs::path> bad = {path("header_only.lib"), path("missing.lib"), dir_};

  ViewerApp app;
  write_bytes(path("good.lib"), library_bytes({{{7, 7}}}));
  ASSERT_TRUE(open_record_file(app, path("good.lib")).ok());
  // Moves away from the root, where a successful open ends. Without this, an open that reset the
  // position before failing would go unnoticed.
  play_move(app, 7, 7);
  const Snapshot before(app);
  for (const fs::path& file : bad) {
    SCOPED_TRACE(file.string());
    EXPECT_FALSE(open_record_file(app, file).ok());
    EXPECT_TRUE(Snapshot(app) == before);
  }
}

TEST_F(RecordCommands, OpeningDropsAPendingDeletionOfTheOldTree) {
  write_bytes(path("a.lib"), library_bytes({{{7, 7}}}));
  ViewerApp app;
  add_line(app, {{1, 1}});
  play_move(app, 1, 1);
  request_delete(app);
  ASSERT_TRUE(asked_to_delete(app).has_value());
  ASSERT_TRUE(open_record_file(app, path("a.lib")).ok());
  // The question named a node of the old tree by its index. Kept any longer, its answer could
  // delete whichever node has that index in the new tree.
  EXPECT_FALSE(asked_to_delete(app).has_value());
}

// Loading and clearing replace the record the same way: whatever named a node of the
// old tree is let go, in every room.
TEST_F(RecordCommands, LoadingAndClearingLetEveryRoomGoOfTheOldTree) {
  write_bytes(path("a.lib"), library_bytes({{{7, 7}}}));
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so a plain function pointer can hold them. It returns
    // void because ASSERT_TRUE needs that; a failure there leaves only the lambda, and the checks
    // after the call still run.
    void (*install)(ViewerApp&, const fs::path&);
  };
  const Case cases[] = {
      {"a loaded record", [](ViewerApp& app, const fs::path& file) { ASSERT_TRUE(open_record_file(app, file).ok()); }},
      {"an empty record", [](ViewerApp& app, const fs::path&) { install_empty_record(app); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerApp app;
    app.options.engine.path = "/e/pbrain";
    add_line(app, {{1, 1}, {2, 2}});
    play_move(app, 1, 1);
    start_branch_analysis(app, 0.0);
    // Like the assertion on the waiting question below, this makes sure there is something to let
    // go. Otherwise the checks after install would pass without showing anything.
    ASSERT_NE(running_branch(app.analysis), nullptr);
    app.search.query = "x";
    // A searched query equal to the query stands for a search already done. Installing a record
    // must clear it, even though the query text itself has not changed.
    app.search.searched_query = "x";
    request_delete(app);
    ASSERT_TRUE(question_waiting(app.questions));

    c.install(app, path("a.lib"));
    EXPECT_EQ(running_branch(app.analysis), nullptr);
    EXPECT_FALSE(app.search.searched_query.has_value()) << "searched again in the new tree";
    EXPECT_FALSE(question_waiting(app.questions));
    EXPECT_EQ(app.nav.current_node, kRootNode);
    EXPECT_TRUE(app.nav.board.moves().empty());
    EXPECT_FALSE(app.document.unsaved);
  }
}

TEST_F(RecordCommands, SaveNeedsAPathUntilSaveAsGivesOne) {
  ViewerApp app;
  EXPECT_EQ(window_title(app.document, UiLanguage::English), "Morvane");
  add_line(app, {{7, 7}, {8, 8}});
  EXPECT_EQ(window_title(app.document, UiLanguage::English), "Untitled • — Morvane");
  EXPECT_EQ(window_title(app.document, UiLanguage::Japanese), "無題 • — Morvane");
  // Without a path nothing is written, and the caller is told to ask for a name. The same call
  // saves directly once save_as has set the path.
  EXPECT_EQ(save(app), SaveOutcome::NeedsSaveAs);

  // A failed Save As keeps the app as it was.
  EXPECT_FALSE(save_as(app, path("no such folder") / "x.lib").ok());
  EXPECT_FALSE(app.document.path.has_value());
  EXPECT_FALSE(app.document.name.has_value());

  ASSERT_TRUE(save_as(app, path("saved.lib")).ok());
  EXPECT_EQ(app.document.path, path("saved.lib"));
  EXPECT_EQ(app.document.name, "saved.lib");

  add_line(app, {{3, 3}});
  EXPECT_EQ(save(app), SaveOutcome::Saved);
  ViewerApp reader;
  ASSERT_TRUE(open_record_file(reader, path("saved.lib")).ok());
  // The root, (7, 7), (8, 8) and the (3, 3) added after save_as, which shows that save wrote the
  // current tree over the file.
  EXPECT_EQ(reader.document.tree.node_count(), 4u);

  fs::remove_all(dir_);  // the folder is gone: Save fails and says so
  EXPECT_EQ(save(app), SaveOutcome::Failed);
  // The path outlives the failure, so the document still belongs to its file.
  EXPECT_EQ(app.document.path, path("saved.lib"));
}

TEST_F(RecordCommands, UnicodeFoldersAndNamesOpenSaveAndShowTheirNames) {
  // Names go through the UTF-8 helpers in both directions, because a path built from a plain
  // narrow string is read in the system's code page on Windows.
  const fs::path folder = path_from_utf8(utf8_from_path(dir_) + "/棋譜");
  fs::create_directories(folder);
  const fs::path library = folder / path_from_utf8("定石.lib");
  write_bytes(library, library_bytes({{{7, 7}, {8, 8}}}));

  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, library).ok());
  EXPECT_EQ(app.document.name, "定石.lib");
  EXPECT_EQ(window_title(app.document, UiLanguage::English), "定石.lib — Morvane");
  add_line(app, {{3, 3}});
  EXPECT_EQ(window_title(app.document, UiLanguage::English), "定石.lib • — Morvane");
  EXPECT_EQ(save(app), SaveOutcome::Saved);
  EXPECT_EQ(window_title(app.document, UiLanguage::English), "定石.lib — Morvane");

  // 𠀋 lies outside the Basic Multilingual Plane and takes two units in UTF-16, so it tests more
  // than the other names do.
  const fs::path database = folder / path_from_utf8("연구 𠀋.db");
  ASSERT_TRUE(save_as(app, database).ok());
  EXPECT_EQ(app.document.name, "연구 𠀋.db");
  ViewerApp reader;
  ASSERT_TRUE(open_record_file(reader, library).ok());
  EXPECT_EQ(reader.document.tree.node_count(), 4u);
  ASSERT_TRUE(open_record_file(reader, database).ok());
  EXPECT_EQ(reader.document.kind, FileKind::Database);
  // Just the library and the database. A temporary file left behind by one of the saves would make
  // it three.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// Looks at the first bytes of the contents, since both database forms use the same .db extension.
bool is_lz4_file(const fs::path& file) { return starts_with_lz4_frame(test::file_bytes(file)); }

TEST_F(RecordCommands, SaveKeepsTheFormTheDatabaseWasOpenedOrSavedIn) {
  ViewerApp app;
  add_line(app, {{7, 7}, {8, 8}});
  ASSERT_TRUE(save_as(app, path("compressed.db"), DatabaseForm::Lz4).ok());
  EXPECT_TRUE(is_lz4_file(path("compressed.db")));
  EXPECT_EQ(app.document.form, DatabaseForm::Lz4);
  add_line(app, {{3, 3}});
  // save takes no form, so it has to use the one that save_as stored in the document.
  ASSERT_EQ(save(app), SaveOutcome::Saved);
  EXPECT_TRUE(is_lz4_file(path("compressed.db")));

  // Opened again, each file is saved over in its own form.
  ASSERT_TRUE(save_as(app, path("plain.db"), DatabaseForm::Plain).ok());
  for (const char* name : {"compressed.db", "plain.db"}) {
    SCOPED_TRACE(name);
    // Read from the file before the app opens it, so the expected form does not come from the code
    // under test.
    const bool compressed = is_lz4_file(path(name));
    ViewerApp reader;
    ASSERT_TRUE(open_record_file(reader, path(name)).ok());
    EXPECT_EQ(reader.document.tree.node_count(), 4u);
    EXPECT_EQ(reader.document.form, compressed ? DatabaseForm::Lz4 : DatabaseForm::Plain);
    ASSERT_EQ(save(reader), SaveOutcome::Saved);
    EXPECT_EQ(is_lz4_file(path(name)), compressed);
    ViewerApp again;
    ASSERT_TRUE(open_record_file(again, path(name)).ok());
    EXPECT_EQ(again.document.tree.node_count(), 4u);
  }

  // A library has one form; a compressed branch is a compressed database.
  ASSERT_TRUE(save_as(app, path("library.lib"), DatabaseForm::Lz4).ok());
  EXPECT_EQ(app.document.form, DatabaseForm::Plain);
  EXPECT_FALSE(is_lz4_file(path("library.lib")));
  // The branch is written compressed while the document stays Plain: exporting a branch must not
  // change the form in which the next save writes the document.
  play_move(app, 7, 7);
  ASSERT_TRUE(save_branch(app, shown_node(app).value_or(kNoNode), path("branch.db"), DatabaseForm::Lz4).ok());
  EXPECT_TRUE(is_lz4_file(path("branch.db")));
  EXPECT_EQ(app.document.form, DatabaseForm::Plain);
}

// The save dialog's answer: the type picked there decides over the name, whose extension
// follows it; while the type is still the one offered, a name that names a kind decides.
TEST(SaveDialogTypes, TheTypeChosenIsWrittenUnderANameThatSaysIt) {
  const FileType library{FileKind::Library, DatabaseForm::Plain};
  const FileType database{FileKind::Database, DatabaseForm::Plain};
  const FileType compressed{FileKind::Database, DatabaseForm::Lz4};
  struct Case {
    const char* chosen;
    FileType offered;
    FileType selected;
    SaveTarget written;
  };
  // An extension that names a kind is replaced when another type is picked, so "a.lib" becomes
  // "a.db". An unknown one is kept and the new one added, giving "a.txt.db". With the offered type
  // left as it is, "a.lib" stays a library although a compressed database was offered, and it is
  // then Plain because a library has no other form.
  const std::vector<Case> cases = {
      {"d/a.lib", library, compressed, {"d/a.db", DatabaseForm::Lz4}},
      {"d/a.lib", library, database, {"d/a.db", DatabaseForm::Plain}},
      {"d/a.db", compressed, library, {"d/a.lib", DatabaseForm::Plain}},
      {"d/a", library, library, {"d/a.lib", DatabaseForm::Plain}},
      {"d/a", compressed, compressed, {"d/a.db", DatabaseForm::Lz4}},
      {"d/a.txt", database, compressed, {"d/a.txt.db", DatabaseForm::Lz4}},
      // The type as offered: the name's own kind, in the offered form when it is its kind.
      {"d/a.db", library, library, {"d/a.db", DatabaseForm::Plain}},
      {"d/a.DB", compressed, compressed, {"d/a.DB", DatabaseForm::Lz4}},
      {"d/a.lib", compressed, compressed, {"d/a.lib", DatabaseForm::Plain}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(save_target(c.chosen, c.offered, c.selected), c.written);
  }
}

TEST(SaveDialogTypes, TheDocumentsOwnTypeIsOfferedFirst) {
  Document document;
  EXPECT_EQ(document_file_type(document), (FileType{FileKind::Library, DatabaseForm::Plain}));
  // A new document's type already heads the list, so the offered order is the usual one.
  EXPECT_EQ(types_offering(document_file_type(document)),
            std::vector<FileType>(file_types().begin(), file_types().end()));
  // Only the path and the form are set, not the kind: the type follows from the extension, in
  // capitals or not.
  document.path = "d/a.DB";
  document.form = DatabaseForm::Lz4;
  const FileType compressed{FileKind::Database, DatabaseForm::Lz4};
  EXPECT_EQ(document_file_type(document), compressed);
  const std::vector<FileType> offered = types_offering(compressed);
  ASSERT_EQ(offered.size(), file_types().size());
  EXPECT_EQ(offered.front(), compressed);
  // The document's type is moved to the front, not added a second time, so the list keeps its
  // length and holds the type once.
  EXPECT_EQ(std::count(offered.begin(), offered.end(), compressed), 1);
  document.path = "d/a.lib";  // a library has one form, whatever was asked
  EXPECT_EQ(document_file_type(document), (FileType{FileKind::Library, DatabaseForm::Plain}));
}

TEST_F(RecordCommands, SaveBranchWritesTheLineAndItsSubtreeOnly) {
  ViewerApp app;
  add_line(app, {{7, 7}, {8, 8}, {9, 9}});
  add_line(app, {{7, 7}, {8, 8}, {0, 0}});
  add_line(app, {{7, 7}, {6, 6}});
  add_line(app, {{3, 3}});
  play_move(app, 7, 7);
  play_move(app, 8, 8);
  // The failed open comes first on purpose: it must leave (8, 8) shown, or the branch saved below
  // would start at another node.
  ASSERT_TRUE(open_record_file(app, path("none.lib")).ok() == false);
  ASSERT_TRUE(can_save_branch(app));
  ASSERT_TRUE(save_branch(app, shown_node(app).value_or(kNoNode), path("branch.lib")).ok());
  // Saving a branch is an export. The document does not take over the branch's path, so a later
  // save cannot overwrite that file with the whole tree.
  EXPECT_FALSE(app.document.path.has_value());

  ViewerApp reader;
  ASSERT_TRUE(open_record_file(reader, path("branch.lib")).ok());
  EXPECT_EQ(reader.document.tree.node_count(), 5u);  // root, (7,7), (8,8) and its two children
  EXPECT_FALSE(reader.document.tree.find_child(kRootNode, 3, 3).has_value());

  // Database mode on a position the file does not hold: no branch to save.
  app.document.kind = FileKind::Database;
  // Plays on the board only, without adding a node as play_move does. No node is then shown,
  // value_or passes kNoNode, and save_branch must refuse before it creates a file.
  app.nav.board.play(14, 14);
  EXPECT_FALSE(can_save_branch(app));
  EXPECT_FALSE(save_branch(app, shown_node(app).value_or(kNoNode), path("nothing.lib")).ok());
  EXPECT_FALSE(fs::exists(path("nothing.lib")));
}

// A database record holds one board text per point; the status line says what went.
TEST_F(RecordCommands, ADatabaseSavedSaysHowManyBoardTextsItLeftOut) {
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  // i7 and g9 after h8 are mirror images: one record, whose j6 and f10 are one point. An
  // edit gives every node of a position one text; a file read or merged may hold two.
  for (const auto& [line, board_text] : {std::pair{Line{{7, 7}, {8, 8}, {9, 9}}, "x"}, {Line{{7, 7}, {6, 6}, {5, 5}}, "y"}}) {
    add_line(app, line);
    // add_line ends on the empty board, so the line is played again to make its last node the one
    // shown.
    for (const auto& [x, y] : line) play_move(app, x, y);
    const NodeIndex shown = *shown_node(app);
    // Written through the builder and not as an edit, so the two mirrored nodes keep different
    // texts, "x" and "y", at what is a single point in the database.
    make_more(app.document.tree, [&](RecordTreeBuilder& made) {
      made.set_board_text(shown, node_text_id(made.text_pool().intern(board_text)));
    });
    undo_all(app);
  }
  ASSERT_TRUE(save_as(app, path("mirrored.db")).ok());
  ASSERT_TRUE(app.status.message);
  EXPECT_EQ(app.status.message->text,
            "Saved mirrored.db; 1 board text left out: a database record holds one per point, and another "
            "node of the same position had its own there");
  // Saving the database dropped a text from the file, not from the open tree. A library keeps each
  // node by itself, so the message now reports nothing left out.
  ASSERT_TRUE(save_as(app, path("mirrored.lib")).ok());
  EXPECT_EQ(app.status.message->text, "Saved mirrored.lib");
}

TEST(SampleRecords, OpenInTheirModeAndShowTheirFirstMove) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  struct Case {
    const char* file;
    TextEncoding encoding;
    FileKind kind;
    std::size_t nodes;
    const char* label;     // on the centre point of the empty board
    std::uint64_t count;   // below that continuation
  };
  // In the library everything hangs below the centre move, so its count is the node total less the
  // root and that move: 2829 - 2 = 2827.
  const std::vector<Case> cases = {
      {"shuxingge_opening_guide_gbk.lib", TextEncoding::GBK, FileKind::Library, 2829, "東光", 2827},
      {"jiutian_guide_v5-1_lz4.db", TextEncoding::UTF8, FileKind::Database, 5823, "九天", 5812},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SettingsData settings = default_settings();
    // Set before the file is opened. The GBK library does not declare its encoding, so its label
    // would otherwise be decoded with the default setting and not match.
    settings.text_encoding = c.encoding;
    ViewerApp app(settings);
    ASSERT_TRUE(open_record_file(app, samples / c.file).ok());
    EXPECT_EQ(app.document.kind, c.kind);
    EXPECT_EQ(app.document.tree.node_count(), c.nodes);
    EXPECT_EQ(app.document.name, c.file);

    // With 0 moves shown these are the marks of the empty board. The centre is its own mirror
    // image, so a single stored first move there gives exactly one mark.
    const ContinuationMarks marks = compute_continuation_marks(app, 0);
    ASSERT_EQ(marks.marks.size(), 1u);
    EXPECT_EQ(marks.marks[0].x, 7);
    EXPECT_EQ(marks.marks[0].y, 7);
    EXPECT_EQ(marks.marks[0].label, c.label);
    EXPECT_EQ(marks.marks[0].count, c.count);

    // The first move leads on, in either mode, to a position the record knows.
    play_move(app, 7, 7);
    ASSERT_TRUE(shown_node(app).has_value());
    EXPECT_FALSE(compute_continuation_marks(app, 1).marks.empty());
  }
}

}  // namespace
}  // namespace morvane

/*
 * Merges a second record file into the tree an app already holds, and checks both what changes and
 * what must not. A test builds or opens its own tree, calls merge_record_file, and then reads the
 * tree, status message, board or search from the same ViewerApp. Moves that both sides share stay
 * single nodes, and their comments are joined. Writing the merged tree and reading it back serves
 * as the reference for its structure. The last test covers the wording of merge_report alone.
 */
#include "app/open_flow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/continuation_marks.h"
#include "app/document.h"
#include "app/save_check.h"
#include "app/text_edit.h"
#include "app/search.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "platform/private_temp_file.h"
#include "samples.h"
#include "tests/app/test_lines.h"
#include "tests/formats/lib_test_bytes.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace testing_lines;

// Each test gets a directory named after itself and the process id, so tests running side by side
// do not share files. It is emptied before use, since a run that ended early may have left files
// under the same name.
class MergeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("morvane_merge_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream is destroyed at the end of its statement, which closes the file before
  // the path is returned and a test opens it. Binary mode keeps a byte such as 0x0A from being
  // translated on some platforms.
  fs::path write(const std::string& name, const std::string& bytes) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
};

// Records: position byte (x + 1) | (y << 4); flags 0x40 no child, 0x80 a sibling follows,
// 0x08 a comment, 0x01 a board text.
std::string other_library() {
  // Records come depth first: i7 has no 0x40, so j6 is its child, and its 0x80 says a sibling
  // comes once j6 has closed that branch. That sibling is the pass, whose own 0x80 leads on to e9.
  // Position 0x65 gives x = 5 - 1 = 4 and y = 6, which is e9.
  return test::LibBytes()
      .record(0x78, 0x00)                        // h8
      .record(0x89, 0x80 | 0x08, "j10 next")     //   i7
      .record(0x9A, 0x40 | 0x01, "", "a")        //     j6
      .record(0x00, 0x40 | 0x80)                 //   pass
      .record(0x65, 0x40 | 0x08, "\x8D\x95")     //   e9 (raw Shift_JIS bytes)
      .str();
}

TEST_F(MergeCommand, AddsTheLinesAndTextsAndMarksTheTreeChanged) {
  ViewerApp app;
  const std::vector<NodeIndex> ours = add_line(app, {{7, 7}, {8, 8}});
  change_tree(app, SetTextChange{false, "ours", {ours[1]}});
  go_to(app, {{7, 7}, {8, 8}});
  const std::vector<Point> board = app.nav.board.moves();

  const Result<MergeCounts> merged = merge_record_file(app, write("other.lib", other_library()));
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged.value().nodes_added, 3u);   // j6, the pass, e9
  EXPECT_EQ(merged.value().texts_added, 3u);   // a joined comment, a board text, a comment
  ASSERT_TRUE(app.status.message);
  EXPECT_EQ(app.status.message->text, merge_report(merged.value(), app.settings.ui_language));
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(app.nav.current_node, ours[1]);
  EXPECT_EQ(app.nav.board.moves(), board);
  // The text already in the tree comes first, then a newline, then the merged one.
  EXPECT_EQ(app.document.tree.text_pool().raw_bytes(comment_half(app.document.tree.nodes()[ours[1]].texts)), "ours\nj10 next");
  const NodeIndex e9 = *app.document.tree.find_child(ours[0], 4, 6);
  EXPECT_EQ(app.document.tree.text_pool().raw_bytes(comment_half(app.document.tree.nodes()[e9].texts)), "\x8D\x95");
}

TEST_F(MergeCommand, MergedNodesAreWhatReadingTheSavedFileGives) {
  ViewerApp app;
  add_line(app, {{7, 7}, {6, 6}, {5, 5}});
  ASSERT_TRUE(merge_record_file(app, write("other.lib", other_library())));
  // The reader is the reference: the saved and re-read tree must match node for node.
  const std::string saved = write_lib(app.document.tree.nodes(), app.document.tree.text_pool());
  const Result<RecordTree> reread = read_lib(test::as_bytes(saved), 1000);
  ASSERT_TRUE(reread);
  const RecordTree& expected = reread.value();
  // Node indices depend on the order of insertion and may differ between the trees, so nodes are
  // paired by their place in the walk from the root.
  const std::vector<NodeIndex> merged_order = app.document.tree.collect_subtree(kRootNode);
  const std::vector<NodeIndex> read_order = expected.collect_subtree(kRootNode);
  // The loop uses one counter for both lists, so the test must stop here if the lengths differ.
  ASSERT_EQ(merged_order.size(), read_order.size());
  for (std::size_t i = 0; i < merged_order.size(); ++i) {
    SCOPED_TRACE(i);
    const RecordNode& got = app.document.tree.nodes()[merged_order[i]];
    const RecordNode& want = expected.nodes()[read_order[i]];
    EXPECT_EQ(got.mv, want.mv);
    EXPECT_EQ(got.key, want.key);
    EXPECT_EQ(got.move_number, want.move_number);
    // Only whether the position is indexed is compared, since the node found may have a different
    // index in each tree.
    const bool got_indexed = app.document.tree.lookup_position(got.key).has_value();
    EXPECT_EQ(got_indexed, expected.lookup_position(want.key).has_value());
  }
}

TEST_F(MergeCommand, AMergedTranspositionIsMarkedAtOnce) {
  ViewerApp app;
  add_line(app, {{7, 7}, {8, 8}});
  // The other library reaches h8 i7 j6 as j6 i7 h8, and goes on to k5.
  const std::string other = test::LibBytes()
                                .record(0x9A, 0x00)
                                .record(0x89, 0x00)
                                .record(0x78, 0x00)
                                .record(0xAB, 0x40)
                                .str();
  ASSERT_TRUE(merge_record_file(app, write("other.lib", other)));
  go_to(app, {{7, 7}, {8, 8}});
  // The app's own line ends at i7 with no child, so the mark can only come from the position:
  // adding j6 at (9, 9) gives the same stones as j6 i7 h8.
  const ContinuationMarks marks = compute_continuation_marks(app, app.nav.board.moves().size());
  ASSERT_EQ(marks.marks.size(), 1u);
  EXPECT_EQ(marks.marks[0].x, 9);
  EXPECT_EQ(marks.marks[0].y, 9);
  EXPECT_EQ(marks.marks[0].count, 1u);  // k5 below the transposed position
}

TEST_F(MergeCommand, SampleFiles) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  // The same database, compressed and not: nothing to add.
  ViewerApp database;
  ASSERT_TRUE(open_record_file(database, samples / "jiutian_guide_v5-1_uncompressed.db"));
  const Result<MergeCounts> same = merge_record_file(database, samples / "jiutian_guide_v5-1_lz4.db");
  ASSERT_TRUE(same);
  EXPECT_EQ(same.value().nodes_added, 0u);
  EXPECT_EQ(same.value().texts_added, 0u);
  // A merge that adds nothing must not mark the document as changed.
  EXPECT_FALSE(database.document.unsaved);

  // Two libraries: every node added is reachable, and the reader reads them back.
  ViewerApp library;
  ASSERT_TRUE(open_record_file(library, samples / "Allrenjuopenings.lib"));
  const std::uint64_t reachable = library.document.tree.below(kRootNode);
  const Result<MergeCounts> merged = merge_record_file(library, samples / "D4.lib");
  ASSERT_TRUE(merged);
  EXPECT_GT(merged.value().nodes_added, 0u);
  // A node added but not linked in would raise nodes_added without raising this count.
  EXPECT_EQ(library.document.tree.below(kRootNode), reachable + merged.value().nodes_added);
  const std::string saved = write_lib(library.document.tree.nodes(), library.document.tree.text_pool());
  const Result<RecordTree> reread = read_lib(test::as_bytes(saved), 100'000'000);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread.value().node_count(), library.document.tree.node_count());
}

TEST_F(MergeCommand, AFileThatCannotBeReadChangesNothing) {
  ViewerApp app;
  add_line(app, {{7, 7}, {8, 8}});
  app.document.unsaved = false;  // as if just saved
  // A finished search is set up first, so that the last check can tell whether a failed merge
  // threw its result away.
  app.search.query = "x";
  update_search(app);
  settle_search(app);
  const std::size_t nodes = app.document.tree.node_count();
  for (const fs::path& path : {dir_ / "missing.lib", write("short.lib", "RenLib"), write("cut.db", "\x01")}) {
    SCOPED_TRACE(path.string());
    EXPECT_FALSE(merge_record_file(app, path));
    EXPECT_EQ(app.document.tree.node_count(), nodes);
    EXPECT_FALSE(app.document.unsaved);
    ASSERT_TRUE(app.status.message);
    EXPECT_TRUE(app.status.message->failure);
    EXPECT_TRUE(app.search.searched_query);
  }
}

TEST_F(MergeCommand, ANewSearchSeesTheMergedTexts) {
  ViewerApp app;
  app.search.query = "j10";
  update_search(app);
  settle_search(app);
  EXPECT_EQ(app.search.results.count, 0u);
  ASSERT_TRUE(merge_record_file(app, write("other.lib", other_library())));
  // The query is still the same string, so only the merge can be the reason to search again;
  // without a new search the count would stay 0.
  update_search(app);
  settle_search(app);
  EXPECT_EQ(app.search.results.count, 1u);
}

// A database's texts merged into a Shift_JIS library: what Shift_JIS can't hold shows as
// it reads, the report says so, and a library written asks what becomes of it.
TEST_F(MergeCommand, TextsTheLibrarysEncodingCannotHoldWaitForTheUsersChoice) {
  ViewerApp source;
  source.settings.text_encoding = TextEncoding::UTF8;
  play_move(source, 7, 7);
  ASSERT_TRUE(edit_comment(source, "标记 한국어"));
  ASSERT_TRUE(save_as(source, dir_ / "other.db").ok());

  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  add_line(app, {{7, 7}});
  ASSERT_TRUE(merge_record_file(app, dir_ / "other.db"));
  ASSERT_TRUE(app.status.message);
  EXPECT_EQ(app.status.message->text,
            "Added 0 nodes and 1 text; 1 text holds characters Shift_JIS cannot hold (标记한국어): saving as a "
            "library will ask");
  go_to(app, {{7, 7}});
  EXPECT_EQ(shown_comment(app), "标记 한국어");
  // The space is missing from this list because Shift_JIS can hold it.
  EXPECT_EQ(comment_unencodable(app), "标记한국어");
  // The request stops at the question, so no file may exist yet.
  EXPECT_EQ(request_save_as(app, dir_ / "merged.lib", DatabaseForm::Plain), RequestOutcome::Asking);
  EXPECT_FALSE(fs::exists(dir_ / "merged.lib"));
}

TEST(MergeReport, NamesBothCountsInEveryLanguage) {
  // 1500 is large enough to need digit grouping, which differs between languages.
  const MergeCounts counts{1500, 27};
  for (int i = 0; i < kUiLanguageCount; ++i) {
    const std::string report = merge_report(counts, static_cast<UiLanguage>(i));
    // Russian groups digits with a no-break space, the others with a comma.
    const char* thousands = static_cast<UiLanguage>(i) == UiLanguage::Russian ? "1\u00A0500" : "1,500";
    EXPECT_NE(report.find(thousands), std::string::npos) << report;
    EXPECT_NE(report.find("27"), std::string::npos) << report;
    // A brace left in the text would be a placeholder that was never filled.
    EXPECT_EQ(report.find('{'), std::string::npos) << report;
  }
  EXPECT_EQ(merge_report(counts, UiLanguage::English), "Added 1,500 nodes and 27 texts");
  // A value past the known languages falls back to Japanese.
  EXPECT_EQ(merge_report(counts, static_cast<UiLanguage>(9)), merge_report(counts, UiLanguage::Japanese));
}

}  // namespace
}  // namespace morvane

/*
 * Drives the text search as the window does: a query is set, update_search starts a run when
 * something relevant changed, and settle_search waits for its results. The fixture builds two
 * lines from h8 with known texts, so counts, rows and order can be stated exactly; later tests
 * cancel, close or edit while a run may be in progress. The last two tests use their own trees to
 * check how hits and equal positions are found again when a position is turned or mirrored.
 */
#include "app/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document.h"
#include "formats/node_line.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "core/position_keys.h"
#include "samples.h"
#include "tests/app/test_lines.h"

namespace morvane {
namespace {

using namespace testing_lines;

// Writes to the listed node alone without moving the board there, unlike edit_comment, which works
// on the shown position. The false flag selects the comment; true selects the board text.
void set_comment(ViewerApp& app, NodeIndex node, std::string_view bytes) {
  change_tree(app, SetTextChange{false, std::string(bytes), {node}});
}

// Types the text and waits for the search to finish, as the window would frame by frame.
void search_for(ViewerApp& app, std::string text) {
  app.search.query = std::move(text);
  update_search(app);
  settle_search(app);
}

// Points count columns from the left and rows from the top, so {8, 8} is i7 and {6, 6} is g9. The
// word "vcf" ends up in three places: the comments of a[1] and b[2] and the board text of b[1].
class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    app.settings.text_encoding = TextEncoding::UTF8;
    open_search(app);
    a = add_line(app, {{7, 7}, {8, 8}, {9, 9}});
    b = add_line(app, {{7, 7}, {6, 6}, {5, 5}});
    set_comment(app, a[1], "Black wins by VCF");
    set_comment(app, b[2], "Ein Vierer, dann VCF");
    change_tree(app, SetTextChange{true, "vcf", {b[1]}});
    set_comment(app, a[2], "nothing to see");
  }

  ViewerApp app;
  std::vector<NodeIndex> a;
  std::vector<NodeIndex> b;
};

TEST_F(Search, ListsEveryMatchWithItsLineFieldAndExcerpt) {
  search_for(app, "vcf");
  EXPECT_FALSE(search_running(app));
  ASSERT_EQ(app.search.results.count, 3u);
  const SearchResultRow first = search_result_row(app, 0);
  EXPECT_EQ(first.line, "h8i7");
  EXPECT_EQ(first.field, TextField::Comment);
  ASSERT_TRUE(first.excerpt);
  EXPECT_EQ(first.excerpt->before, "Black wins by ");
  // Matching ignores case, but the excerpt shows the text as stored, not as typed.
  EXPECT_EQ(first.excerpt->matched, "VCF");

  std::vector<std::pair<std::string, TextField>> rows;
  for (std::size_t i = 0; i < app.search.results.listed.size(); ++i) {
    const SearchResultRow row = search_result_row(app, i);
    rows.emplace_back(row.line, row.field);
  }
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, TextField>>{
                      {"h8i7", TextField::Comment}, {"h8g9", TextField::BoardText}, {"h8g9f10", TextField::Comment}}));
}

TEST_F(Search, StartsAgainWhenTheTextOrTheEncodingChanges) {
  search_for(app, "vcf");
  EXPECT_EQ(app.search.results.count, 3u);
  search_for(app, "vierer");
  EXPECT_EQ(app.search.results.count, 1u);

  // Shift_JIS reads these bytes as katakana, UTF-8 as kana of the other script.
  set_comment(app, a[2], "\xE3\x82\xA2");  // "ア" in UTF-8
  search_for(app, "ア");
  EXPECT_EQ(app.search.results.count, 1u);
  app.settings.text_encoding = TextEncoding::ShiftJIS;
  // The query stays the same here, so the changed encoding alone has to make update_search start a
  // new run.
  update_search(app);
  settle_search(app);
  EXPECT_EQ(app.search.results.count, 0u);

  search_for(app, "");
  EXPECT_EQ(app.search.results.count, 0u);
  EXPECT_FALSE(search_running(app));
}

TEST_F(Search, CancellingKeepsWhatWasFoundSoFar) {
  search_for(app, "vcf");
  const HitList complete = app.search.results;
  // A different spelling counts as a changed text and starts a run, yet it matches the same three
  // places, so the earlier list can serve as the reference.
  app.search.query = "VCF";
  update_search(app);
  cancel_search(app);
  EXPECT_FALSE(search_running(app));
  // Whenever the cancel arrived, the results are the start of the complete list.
  const std::vector<TextHit>& listed = app.search.results.listed;
  // Must hold before the comparison below, which would otherwise read past the end of the complete
  // list.
  ASSERT_LE(listed.size(), complete.listed.size());
  EXPECT_TRUE(std::equal(listed.begin(), listed.end(), complete.listed.begin()));
  // A cancelled text is not searched again by itself; a changed one is.
  update_search(app);
  EXPECT_FALSE(search_running(app));
  search_for(app, "vc");
  EXPECT_EQ(app.search.results.count, 3u);
  // A run that reaches its end clears the mark left by the cancelled one.
  EXPECT_FALSE(app.search.results_cut_short);
}

TEST_F(Search, UpAndDownWalkTheListAndShowingReplaysTheLine) {
  search_for(app, "vcf");
  move_search_selection(app, -1);
  // The selection stops at both ends instead of wrapping: up from the first row stays at 0, and
  // three steps down among three rows end at 2.
  EXPECT_EQ(app.search.selected, 0u);
  move_search_selection(app, +1);
  move_search_selection(app, +1);
  move_search_selection(app, +1);
  EXPECT_EQ(app.search.selected, 2u);

  ASSERT_TRUE(show_search_result(app, app.search.selected));
  EXPECT_EQ(app.nav.current_node, b[2]);
  EXPECT_EQ(app.nav.board.moves(), points({{7, 7}, {6, 6}, {5, 5}}));
  ASSERT_TRUE(show_search_result(app, 0));
  EXPECT_EQ(app.nav.current_node, a[1]);
  EXPECT_EQ(app.nav.board.moves(), points({{7, 7}, {8, 8}}));
  // With three results the last valid index is 2, so 3 is refused.
  EXPECT_FALSE(show_search_result(app, 3));
}

TEST_F(Search, EditsWaitForTheSearchAndANewTreeForgetsIt) {
  search_for(app, "vcf");
  app.search.query = "wins";
  update_search(app);
  go_to(app, {{7, 7}, {8, 8}, {9, 9}});
  ASSERT_TRUE(edit_comment(app, "wins again"));  // waits for the search first
  EXPECT_FALSE(search_running(app));
  EXPECT_EQ(app.search.results.count, 1u);  // what the tree held when the search ran

  forget_search_results(app);
  EXPECT_TRUE(app.search.results.listed.empty());
  // The query is still "wins"; forgetting the results is enough to have it searched again, whereas
  // after a cancel the same text is left alone.
  update_search(app);
  settle_search(app);
  // The three are a[1], whose comment had the word from the start, and a[2] and b[2], which both
  // now read "wins again".
  EXPECT_EQ(app.search.results.count, 3u);  // the edit reached h8g9f10 too, the same position turned half-way
}

TEST_F(Search, ClosingAbandonsARunningSearch) {
  app.search.query = "vcf";
  update_search(app);
  close_search(app);
  EXPECT_FALSE(search_running(app));
  EXPECT_FALSE(app.search.open);
  open_search(app);
  // The query is not typed again: it outlives the closing, and the abandoned run does not count as
  // having searched it.
  update_search(app);
  settle_search(app);
  EXPECT_EQ(app.search.results.count, 3u);
}

TEST(SearchInADatabase, ResultsShowTheirPositionInTheTreesOrientation) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  ViewerApp app;
  app.settings.text_encoding = TextEncoding::UTF8;
  ASSERT_TRUE(open_record_file(app, samples / "jiutian_guide_v5-1_uncompressed.db"));
  ASSERT_EQ(app.document.kind, FileKind::Database);
  search_for(app, "a");
  // The loop below reads the first hundred hits by index, so at least that many must exist.
  ASSERT_GT(app.search.results.listed.size(), 100u);
  for (std::size_t i = 0; i < 100; ++i) {
    const NodeIndex node = app.search.results.listed[i].node;
    SCOPED_TRACE(node);
    ASSERT_TRUE(show_search_result(app, i));
    // Canonical keys are equal for turned and mirrored forms of a position, so this holds
    // whichever orientation the board is shown in.
    EXPECT_EQ(canonical_key(app.nav.board.moves()), app.document.tree.nodes()[node].key);
    const std::optional<NodeIndex> shown = shown_node(app);
    ASSERT_TRUE(shown);
    // Keys are compared rather than node indexes, as the node shown only has to stand for the same
    // position as the hit.
    EXPECT_EQ(app.document.tree.nodes()[*shown].key, app.document.tree.nodes()[node].key);
  }
}

TEST(SamePosition, ListsTranspositionsAndMirrorImagesWithTheirSubtrees) {
  ViewerApp app;
  // h8 i7 j6 reached in two orders, and its mirror image (columns flipped).
  const std::vector<NodeIndex> a = add_line(app, {{7, 7}, {8, 8}, {9, 9}, {10, 10}});
  // The first and third moves are both Black's, so swapping them leaves the same stones as the
  // first three moves of a.
  const std::vector<NodeIndex> b = add_line(app, {{9, 9}, {8, 8}, {7, 7}});
  // Flipping columns turns x into 14 - x: {8, 8} becomes {6, 8} and {9, 9} becomes {5, 9}. Two
  // further moves follow, which is the count expected in below.
  const std::vector<NodeIndex> c = add_line(app, {{7, 7}, {6, 8}, {5, 9}, {4, 10}, {3, 11}});
  go_to(app, {{7, 7}, {8, 8}, {9, 9}});

  const std::vector<SamePositionEntry> entries = same_position_entries(app);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].node, c[2]);  // the newest first
  EXPECT_EQ(entries[0].line, "h8g7f6");
  EXPECT_EQ(entries[0].below, 2u);
  EXPECT_FALSE(entries[0].shown);
  EXPECT_EQ(entries[1].node, b[2]);
  EXPECT_EQ(entries[1].below, 0u);
  EXPECT_EQ(entries[2].node, a[2]);
  EXPECT_EQ(entries[2].below, 1u);
  EXPECT_TRUE(entries[2].shown);

  ASSERT_TRUE(show_node(app, entries[0].node));
  EXPECT_EQ(app.nav.current_node, c[2]);

  go_to(app, {{0, 0}});
  ASSERT_TRUE(change_tree(app, DeleteSubtreeChange{*app.nav.current_node}));
  undo_all(app);
  // Played on the board itself, so no node is added to the tree; the one for this corner stone was
  // deleted above, leaving nothing to list.
  app.nav.board.play(0, 0);
  EXPECT_TRUE(same_position_entries(app).empty());
}

}  // namespace
}  // namespace morvane

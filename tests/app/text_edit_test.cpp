/*
 * Exercises the edits a user makes to a record's words: comments, board texts, and the line fields
 * that hold a game as text. The tests build a tree by playing lines with add_line and go_to, make
 * an edit through the app, then read the stored nodes and the text pool rather than only what is
 * shown. A node's `texts` packs two 16-bit ids, with the comment in the low half and kNoText16
 * standing for no text. Two move orders can reach one position, so several tests keep a node from
 * each order and expect one edit to reach both.
 */
#include "app/text_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/viewer_app.h"
#include "core/position_keys.h"
#include "formats/line_text.h"
#include "tests/app/test_lines.h"
#include "tests/support/make_more.h"

namespace morvane {
namespace {

using namespace testing_lines;

// The literals in these tests are UTF-8, so an app storing UTF-8 gives them back unchanged. A
// default app stores Shift_JIS, which the encoding test relies on.
ViewerApp utf8_app() {
  SettingsData settings = default_settings();
  settings.text_encoding = TextEncoding::UTF8;
  return ViewerApp(settings);
}

// Reads the node's own ids from the pool, wherever the board stands, so a test can check nodes
// that are not shown. A node without a comment gives nullopt, not an empty string.
std::optional<std::string> comment_of(const ViewerApp& app, NodeIndex node) {
  return app.document.tree.text_pool().comment_text(app.document.tree.nodes()[node].texts, app.settings.text_encoding);
}
std::optional<std::string> board_text_of(const ViewerApp& app, NodeIndex node) {
  return app.document.tree.text_pool().board_text(app.document.tree.nodes()[node].texts, app.settings.text_encoding);
}

// Two move orders to one position: B(7,7) W(0,0) B(6,6) and B(6,6) W(0,0) B(7,7).
const Line kFirstOrder = {{7, 7}, {0, 0}, {6, 6}};
// Only the two black moves trade places, so each stone keeps its colour and the last nodes of both
// lines hold one position.
const Line kSecondOrder = {{6, 6}, {0, 0}, {7, 7}};

// [SECTION] Comments

TEST(CommentEdit, ReachesEveryNodeOfThePositionAndEmptyTextRemovesIt) {
  ViewerApp app = utf8_app();
  const NodeIndex first = add_line(app, kFirstOrder).back();
  const NodeIndex second = add_line(app, kSecondOrder).back();
  go_to(app, kFirstOrder);
  // The flag true writes the board text and false the comment. Only `first` gets "B", which shows
  // later that a comment edit leaves the other half of `texts` as it was.
  change_tree(app, SetTextChange{true, "B", {first}});

  ASSERT_TRUE(edit_comment(app, "好手"));
  EXPECT_EQ(comment_of(app, first), "好手");
  EXPECT_EQ(comment_of(app, second), "好手");
  EXPECT_EQ(board_text_of(app, first), "B");  // the other half is kept
  go_to(app, kSecondOrder);
  EXPECT_EQ(shown_comment(app), "好手");

  // Empty text must leave the none id in the low half. An id of a stored empty string would also
  // show as "", so the ids themselves are checked.
  ASSERT_TRUE(edit_comment(app, ""));
  EXPECT_EQ(app.document.tree.nodes()[first].texts & 0xFFFF, kNoText16);
  EXPECT_EQ(app.document.tree.nodes()[second].texts & 0xFFFF, kNoText16);
  EXPECT_EQ(shown_comment(app), "");
}

TEST(CommentEdit, IsStoredInTheSelectedEncoding) {
  ViewerApp app;  // Shift_JIS by default
  ASSERT_TRUE(edit_comment(app, "黒"));
  // No move was played, so the comment belongs to the root. Its id is the low 16 bits of `texts`.
  const std::uint16_t id = app.document.tree.nodes()[kRootNode].texts & 0xFFFF;
  EXPECT_EQ(app.document.tree.text_pool().raw_bytes(id), "\x8d\x95");
  EXPECT_EQ(shown_comment(app), "黒");
}

TEST(CommentEdit, TheTitleSeparatorShowsAsALineBreakAndIsWrittenBack) {
  ViewerApp app;
  // The hex escape ends at the "l" because that is no hex digit. A word starting with a to f would
  // be read as part of the escape.
  change_tree(app, SetTextChange{false, "Title\x08line 1\nline 2", {kRootNode}});
  const TextPool& pool = app.document.tree.text_pool();
  // The whole packed value is kept, so the comparison below covers both halves and would notice a
  // new id even if the text looked the same.
  const std::uint32_t before = app.document.tree.nodes()[kRootNode].texts;
  EXPECT_EQ(shown_comment(app), "Title\nline 1\nline 2");

  ASSERT_TRUE(edit_comment(app, shown_comment(app)));  // unchanged: the same bytes
  EXPECT_EQ(app.document.tree.nodes()[kRootNode].texts, before);
  // Only the first line break turns back into 0x08; the two after it stay as "\n". The stored
  // bytes show this, since the shown text has a plain break in all three places.
  ASSERT_TRUE(edit_comment(app, "Title!\nline 1\nline 2\nline 3"));
  EXPECT_EQ(pool.raw_bytes(app.document.tree.nodes()[kRootNode].texts & 0xFFFF), "Title!\x08line 1\nline 2\nline 3");
}

TEST(CommentEdit, WithoutAStoredPositionNothingIsKept) {
  ViewerApp app;
  app.document.kind = FileKind::Database;
  // Played on the board alone, not with play_move, so no node is added and the position stays
  // unstored.
  app.nav.board.play(3, 3);
  // The pool's size is compared too, because a refused edit must not leave its text behind with an
  // id that no node uses.
  const std::size_t texts = app.document.tree.text_pool().size();
  EXPECT_FALSE(edit_comment(app, "x"));
  EXPECT_EQ(shown_comment(app), "");
  EXPECT_EQ(app.document.tree.text_pool().size(), texts);
}

TEST(CommentEdit, NodeWithoutKeyDoesNotShareTheRootsComment) {
  ViewerApp app = utf8_app();
  // A move off the board, as a library file may hold, never gets a position key.
  RecordNode odd;
  odd.parent = kRootNode;
  // Indexes on the 15 by 15 board run from 0 to 14, so y = 15 is one row past the edge.
  odd.mv = Move::at(3, 15);
  odd.move_number = 1;
  NodeIndex node = kNoNode;
  make_more(app.document.tree, [&](RecordTreeBuilder& tree) {
    // The node is appended with its parent set, and the root is then pointed back at it, so the
    // tree holds the link both ways.
    node = tree.append_node(odd);
    tree.nodes()[kRootNode].first_child = node;
  });
  // Set by hand, as the move has no point on the board. The edit must then stay with this node:
  // widening it to nodes of the same position must not bring in the root.
  app.nav.current_node = node;
  ASSERT_TRUE(edit_comment(app, "edge"));
  EXPECT_EQ(comment_of(app, node), "edge");
  EXPECT_FALSE(comment_of(app, kRootNode).has_value());
}

// Fills the pool so that the next new text would get id 0xFFFF, which reads as none.
void exhaust_text_ids(ViewerApp& app) {
  make_more(app.document.tree, [](RecordTreeBuilder& tree) {
    TextPool& pool = tree.text_pool();
    // One new text for each id from the current size up to 0xFFFE, named after its number: "100t"
    // is interned when i is 100. A text already in the pool would not make it grow, and the size
    // check below would show that.
    for (std::size_t i = pool.size(); i < kNoText16; ++i) {
      std::string text = std::to_string(i);
      text += 't';
      pool.intern(text);
    }
  });
  ASSERT_EQ(app.document.tree.text_pool().size(), kNoText16);
}

TEST(TextIds, WhenNoIdIsLeftEditsChangeNothing) {
  ViewerApp app = utf8_app();
  add_line(app, {{7, 7}});
  ASSERT_TRUE(edit_comment(app, "kept"));
  exhaust_text_ids(app);
  // A copy, since the edits below work on the same tree and the old ids are needed afterwards.
  const std::vector<RecordNode> before(app.document.tree.nodes().begin(), app.document.tree.nodes().end());

  EXPECT_FALSE(edit_comment(app, "new comment"));
  app.text_edit.point = {7, 7};
  app.text_edit.buffer = "N";
  EXPECT_FALSE(apply_board_text(app));
  // The text needs its id before the continuation is added. In the other order a refused edit
  // would leave a bare node, which the size check below would find.
  app.text_edit.point = {1, 1};  // would otherwise add a node
  EXPECT_FALSE(apply_board_text(app));

  ASSERT_EQ(app.document.tree.nodes().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(app.document.tree.nodes()[i].texts, before[i].texts);
  EXPECT_EQ(shown_comment(app), "kept");

  // Texts that already have an id, and removing a text, still work.
  EXPECT_TRUE(edit_comment(app, "100t"));
  EXPECT_EQ(shown_comment(app), "100t");
  EXPECT_TRUE(edit_comment(app, ""));
  EXPECT_EQ(shown_comment(app), "");
}

// [SECTION] Board texts

TEST(BoardTextWidth, CutsToFourNarrowOrTwoWideCharacters) {
  // The limit is four columns, a wide character taking two. "a黒白" would need 1 + 2 + 2 = 5 and
  // loses its last character, while "ab黒" fits exactly. In "abc黒" one column is left, too few for
  // the wide character, so it is dropped whole. "é" counts as wide too: 2 + 1 + 1 leaves "é12".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abcde", "abcd"},
      {"abcd", "abcd"},
      {"黒白石", "黒白"},
      {"a黒白", "a黒"},
      {"ab黒", "ab黒"},
      {"abc黒", "abc"},
      {"é1234", "é12"},
      {"😀x", "😀x"},
      {"", ""},
      {"\xff\xfe\xfd", "\xff\xfe"},  // stray bytes count as wide characters
      {"a\xe9\xbb", "a\xe9\xbb"},   // a sequence cut short stays whole, never split further
  };
  for (const auto& [typed, kept] : cases) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(cut_to_board_text_width(typed), kept);
  }
}

TEST(BoardTextApply, NewPointAddsTheContinuationWithItsText) {
  ViewerApp app = utf8_app();
  add_line(app, {{7, 7}});
  go_to(app, {{7, 7}});
  const std::size_t count = app.document.tree.node_count();
  // "A" goes to (8,8) and the empty text to (9,8). An empty text on a new point still adds the
  // continuation, only without a board text.
  for (const char* text : {"A", ""}) {
    SCOPED_TRACE(text);
    app.text_edit.point = {static_cast<std::uint8_t>(text[0] ? 8 : 9), 8};
    app.text_edit.buffer = text;
    ASSERT_TRUE(apply_board_text(app));
    const std::optional<NodeIndex> child =
        app.document.tree.find_child(*app.nav.current_node, app.text_edit.point.x, 8);
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(app.document.tree.nodes()[*child].parent, *app.nav.current_node);
    EXPECT_EQ(app.document.tree.nodes()[*child].move_number, 2);
    EXPECT_EQ(board_text_of(app, *child), text[0] ? std::optional<std::string>(text) : std::nullopt);
    // The new node must also be in the position index, or later edits that look up this position
    // would miss it.
    EXPECT_EQ(app.document.tree.position_index().find(app.document.tree.nodes()[*child].key), *child);
  }
  EXPECT_EQ(app.document.tree.node_count(), count + 2);
  EXPECT_EQ(app.nav.current_node, app.document.tree.nodes()[app.document.tree.node_count() - 1].parent);  // the board did not move
}

TEST(BoardTextApply, ReachesEveryNodeOfThePositionAndEmptyRemoves) {
  ViewerApp app = utf8_app();
  const NodeIndex first = add_line(app, kFirstOrder).back();
  const NodeIndex second = add_line(app, kSecondOrder).back();
  // One move short of the shared position: black at (6,6) completes the first order and so reaches
  // the nodes of both.
  go_to(app, {{7, 7}, {0, 0}});
  change_tree(app, SetTextChange{false, "c", {second}});
  app.text_edit.point = {6, 6};
  app.text_edit.buffer = "黒";
  ASSERT_TRUE(apply_board_text(app));
  EXPECT_EQ(board_text_of(app, first), "黒");
  EXPECT_EQ(board_text_of(app, second), "黒");
  EXPECT_EQ(comment_of(app, second), "c");

  // The editor opened on the other order's point finds the text.
  go_to(app, {{6, 6}, {0, 0}});
  open_board_text_editor(app, 7, 7);
  EXPECT_TRUE(app.text_edit.open);
  EXPECT_EQ(app.text_edit.buffer, "黒");

  app.text_edit.buffer.clear();
  ASSERT_TRUE(apply_board_text(app));
  EXPECT_FALSE(board_text_of(app, first).has_value());
  EXPECT_FALSE(board_text_of(app, second).has_value());
}

// A point with a stone can have no continuation, so the editor opens empty there and applying it
// is refused, even with text in the buffer.
TEST(BoardTextApply, OccupiedPointChangesNothing) {
  ViewerApp app = utf8_app();
  add_line(app, {{7, 7}});
  go_to(app, {{7, 7}});
  const std::vector<RecordNode> before(app.document.tree.nodes().begin(), app.document.tree.nodes().end());
  open_board_text_editor(app, 7, 7);
  EXPECT_EQ(app.text_edit.buffer, "");
  app.text_edit.buffer = "X";
  EXPECT_FALSE(apply_board_text(app));
  ASSERT_EQ(app.document.tree.nodes().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(app.document.tree.nodes()[i].texts, before[i].texts);
}

TEST(BoardTextApply, UnstoredDatabasePositionLeavesTheRootAlone) {
  ViewerApp app = utf8_app();
  // Stored while the app is not yet a database, so the line goes into the tree as nodes. Its end
  // has black on (1,1) and (2,2) and white on (7,7).
  const NodeIndex stored = add_line(app, {{1, 1}, {7, 7}, {2, 2}}).back();
  app.document.kind = FileKind::Database;
  app.nav.board.play(2, 2);  // not stored: no node to hang a continuation on
  app.nav.board.play(7, 7);
  ASSERT_FALSE(shown_node(app).has_value());
  // Black at (1,1) after B(2,2) W(7,7) gives the position `stored` holds, though the shown
  // position has no node. The edit is found through the resulting position and must not fall back
  // to the root.
  app.text_edit.point = {1, 1};
  app.text_edit.buffer = "Q";
  EXPECT_TRUE(apply_board_text(app));
  EXPECT_FALSE(board_text_of(app, kRootNode).has_value());
  EXPECT_EQ(board_text_of(app, stored), "Q");  // the position itself is stored
}

TEST(BoardTextPrefill, NewestNodeWithATextWins) {
  ViewerApp app = utf8_app();
  const NodeIndex first = add_line(app, kFirstOrder).back();
  const NodeIndex second = add_line(app, kSecondOrder).back();
  // `second` was added later but has no text yet, so it is passed over and "old" is found. Once it
  // has "new", the later node wins.
  change_tree(app, SetTextChange{true, "old", {first}});
  go_to(app, {{7, 7}, {0, 0}});
  EXPECT_EQ(board_text_prefill(app, 6, 6), "old");
  change_tree(app, SetTextChange{true, "new", {second}});
  EXPECT_EQ(board_text_prefill(app, 6, 6), "new");
  EXPECT_EQ(board_text_prefill(app, 5, 5), "");
}

// [SECTION] Line fields

// A text applies whole or not at all: a line is replayed from the start and what it adds is
// one step of Undo; a text that is no line leaves the tree and the board alone and says why.
TEST(LineFields, ALineAppliesWholeAndATextThatIsNoLineChangesNothing) {
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  // The cases run in order on one app, so each starts from what the one before left. The node
  // count includes the root: three moves make 4. "h8 i9 j10" shares two moves with the first line
  // and adds one, making 5. A refused text keeps the 2 stones of the case before it.
  const struct Case {
    const char* typed;
    bool applies;
    std::size_t stones;      // on the board afterwards
    std::size_t nodes;       // in the tree afterwards
    const char* said;        // the status line's message, if any
  } cases[] = {
      {"h8 i9 g7", true, 3, 4, "Added 3 new moves with the line"},
      {"H8I9", true, 2, 4, nullptr},  // no spaces, capitals: the same line, nothing new
      {"h", false, 2, 4, "Notation: the text holds no move, so the board stays as it was"},
      {"h8 i9 h8", false, 2, 4, "Notation: h8 is played twice, so the board stays as it was"},
      {"h8 i9 j10", true, 3, 5, "Added 1 new move with the line"},
      {"  ", true, 0, 5, nullptr},  // the empty line: the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Cleared so that a case expected to say nothing does not find the message of the one before.
    app.status.message.reset();
    app.line_fields.notation = c.typed;
    EXPECT_EQ(apply_line_field(app, LineField::Notation), c.applies);
    EXPECT_EQ(app.nav.board.moves().size(), c.stones);
    EXPECT_EQ(app.document.tree.node_count(), c.nodes);
    if (c.said) {
      ASSERT_TRUE(app.status.message);
      EXPECT_EQ(app.status.message->text, c.said);
      EXPECT_EQ(app.status.message->failure, !c.applies);
    } else {
      EXPECT_FALSE(app.status.message);
    }
    refresh_line_field(app, LineField::Sgf);
    // The board's line is written as SGF and parsed again, so the other field must agree with the
    // board after refused texts too.
    EXPECT_EQ(parse_sgf(app.line_fields.sgf), app.nav.board.moves());
  }
  // The field shows the line spaced, as it is typed.
  app.line_fields.notation = "h8i9g7";
  apply_line_field(app, LineField::Notation);
  refresh_line_field(app, LineField::Notation);
  EXPECT_EQ(app.line_fields.notation, "h8 i9 g7");
  // The first line's three moves went in as one step.
  undo_edit(app);
  // The first undo took back j10 and this one the three moves of the first line. Lines that added
  // no node left no step in between. With only the root remaining, the board has to be empty as
  // well.
  undo_edit(app);
  EXPECT_EQ(app.document.tree.node_count(), 1u);
  EXPECT_TRUE(app.nav.board.moves().empty());
}

TEST(LineFields, PastedLineLeavingTheTreeAddsNodesThatRedoFollows) {
  ViewerApp app;
  add_line(app, {{7, 7}, {8, 6}});
  add_line(app, {{7, 7}, {6, 6}});
  // SGF letters count from a = 0, so the moves are (7,7), (8,6), (6,8) and (10,3). The first two
  // are in the tree already; with the root and the (6,6) branch it holds 4 nodes, and the last two
  // moves make 6.
  app.line_fields.sgf = "(;GM[1]SZ[15]\n;B[hh];W[ig];B[gi];W[kd])";
  apply_line_field(app, LineField::Sgf);
  EXPECT_EQ(app.nav.board.moves().size(), 4u);
  EXPECT_EQ(app.document.tree.node_count(), 6u);
  undo_all(app);
  // Drops the board's own redo list, so redo_all has only the tree to follow.
  app.nav.board.reset();
  redo_all(app);
  EXPECT_TRUE(app.nav.board.moves().size() == 1u);  // stops where (8,6) and (6,6) branch

  for (const LineField field : {LineField::PortalV1, LineField::PortalV2}) {
    refresh_line_field(app, field);
    // An emptied field stands for the empty line, so applying it goes back to the start in these
    // formats as well.
    line_field_text(app, field).clear();
    apply_line_field(app, field);
    EXPECT_TRUE(app.nav.board.moves().empty());
  }
}

}  // namespace
}  // namespace morvane

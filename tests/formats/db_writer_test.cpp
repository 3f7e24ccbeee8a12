/*
 * Builds small record trees by hand, writes them with write_db and checks either the exact bytes
 * or what read_db makes of them. A typical test grows a tree through append_child or append_line,
 * hangs texts on nodes, passes it through write and read_back, then finds a position again by its
 * stones with single_node. Comments and evaluations travel in a position's own record, other board
 * texts as labels in the record of the parent position. The larger round trips compare whole trees
 * by position key, so the numbering of nodes doesn't matter to them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/branch_marks.h"
#include "core/text_codec.h"
#include "formats/db_format.h"
#include "formats/lib_format.h"
#include "tests/formats/db_test_bytes.h"
#include "tests/support/db_bytes.h"
#include "tests/support/make_more.h"
#include "tests/support/string_sink.h"
#include "tests/support/synthetic_library.h"
#include "samples.h"

namespace morvane {
namespace {

using namespace std::string_literals;
using testing::key_of;
using testing::nodes_of;
using testing::Stones;

constexpr std::uint64_t kNoLimit = 10'000'000;

// Copies by length, so the many zero bytes of a written database survive; a conversion that
// stopped at the first zero would lose most of it.
std::vector<std::uint8_t> as_bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A failed read is recorded without ending the test, since the fatal ASSERT macros need a function
// returning void. The caller then gets a tree with only a root, so it still has nodes to look at.
RecordTree read_back(std::string_view written, TextEncoding encoding = TextEncoding::UTF8) {
  auto tree = read_db(as_bytes(written), kNoLimit, encoding);
  EXPECT_TRUE(tree.ok());
  return tree.ok() ? std::move(tree).value() : RecordTree::root_only();
}

// Hands over the unlinked positions along with the nodes, because positions the root doesn't reach
// have to survive a save too.
std::string write(const RecordTree& tree, TextEncoding encoding = TextEncoding::UTF8) {
  return write_db(tree.nodes(), tree.text_pool(), encoding, tree.unlinked_positions());
}

// Children are linked in the order given, as a reader links them.
NodeIndex append_child(RecordTree& made, NodeIndex parent, int x, int y) {
  // Each call makes a new node, even when the parent already has a child with this move. The
  // transposition tests depend on such duplicates.
  NodeIndex index = kNoNode;
  make_more(made, [&](RecordTreeBuilder& tree) {
    RecordNode node;
    node.parent = parent;
    node.mv = Move::at(x, y);
    std::vector<Point> line{Point::at(x, y)};
    // Walks up to the root and puts each move in front, so the line ends in playing order: below
    // (7,7) and (8,8), the line {(9,9)} becomes {(8,8),(9,9)}, then {(7,7),(8,8),(9,9)}. The
    // points carry no colour, so their order is what the key has to go by.
    for (NodeIndex n = parent; n != kRootNode; n = tree.nodes()[n].parent) {
      line.insert(line.begin(), Point::at(tree.nodes()[n].mv.x(), tree.nodes()[n].mv.y()));
    }
    node.key = canonical_key(line);
    index = tree.append_node(node);
    // Taken after append_node, so no pointer into the nodes is held while one is added. The walk
    // ends at the first empty link, which is the parent's own first_child when it has no children;
    // a ring of siblings would keep it going forever.
    NodeIndex* link = &tree.nodes()[parent].first_child;
    while (*link != kNoNode) link = &tree.nodes()[*link].next_sibling;
    *link = index;
  });
  return index;
}

// Appends a line of moves below `from`.
NodeIndex append_line(RecordTree& tree, NodeIndex from, const Stones& moves) {
  // The new node becomes the parent of the next move, and the last one is returned. With no moves
  // that is `from` itself.
  for (const auto& [x, y] : moves) from = append_child(tree, from, x, y);
  return from;
}

// The bytes go into the pool unconverted. Their encoding matters only when the text is read or the
// tree is written, so a test may store GBK bytes here.
void set_comment(RecordTree& made, NodeIndex node, std::string_view bytes) {
  make_more(made, [&](RecordTreeBuilder& tree) { tree.set_comment(node, node_text_id(tree.text_pool().intern(bytes))); });
}

void set_board_text(RecordTree& made, NodeIndex node, std::string_view bytes) {
  make_more(made, [&](RecordTreeBuilder& tree) { tree.set_board_text(node, node_text_id(tree.text_pool().intern(bytes))); });
}

std::optional<std::string> comment(const RecordTree& tree, NodeIndex node) {
  return tree.text_pool().comment_text(tree.nodes()[node].texts, TextEncoding::UTF8);
}

std::optional<std::string> board_text(const RecordTree& tree, NodeIndex node) {
  return tree.text_pool().board_text(tree.nodes()[node].texts, TextEncoding::UTF8);
}

// Goes by the key of the stones, so a position is found even if the file holds it turned or
// mirrored. A count other than one fails the test, which shows that merged records really came
// back as a single node.
NodeIndex single_node(const RecordTree& tree, const Stones& black, const Stones& white) {
  const auto found = nodes_of(tree, key_of(black, white));
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? kNoNode : found.front();
}

// The count is the first four bytes, lowest first, and includes the header record. Each char is
// made unsigned before widening, as a plain char of 0x80 or more may be negative and would set the
// higher bits. The top byte is widened to 32 bits first, so that its shift can't run into the sign
// bit of an int.
std::uint32_t record_count(std::string_view written) {
  return static_cast<std::uint8_t>(written[0]) | static_cast<std::uint8_t>(written[1]) << 8 |
         static_cast<std::uint8_t>(written[2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(written[3])) << 24;
}

// Key length 3, the key 02 00 00, value length 0x14 = 20, then five zero bytes and the 15
// characters of the charset text. The literal is split because "c" is a hexadecimal digit and
// would be read as part of the escape before it.
const std::string kHeaderRecord = "\x03\x00\x02\x00\x00\x14\x00\x00\x00\x00\x00\x00"s + "charset=\"UTF-8\"";

TEST(WriteDb, RootAloneAndEmptyArena) {
  // No nodes means no header record either, just a count of zero. A root alone gives two records,
  // the header and an empty board with a value of length 0.
  EXPECT_EQ(write_db({}, TextPool(), TextEncoding::UTF8), "\0\0\0\0"s);
  const RecordTree root = RecordTree::root_only();
  EXPECT_EQ(write(root), "\x02\0\0\0"s + kHeaderRecord + "\x03\x00\x02\x0F\x0F\x00\x00"s);
}

TEST(WriteDb, RecordBytesOfStonesResultAndText) {
  RecordTree tree = RecordTree::root_only();
  // Black (11,10), white (4,12): the smallest orientation is the half turn, giving black
  // (3,4) and white (10,2).
  const NodeIndex black = append_child(tree, kRootNode, 11, 10);
  const NodeIndex white = append_child(tree, black, 4, 12);
  set_board_text(tree, black, "W");
  set_comment(tree, white, "hi");
  const std::string written = write(tree);
  // Four records: the header, the root and the two positions. A key takes three bytes plus two for
  // each stone, so its length goes 3, 5, 7. The half turn maps (x,y) to (14-x,14-y), hence 0A 02
  // for white at (4,12). A value opens with five bytes, the result first, and the comment follows:
  // "hi" makes 5 + 2 = 7.
  const std::string expected = "\x04\0\0\0"s + kHeaderRecord +
                               "\x03\x00\x02\x0F\x0F\x00\x00"s +                          // root
                               "\x05\x00\x02\x0F\x0F\x03\x04\x05\x00W\x00\x00\x00\x00"s +  // result W
                               "\x07\x00\x02\x0F\x0F\x03\x04\x0A\x02\x07\x00\x00\x00\x00\x00\x00hi"s;
  EXPECT_EQ(written, expected);
}

TEST(EvalLabelText, WhichBoardTextsAreEvaluations) {
  struct Case {
    std::string text;
    bool is_label;
  };
  // Letters count only in upper case, spaces are refused and a sign is allowed. The number has to
  // fit a signed 32-bit int, so 2147483647 passes and 2147483648 doesn't. Being an evaluation by
  // form says nothing of the value: 100% passes here, yet parses to 0 below.
  const Case cases[] = {
      {"L", true},         {"W", true},          {"L8", true},        {"W-3", true},      {"L+12", true},
      {"75%", true},       {"75%%", true},       {"100%", true},      {"-5%", true},      {"2147483647%", true},
      {"2147483648%", false}, {"L2147483648", false}, {"", false},    {"%", false},       {"l5", false},
      {"L 5", false},      {"5 %", false},       {"a1", false},       {"LW", false},      {"+", false},
      // Numbers label boards: they stay labels.
      {"1", false},        {"50", false},        {"-5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_eval_label(c.text), c.is_label);
  }
}

TEST(EvalLabelText, ParsedIntoResultAndEvaluation) {
  struct Case {
    std::string text;
    int depth;
    std::uint8_t result;
    std::int16_t evaluation;
  };
  // A count is taken from the start of the game, so the depth comes off first: L8 at depth 3
  // leaves 8 - 3 = 5 moves, stored as 30001 - 5 = 29996, and W gives the same number negated.
  // L100000 would be 30001 - 100000 = -69999, below the 16-bit range, and stops at -32768.
  // Percentages are rounded upwards, so 25% gives -274 where 75% gives 275.
  const Case cases[] = {
      {"L", 4, 'L', 0},
      {"W", 0, 'W', 0},
      {"L8", 3, 'L', 29996},  // five moves from this position
      {"W8", 3, 'W', -29996},
      {"L3", 3, 'L', 0},      // no moves left: no count
      {"W2", 3, 'W', 0},
      {"L100000", 0, 'L', -32768},  // clamped, never wrapped
      {"W100000", 0, 'W', 32767},
      {"L-100000", 0, 'L', 0},
      {"50%", 0, 0, 0},
      {"25%", 0, 0, -274},
      {"100%", 0, 0, 0},
      {"25", 0, 0, 0},
      {"0%", 0, 0, 0},
      {"abc", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto [result, evaluation] = parse_eval_label(c.text, c.depth);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(evaluation, c.evaluation);
  }
}

TEST(EvalLabelText, EveryPercentageReadsBackAsItself) {
  for (int p = 1; p <= 99; ++p) {
    if (p == 50) continue;  // evaluation 0: no percentage at all
    const std::string text = std::to_string(p) + "%";
    const auto [result, evaluation] = parse_eval_label(text, 7);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(eval_label(result, evaluation), text);
  }
  // Rounded up: 274.65 is stored as 275, which reads as 75% again (274 would read 74%).
  EXPECT_EQ(parse_eval_label("75%", 0).second, 275);
}

TEST(WriteDb, CountedResultsAreWrittenFromTheNodesDepth) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex node = append_line(tree, kRootNode, {{7, 7}, {8, 8}, {9, 9}});
  set_board_text(tree, node, "L8");
  const RecordTree back = read_back(write(tree));
  // The third move stands at depth 3, so 8 - 3 = 5 moves remain, and that is the count the reader
  // reports.
  EXPECT_EQ(board_text(back, single_node(back, {{7, 7}, {9, 9}}, {{8, 8}})), "L5");
}

TEST(WriteDb, EvaluationFlagAndValueLength) {
  struct Case {
    const char* board_text;
    std::string value;  // after the value length
  };
  // The first byte is the result, zero for a percentage. The next two hold the evaluation, low
  // byte first: 13 01 is 0x0113 = 275, the value of 75%.
  const Case cases[] = {
      {"75%", "\x00\x13\x01\x03\x00"s},
      {"50%", ""s},  // evaluation 0, no result, no text: no value at all
      {"W", "W\x00\x00\x00\x00"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board_text);
    RecordTree tree = RecordTree::root_only();
    set_board_text(tree, append_child(tree, kRootNode, 0, 0), c.board_text);
    const std::string written = write(tree);
    // The value length takes two bytes; the values here are at most five long, so the high one is
    // zero. The position's record comes last in the file, which is why the tail is compared.
    const std::string record = "\x05\x00\x02\x0F\x0F\x00\x00"s + static_cast<char>(c.value.size()) + '\0' + c.value;
    EXPECT_EQ(written.substr(written.size() - record.size()), record);
  }
}

TEST(WriteDb, ChildBoardTextsBecomeLabelsInTheParentsOrientation) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex black = append_child(tree, kRootNode, 11, 10);
  set_board_text(tree, append_child(tree, black, 4, 12), "a");
  set_board_text(tree, append_child(tree, black, 5, 12), "99%");  // an evaluation, no label
  set_board_text(tree, append_child(tree, black, 6, 12), "100%");  // no evaluation, no label
  set_board_text(tree, append_child(tree, black, 7, 12), "3");     // a number is a label
  const std::string written = write(tree);
  // Black at (11,10) is written as (3,4) by a half turn, and the child's point turns with it:
  // (4,12) becomes (10,2), written as the hexadecimal digits A2 with the text and a line feed
  // after them.
  EXPECT_NE(written.find("@BTXT@A2a\n"s), std::string::npos);
  // A label for 99% would begin with a 9, since (5,12) turns to (9,2).
  EXPECT_EQ(written.find("@BTXT@A2a\n9"s), std::string::npos);

  const RecordTree back = read_back(written);
  EXPECT_EQ(board_text(back, single_node(back, {{11, 10}}, {{4, 12}})), "a");
  EXPECT_EQ(board_text(back, single_node(back, {{11, 10}}, {{5, 12}})), "99%");
  EXPECT_EQ(board_text(back, single_node(back, {{11, 10}}, {{6, 12}})), std::nullopt);
  EXPECT_EQ(board_text(back, single_node(back, {{11, 10}}, {{7, 12}})), "3");
}

TEST(WriteDb, TranspositionsAndMirrorImagesMergeIntoOneRecord) {
  RecordTree tree = RecordTree::root_only();
  set_comment(tree, append_line(tree, kRootNode, {{7, 7}, {8, 8}, {9, 9}}), "one");
  set_comment(tree, append_line(tree, kRootNode, {{9, 9}, {8, 8}, {7, 7}}), "two");
  set_comment(tree, append_line(tree, kRootNode, {{7, 7}, {8, 7}}), "right");
  set_comment(tree, append_line(tree, kRootNode, {{7, 7}, {7, 8}}), "");
  set_comment(tree, append_line(tree, kRootNode, {{7, 7}, {6, 7}}), "left");
  // Thirteen nodes share seven positions: the three neighbours of (7,7) are one position by
  // symmetry, and both orders of the three-stone line end in the same one. The extra record in the
  // count is the header.
  const std::string written = write(tree);
  // Root; (7,7); (7,7)(8,8); three stones; (9,9); (9,9)(8,8); (7,7) with one neighbour.
  EXPECT_EQ(record_count(written), 1u + 7u);
  const RecordTree back = read_back(written);
  // Comments of merged nodes are joined by a line feed in the order of the tree. The empty comment
  // between "right" and "left" adds no blank line.
  EXPECT_EQ(comment(back, single_node(back, {{7, 7}, {9, 9}}, {{8, 8}})), "one\ntwo");
  EXPECT_EQ(comment(back, single_node(back, {{7, 7}}, {{8, 7}})), "right\nleft");
}

TEST(WriteDb, LaterRecordsOfAPositionMergeResultEvaluationAndLabels) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    std::optional<std::string> merged;
  };
  // A record carries either a result or an evaluation, so the later one clears the other kind. The
  // "x" is no evaluation: it goes as a label into the record of b's parent and leaves the 60%
  // alone.
  const Case cases[] = {
      {"a result replaces an evaluation", "75%", "W", "W"},
      {"an evaluation clears a result", "W", "25%", "25%"},
      {"nothing keeps the first", "L", "", "L"},
      {"a label is no evaluation", "60%", "x", "60%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordTree tree = RecordTree::root_only();
    // Both lines end in the same three stones. `a` is linked first, so `b` is the later record
    // when they merge.
    const NodeIndex a = append_line(tree, kRootNode, {{7, 7}, {8, 8}, {9, 9}});
    const NodeIndex b = append_line(tree, kRootNode, {{9, 9}, {8, 8}, {7, 7}});
    set_board_text(tree, a, c.first);
    if (*c.second != '\0') set_board_text(tree, b, c.second);
    // Labels at one point: the later text wins.
    set_board_text(tree, append_child(tree, a, 0, 0), "p");
    set_board_text(tree, append_child(tree, b, 0, 0), "q");
    set_board_text(tree, append_child(tree, b, 14, 14), "r");
    StringSink written;
    TextsLeftOut left_out;
    // This overload is called because it also reports the texts that found no place. "p" and "q"
    // claim the same point of the merged position, so one is lost; "r" has a point of its own.
    ASSERT_TRUE(write_db(tree.nodes(), tree.text_pool(), TextEncoding::UTF8, {}, written, {}, nullptr, &left_out));
    EXPECT_EQ(left_out.board_texts, 1u);  // "p", said so
    const RecordTree back = read_back(written.text);
    EXPECT_EQ(board_text(back, single_node(back, {{7, 7}, {9, 9}}, {{8, 8}})), c.merged);
    EXPECT_EQ(board_text(back, single_node(back, {{7, 7}, {9, 9}}, {{8, 8}, {0, 0}})), "q");
    EXPECT_EQ(board_text(back, single_node(back, {{7, 7}, {9, 9}}, {{8, 8}, {14, 14}})), "r");
  }
}

TEST(WriteDb, TextsAreWrittenAsUtf8WhateverTheyWereStoredIn) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex node = append_child(tree, kRootNode, 7, 7);
  set_comment(tree, node, "\xC6\xE5");  // 棋 in GBK
  const std::string written = write(tree, TextEncoding::GBK);
  EXPECT_NE(written.find("\xE6\xA3\x8B"), std::string::npos);
  // The text is UTF-8 in the file, so it has to be read as UTF-8 although the tree was written as
  // GBK. Node 1 is the single move below the root.
  EXPECT_EQ(comment(read_back(written), 1), "\xE6\xA3\x8B");
}

TEST(WriteDb, TextsThatWouldReadBackDifferentlyAreKeptWhole) {
  struct Case {
    const char* name;
    std::string comment;
    std::string label;
    std::string label_read_back;
  };
  // A line feed ends a label in the file, so one inside a label has to become a space, as does
  // 0x08. The first literal is split since the "b" of "body" would otherwise join the escape.
  const Case cases[] = {
      {"one-line part before 0x08", "title\x08" "body", "a", "a"},
      {"comment that looks like a label block", "@BTXT@88x\n", "a", "a"},
      {"label with a line feed and 0x08", "c", "two\nlines\x08", "two lines "},
      // Read back, EF BB BF in front is a byte-order mark and is dropped.
      {"texts beginning with U+FEFF", "\xEF\xBB\xBF\xEF\xBB\xBFword", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Run with and without a label because the label block shares the record with the comment, and
    // the comment must come through in both layouts.
    for (bool with_label : {false, true}) {
      RecordTree tree = RecordTree::root_only();
      const NodeIndex node = append_child(tree, kRootNode, 7, 7);
      set_comment(tree, node, c.comment);
      if (with_label) set_board_text(tree, append_child(tree, node, 8, 8), c.label);
      const RecordTree back = read_back(write(tree));
      // Both sides pass through the same helper, so a byte-order mark dropped in front is dropped
      // from both.
      EXPECT_EQ(comment(back, single_node(back, {{7, 7}}, {})), comment(tree, node));
      if (with_label) {
        EXPECT_EQ(board_text(back, single_node(back, {{7, 7}}, {{8, 8}})), c.label_read_back);
      }
    }
  }
}

TEST(WriteDb, OverlongTextsAreCutToFitTheValueLength) {
  RecordTree tree = RecordTree::root_only();
  std::string long_comment;
  while (long_comment.size() < 70000) long_comment += "\xE4\xB9\x9D";  // three bytes each
  set_comment(tree, append_child(tree, kRootNode, 7, 7), long_comment);
  const RecordTree back = read_back(write(tree));
  const auto read = comment(back, single_node(back, {{7, 7}}, {}));
  ASSERT_TRUE(read.has_value());
  // The value length is a 16-bit number, at most 65535, and five bytes go before the text: 65535 -
  // 5 = 65530. With characters of three bytes the longest whole cut is 65529.
  EXPECT_LE(read->size(), 65530u);
  EXPECT_GT(read->size(), 65500u);
  EXPECT_EQ(read->size() % 3, 0u);  // cut between characters
  EXPECT_EQ(*read, long_comment.substr(0, read->size()));
}

TEST(WriteDb, DeletedSubtreesAreLeftOut) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex kept = append_line(tree, kRootNode, {{7, 7}, {8, 8}});
  const NodeIndex doomed = append_child(tree, kRootNode, 0, 0);
  append_child(tree, doomed, 1, 1);
  set_comment(tree, kept, "kept");
  make_more(tree, [&](RecordTreeBuilder& builder) { builder.nodes()[doomed].mv = Move::deleted(); });
  // The deleted node is still linked as a child: its children must go with it.
  const std::string written = write(tree);
  // The header, then the root, (7,7) and (7,7)(8,8).
  EXPECT_EQ(record_count(written), 1u + 3u);
}

TEST(WriteDb, ABranchMaskWritesWhatMarkingTheRestDeletedWould) {
  // Large enough for labels, texts and transpositions on both sides of the branch.
  const RecordTree tree = synthetic_record_tree(20'000, 5);
  const NodeIndex first = tree.nodes()[kRootNode].first_child;
  for (const NodeIndex branch : {kRootNode, first, tree.nodes()[first].first_child, NodeIndex{12'345}}) {
    SCOPED_TRACE(branch);
    const std::vector<bool> mask = branch_mask(tree, branch);
    // Works on a copy, as the same tree serves the next branch. Nodes outside the mask get a
    // deleted move and the rest stay as they are, which must give the same bytes as passing the
    // mask.
    std::vector<RecordNode> marked(tree.nodes().begin(), tree.nodes().end());
    for (std::size_t i = 0; i < marked.size(); ++i) {
      if (!mask[i]) marked[i].mv = Move::deleted();
    }
    StringSink masked;
    ASSERT_TRUE(write_db(tree.nodes(), tree.text_pool(), TextEncoding::GBK, {}, masked, {}, &mask));
    EXPECT_EQ(masked.text, write_db(marked, tree.text_pool(), TextEncoding::GBK));
    // A branch at the root may cover the whole tree, so fewer records are asked only of the
    // others.
    if (branch != kRootNode) {
      EXPECT_LT(record_count(masked.text), record_count(write(tree, TextEncoding::GBK)));
    }
  }
}

TEST(WriteDb, DamagedLinksThatLoopStillEnd) {
  RecordTree tree = RecordTree::root_only();
  const NodeIndex a = append_child(tree, kRootNode, 7, 7);
  const NodeIndex b = append_child(tree, kRootNode, 8, 8);
  make_more(tree, [&](RecordTreeBuilder& builder) {
    builder.nodes()[b].next_sibling = a;  // siblings in a ring
    builder.nodes()[a].first_child = a;   // its own child
  });
  // Possible because `b` has no child yet. Another child of the root couldn't be added now:
  // append_child would follow the ring from `a` to `b` and back without end.
  const NodeIndex c = append_child(tree, b, 9, 9);
  make_more(tree, [&](RecordTreeBuilder& builder) { builder.nodes()[c].next_sibling = c; });
  const std::string written = write(tree);
  // At least the header, the root, (7,7) and (8,8). Coming back from write at all is the main
  // point.
  EXPECT_GE(record_count(written), 4u);
}

TEST(WriteDb, UnreachedPositionsAreWrittenWithTheirStonesAndColours) {
  // Two black stones and a pass: no previous position in the file, so the root does not
  // reach it, and the split of its stones is not the one of a game line.
  const std::vector<std::uint8_t> file = testing::db_bytes({
      {{{7, 7}}, {}, 0, 0, ""},
      {{{3, 3}, {11, 11}}, {{0xFF, 0xFF}}, 0, 0, "two blacks"},
      {{{2, 2}, {0xFF, 0xFF}, {0xFF, 0xFF}}, {{3, 3}, {4, 4}, {5, 5}}, 0, 0, "three whites"},
  });
  auto first = read_db(file, kNoLimit, TextEncoding::UTF8);
  ASSERT_TRUE(first.ok());
  // The two records below (7,7) can't be linked, and the keys looked up further down list just
  // their stones, without the passes.
  ASSERT_EQ(first.value().unlinked_positions().size(), 2u);
  const RecordTree back = read_back(write(first.value()));
  EXPECT_EQ(comment(back, single_node(back, {{3, 3}, {11, 11}}, {})), "two blacks");
  EXPECT_EQ(comment(back, single_node(back, {{2, 2}}, {{3, 3}, {4, 4}, {5, 5}})), "three whites");
  EXPECT_EQ(back.unlinked_positions().size(), 2u);
}

// Every position a tree holds, with the comments and board texts of its nodes.
struct PositionTexts {
  // A multiset keeps equal texts of two nodes on one position apart, so losing one of them shows,
  // while their order doesn't count.
  std::multiset<std::string> comments;
  std::multiset<std::string> board_texts;
  friend bool operator==(const PositionTexts&, const PositionTexts&) = default;
};

std::map<PositionKey, PositionTexts> texts_by_position(const RecordTree& tree, TextEncoding encoding) {
  std::map<PositionKey, PositionTexts> out;
  for (NodeIndex n = 0; n < tree.node_count(); ++n) {
    if (tree.nodes()[n].mv.is_deleted()) continue;
    // Creates the entry even when the node has no text, so a position without texts still counts
    // as present.
    PositionTexts& texts = out[tree.nodes()[n].key];
    if (auto c = tree.text_pool().comment_text(tree.nodes()[n].texts, encoding)) texts.comments.insert(*c);
    if (auto b = tree.text_pool().board_text(tree.nodes()[n].texts, encoding)) texts.board_texts.insert(*b);
  }
  return out;
}

// The first position whose texts differ, described; empty when the maps are equal.
std::string first_difference(const std::map<PositionKey, PositionTexts>& got,
                             const std::map<PositionKey, PositionTexts>& want) {
  const auto describe = [](const PositionTexts& t) {
    std::string out = "comments:";
    for (const auto& c : t.comments) out += " [" + c + "]";
    out += " board texts:";
    for (const auto& b : t.board_texts) out += " [" + b + "]";
    return out;
  };
  for (const auto& [key, texts] : want) {
    const auto found = got.find(key);
    if (found == got.end()) return "missing position " + std::to_string(key);
    if (!(found->second == texts)) {
      return "position " + std::to_string(key) + " has " + describe(found->second) + " instead of " + describe(texts);
    }
  }
  // Each wanted position has been found by now, so a different size can only mean that `got` holds
  // more.
  if (got.size() != want.size()) return "extra positions";
  return {};
}

TEST(WriteDbRoundTrip, WrittenTreeReadsBackWithItsPositionsAndTexts) {
  RecordTree tree = RecordTree::root_only();
  set_comment(tree, kRootNode, "root");
  const NodeIndex center = append_child(tree, kRootNode, 7, 7);
  set_board_text(tree, center, "62%");
  const NodeIndex reply = append_child(tree, center, 6, 8);
  set_comment(tree, reply, "reply\nsecond line");
  set_board_text(tree, append_child(tree, reply, 9, 9), "L");
  set_board_text(tree, append_child(tree, reply, 3, 12), "label");
  set_board_text(tree, append_child(tree, center, 9, 6), "W");
  const RecordTree back = read_back(write(tree));
  EXPECT_EQ(first_difference(texts_by_position(back, TextEncoding::UTF8), texts_by_position(tree, TextEncoding::UTF8)), "");
  // No two nodes of this tree share a position, so nothing merges and the counts have to agree.
  EXPECT_EQ(back.node_count(), tree.node_count());
  EXPECT_TRUE(back.unlinked_positions().empty());
}

TEST(WriteDbRoundTrip, SampleGuideKeepsEveryPositionAndTextThroughTwoSaves) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  for (const char* name : {"jiutian_guide_v5-1_uncompressed.db", "jiutian_guide_v5-1_lz4.db"}) {
    SCOPED_TRACE(name);
    auto read = read_db(test::file_bytes(samples / name), kNoLimit, TextEncoding::UTF8);
    ASSERT_TRUE(read.ok());
    const RecordTree& first = read.value();
    const RecordTree second = read_back(write(first));
    const RecordTree third = read_back(write(second));
    const auto expected = texts_by_position(first, TextEncoding::UTF8);
    EXPECT_EQ(second.node_count(), first.node_count());
    EXPECT_EQ(first_difference(texts_by_position(second, TextEncoding::UTF8), expected), "");
    EXPECT_EQ(first_difference(texts_by_position(third, TextEncoding::UTF8), expected), "");
    EXPECT_EQ(second.unlinked_positions().size(), first.unlinked_positions().size());
    // The sample's own bytes aren't compared. From the first save on, though, writing what was
    // read must give the same bytes again.
    EXPECT_EQ(write(third), write(second));
  }
}

TEST(WriteDbRoundTrip, LibraryThroughDatabaseKeepsPositionsAndComments) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const std::vector<std::uint8_t> lib_bytes = test::file_bytes(samples / "shuxingge_opening_guide_gbk.lib");
  auto lib = read_lib(lib_bytes, kNoLimit);
  ASSERT_TRUE(lib.ok());
  const RecordTree& library = lib.value();
  const RecordTree database = read_back(write(library, TextEncoding::GBK));

  // Every position of the library is in the database, with the library's comments joined.
  const auto lib_texts = texts_by_position(library, TextEncoding::GBK);
  // The library's texts are decoded from GBK and the database's from UTF-8, so each tree is read
  // in its own encoding before the two are compared.
  const auto db_texts = texts_by_position(database, TextEncoding::UTF8);
  for (const auto& [key, texts] : lib_texts) {
    const auto found = db_texts.find(key);
    ASSERT_NE(found, db_texts.end()) << key;
    // Positions with several comments are left to the key check, since the writer joins their
    // texts into one and the sets would differ.
    if (texts.comments.size() == 1) {
      // The database reader drops carriage returns.
      std::string expected = *texts.comments.begin();
      std::erase(expected, '\r');
      ASSERT_EQ(found->second.comments, std::multiset<std::string>{expected}) << key;
    }
  }
  // Together with the lookups above, equal sizes rule out positions the library didn't have.
  EXPECT_EQ(db_texts.size(), lib_texts.size());

  // And back to a library: the same positions again.
  auto again = read_lib(as_bytes(write_lib(database.nodes(), database.text_pool())), kNoLimit);
  ASSERT_TRUE(again.ok());
  std::set<PositionKey> lib_keys, again_keys;
  for (const auto& [key, texts] : lib_texts) lib_keys.insert(key);
  for (const auto& [key, texts] : texts_by_position(again.value(), TextEncoding::UTF8)) again_keys.insert(key);
  EXPECT_EQ(again_keys, lib_keys);
}

}  // namespace
}  // namespace morvane

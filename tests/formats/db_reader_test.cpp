#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/db_format.h"
#include "tests/formats/db_test_bytes.h"
#include "tests/support/db_bytes.h"
#include "samples.h"

namespace morvane {
namespace {

using namespace std::string_literals;

using testing::db_bytes;
using testing::DbRecord;
using testing::key_of;
using testing::nodes_of;
using testing::reachable_from_root;
using testing::Stones;

constexpr std::uint64_t kNoLimit = 10'000'000;

RecordTree read_ok(const std::vector<std::uint8_t>& bytes, TextEncoding encoding = TextEncoding::UTF8,
                   std::uint64_t max_nodes = kNoLimit) {
  auto tree = read_db(bytes, max_nodes, encoding);
  EXPECT_TRUE(tree.ok()) << (tree.ok() ? "" : tree.error().message);
  return tree.ok() ? std::move(tree).value() : RecordTree::root_only();
}

std::optional<std::string> board_text(const RecordTree& tree, NodeIndex node) {
  return tree.text_pool().board_text(tree.nodes()[node].texts, TextEncoding::UTF8);
}

std::optional<std::string> comment(const RecordTree& tree, NodeIndex node) {
  return tree.text_pool().comment_text(tree.nodes()[node].texts, TextEncoding::UTF8);
}

// The only node of a position; fails the test when there is not exactly one.
NodeIndex single_node(const RecordTree& tree, const Stones& black, const Stones& white) {
  const auto found = nodes_of(tree, key_of(black, white));
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? kNoNode : found.front();
}

TEST(EvalLabel, ThresholdsAndResults) {
  struct Case {
    std::uint8_t result;
    std::int16_t evaluation;
    std::optional<std::string> label;
  };
  const Case cases[] = {
      {0, 29500, "W"},       // the formula reaches 100
      {0, 29501, "L500"},    // counted moves from here on
      {0, -29501, "W500"},
      {0, -29500, "L"},      // the formula reaches 0
      {0, 32767, "L-2766"},  // past 30001 the count goes negative and keeps its sign
      {0, -32768, "W-2767"},
      {0, 0, std::nullopt},
      {0, 1000, "98%"},
      {0, -1000, "1%"},
      {0, -20, "48%"},
      {'L', 100, "L"},  // a result wins over the percentage
      {'W', -100, "W"},
      {'L', 0, "L"},
      {0xFF, 0, std::nullopt},  // any other result byte says nothing
      {'L', 29600, "L401"},     // but not over a counted result
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "result " << int(c.result) << " e " << c.evaluation);
    EXPECT_EQ(eval_label(c.result, c.evaluation), c.label);
  }
}

TEST(CommentBytes, CutsAtCharsetAndDropsCarriageReturnsAndNuls) {
  struct Case {
    std::string text;
    std::optional<std::string> comment;
  };
  const Case cases[] = {
      {"abccharset=\"UTF-8\"", "abc"},
      {"charset=\"UTF-8\"", std::nullopt},
      {std::string("a\r\nb\0", 5), "a\nb"},
      {std::string("\r\0\r", 3), std::nullopt},
      {"", std::nullopt},
      {"\xE4\xB9\x9D", "\xE4\xB9\x9D"},
      {std::string("ok charse\0t=\"UTF-8\"", 19), "ok "},  // NULs go before the cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(comment_bytes(c.text), c.comment);
  }
}

TEST(CharsetLabel, TakesTheLabelAfterTheFirstCharsetWithoutQuotes) {
  struct Case {
    std::string text;
    std::optional<std::string> label;
  };
  const Case cases[] = {
      {"charset=\"UTF-8\"", "UTF-8"},
      {"comment charset=GBK; more", "GBK"},
      {"charset='big5' charset=\"UTF-8\"", "big5"},
      {std::string("charset=\"EUC-KR\0\"", 17), "EUC-KR"},
      {"charset=\"\"", std::nullopt},
      {"charset=", std::nullopt},
      {"no declaration", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(charset_label(c.text), c.label);
  }
}

TEST(ReadDb, KeepsTheLabelOfTheFirstCharsetRecord) {
  const RecordTree declared = read_ok(db_bytes({
      {{}, {}, 0, 0, "charset=\"UTF-8\""},
      {{{7, 7}}, {}, 0, 0, "charset=\"GBK\""},
  }));
  EXPECT_EQ(declared.declared_charset(), "UTF-8");
  EXPECT_EQ(declared.text_pool().comment_text(declared.nodes()[kRootNode].texts, TextEncoding::UTF8), std::nullopt);
  EXPECT_EQ(read_ok(db_bytes({{{{7, 7}}, {}, 0, 0, "words"}})).declared_charset(), "");
}

TEST(ReadDb, FailsWhenTooShortForTheCountOrTheCountCannotFit) {
  for (std::size_t size = 0; size < 4; ++size) {
    const std::vector<std::uint8_t> bytes(size, 0);
    auto tree = read_db(bytes, kNoLimit, TextEncoding::UTF8);
    ASSERT_FALSE(tree.ok());
    EXPECT_EQ(tree.error().kind, ErrorKind::UnexpectedEof);
  }
  const RecordTree empty = read_ok({0, 0, 0, 0});
  EXPECT_EQ(empty.node_count(), 1u);
  EXPECT_EQ(empty.position_index().find(0), kRootNode);

  // Every record takes at least two bytes (an empty key): a count of records that even
  // such records cannot fit is no database; one they can fit reads what is there.
  struct Case {
    std::uint32_t count;
    std::size_t bytes_after_count;
    bool fits;
  };
  const Case cases[] = {{3, 6, true}, {4, 6, false}, {0xFFFFFFFF, 4092, false}, {2046, 4092, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<std::uint8_t> bytes;
    testing::put_u32(bytes, c.count);
    bytes.resize(bytes.size() + c.bytes_after_count, 0);
    DbRecordCount records;
    auto tree = read_db(bytes, kNoLimit, TextEncoding::UTF8, &records);
    ASSERT_EQ(tree.ok(), c.fits);
    if (!c.fits) {
      EXPECT_EQ(tree.error().kind, ErrorKind::CountBeyondSize);
      continue;
    }
    EXPECT_EQ(records.declared, c.count);
    EXPECT_EQ(records.read, std::min<std::uint32_t>(c.count, static_cast<std::uint32_t>(c.bytes_after_count / 2)));
  }
}

TEST(ReadDb, ReportsProgressToTheEndAndStopsWhenAsked) {
  // Lines long enough that reading reports on the way: every prefix of each a record.
  std::vector<DbRecord> records;
  for (int line = 0; line < 2000; ++line) {
    Stones black, white;
    for (int move = 0; move < 60; ++move) {
      const int x = (line * 7 + move * 3) % 15, y = (line + move * 5) % 15;
      (move % 2 == 0 ? black : white).push_back({x, y});
      records.push_back({black, white, 0, 0, ""});
    }
  }
  const std::vector<std::uint8_t> bytes = db_bytes(records);
  std::vector<double> heard;
  const WorkProgress listening([&](double done) { heard.push_back(done); });
  ASSERT_TRUE(read_db(bytes, kNoLimit, TextEncoding::UTF8, nullptr, listening).ok());
  ASSERT_GE(heard.size(), 3u);
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
  EXPECT_EQ(heard.back(), 1.0);

  std::atomic<bool> stop{true};
  const auto stopped = read_db(bytes, kNoLimit, TextEncoding::UTF8, nullptr, WorkProgress({}, &stop));
  ASSERT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.error().kind, ErrorKind::Stopped);
}

TEST(ReadDb, EvaluationsBecomeBoardTextsOfTheirNodes) {
  const RecordTree tree = read_ok(db_bytes({
      {{{7, 7}}, {}, 0, 1000, ""},
      {{{7, 7}}, {{8, 8}}, 'L', 100, ""},
      {{{7, 7}}, {{8, 7}}, 0, 29501, ""},
  }));
  EXPECT_EQ(board_text(tree, single_node(tree, {{7, 7}}, {})), "98%");
  EXPECT_EQ(board_text(tree, single_node(tree, {{7, 7}}, {{8, 8}})), "L");
  EXPECT_EQ(board_text(tree, single_node(tree, {{7, 7}}, {{8, 7}})), "L500");
}

TEST(ReadDb, CommentFollowsTheFirstBackspaceAndStopsAtCharset) {
  const RecordTree tree = read_ok(db_bytes({
      {{{7, 7}}, {}, 0, 0, "one-line\x08" "body\x08tail"},
      {{{7, 7}}, {{8, 8}}, 0, 0, "abccharset=x"},
      {{{7, 7}}, {{8, 7}}, 0, 0, "charset=x"},
  }));
  EXPECT_EQ(comment(tree, single_node(tree, {{7, 7}}, {})), "body\x08tail");
  EXPECT_EQ(comment(tree, single_node(tree, {{7, 7}}, {{8, 8}})), "abc");
  EXPECT_EQ(comment(tree, single_node(tree, {{7, 7}}, {{8, 7}})), std::nullopt);
}

TEST(ReadDb, RecordsWithoutStonesGiveTheirTextsToTheRoot) {
  std::vector<std::uint8_t> bytes = db_bytes({
      {{}, {}, 0, 0, "", false},                     // nothing at all: no node
      {{}, {}, 0, 0, "@BTXT@\n77X\n\x08root words"},  // the empty board
      {{{7, 7}}, {}, 0, 0, ""},
      {{{0xFF, 0xFF}}, {}, 0, 0, "@BTXT@88Y\n"},     // only a pass: the empty board too
  });
  // A metadata record with a three-byte key of zeros.
  testing::put_u16(bytes, 3);
  testing::put_bytes(bytes, std::string_view("\0\0\0", 3));
  testing::put_u16(bytes, 20);
  testing::put_bytes(bytes, std::string_view("\0\0\0\0\0charset=\"UTF-8\"", 20));
  bytes[0] = 5;
  const RecordTree tree = read_ok(bytes);

  ASSERT_EQ(tree.node_count(), 2u);
  EXPECT_EQ(comment(tree, kRootNode), "root words");
  const NodeIndex first = single_node(tree, {{7, 7}}, {});
  EXPECT_EQ(tree.nodes()[first].parent, kRootNode);
  EXPECT_EQ(tree.nodes()[kRootNode].first_child, first);
  EXPECT_EQ(board_text(tree, first), "X");
  EXPECT_EQ(tree.lookup_position(0), kRootNode);
  EXPECT_TRUE(tree.unlinked_positions().empty());
}

TEST(ReadDb, MirrorImagesShareAChainAndTheirChildrenLinkToTheFirstRead) {
  const RecordTree tree = read_ok(db_bytes({
      {{{7, 7}}, {}, 0, 0, ""},
      {{{7, 7}}, {{8, 7}}, 0, 0, "first"},
      {{{7, 7}}, {{7, 8}}, 0, 0, "mirror"},  // the same position in the main diagonal
      {{{7, 7}, {10, 9}}, {{7, 8}}, 0, 0, ""},  // a child stored in the mirror's orientation
  }));
  const auto chain = nodes_of(tree, key_of({{7, 7}}, {{8, 7}}));
  ASSERT_EQ(chain.size(), 2u);
  const NodeIndex first = chain.back();  // the oldest is last in the chain
  EXPECT_EQ(comment(tree, first), "first");
  const NodeIndex child = single_node(tree, {{7, 7}, {10, 9}}, {{7, 8}});
  EXPECT_EQ(tree.nodes()[child].parent, first);
  EXPECT_EQ(tree.nodes()[chain.front()].first_child, kNoNode);
  // The child's move is turned into the orientation of the line it hangs in. The parent
  // maps onto the child's stored stones by the quarter turn back (transform 3) before the
  // diagonal mirror, so the stored (10,9) is the point (9,4).
  EXPECT_EQ(tree.nodes()[first].mv, Move::at(8, 7));
  EXPECT_EQ(tree.nodes()[child].mv, Move::at(9, 4));
  EXPECT_EQ(tree.nodes()[child].move_number, 3);
}

TEST(ReadDb, LabelsBecomeBoardTextsOfTheChildrenAtTheirPoints) {
  const RecordTree tree = read_ok(db_bytes({
      {{{7, 7}}, {}, 0, 0, ""},
      {{{7, 7}}, {{8, 7}}, 0, 0, "@BTXT@7aQ\n99\xE7\x9B\xB4\x00\nzz5\x08" "c"s},
      {{{7, 7}, {7, 10}}, {{8, 7}}, 0, 0, ""},
      // Stored mirrored in the main diagonal: (9,9) is symmetric, so still the label's point.
      {{{7, 7}, {9, 9}}, {{7, 8}}, 0, 0, ""},
  }));
  const NodeIndex parent = single_node(tree, {{7, 7}}, {{8, 7}});
  EXPECT_EQ(comment(tree, parent), "c");
  EXPECT_EQ(board_text(tree, single_node(tree, {{7, 7}, {7, 10}}, {{8, 7}})), "Q");
  // The stray NUL before the line feed is not part of the label.
  EXPECT_EQ(board_text(tree, single_node(tree, {{7, 7}, {9, 9}}, {{8, 7}})), "\xE7\x9B\xB4");
}

TEST(ReadDb, LabelPointsFollowTheOrientationOfTheirNode) {
  // The labelled node is stored turned against the line it hangs in, so its label points
  // are turned with it; one child is stored in the line's orientation, one in the node's.
  const RecordTree tree = read_ok(db_bytes({
      {{{7, 7}}, {}, 0, 0, ""},
      {{{7, 7}}, {{8, 7}}, 0, 0, ""},
      {{{7, 7}, {4, 3}}, {{7, 8}}, 0, 0, "@BTXT@23A\n22B\n"},
      {{{7, 7}, {3, 10}}, {{8, 7}, {3, 12}}, 0, 0, ""},
      {{{7, 7}, {4, 3}}, {{7, 8}, {2, 2}}, 0, 0, ""},
  }));
  const NodeIndex labelled = single_node(tree, {{7, 7}, {4, 3}}, {{7, 8}});
  const NodeIndex a = single_node(tree, {{7, 7}, {3, 10}}, {{8, 7}, {3, 12}});
  const NodeIndex b = single_node(tree, {{7, 7}, {4, 3}}, {{7, 8}, {2, 2}});
  EXPECT_EQ(tree.nodes()[a].parent, labelled);
  EXPECT_EQ(tree.nodes()[b].parent, labelled);
  EXPECT_EQ(tree.nodes()[labelled].mv, Move::at(3, 10));
  EXPECT_EQ(tree.nodes()[a].mv, Move::at(3, 12));
  EXPECT_EQ(board_text(tree, a), "A");
  EXPECT_EQ(board_text(tree, b), "B");
}

TEST(ReadDb, LabelBlockEdgeCases) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> label;
    std::optional<std::string> comment;
  };
  const Case cases[] = {
      {"no line feed after the marker", "@BTXT@88T", "T", std::nullopt},
      {"lower-case digits", "@BTXT@\n88t\n\x08" "after", "t", "after"},
      {"non-hex pair skipped", "@BTXT@\nzz88u\n", "u", std::nullopt},
      {"empty label text", "@BTXT@\n88\n", "", std::nullopt},
      {"carriage returns removed", "@BTXT@\n88a\r\n", "a", std::nullopt},
      {"digit F names no point", "@BTXT@\nF8a\n", std::nullopt, std::nullopt},
      {"marker alone", "@BTXT@", std::nullopt, std::nullopt},
      {"marker not at the start", "x@BTXT@88a\n", std::nullopt, "x@BTXT@88a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordTree tree = read_ok(db_bytes({
        {{{7, 7}}, {}, 0, 0, c.text},
        {{{7, 7}}, {{8, 8}}, 0, 0, ""},
    }));
    EXPECT_EQ(board_text(tree, single_node(tree, {{7, 7}}, {{8, 8}})), c.label);
    EXPECT_EQ(comment(tree, single_node(tree, {{7, 7}}, {})), c.comment);
  }
}

TEST(ReadDb, TruncatedOrOverclaimedDataKeepsTheRecordsBeforeIt) {
  const std::vector<std::uint8_t> whole = db_bytes({
      {{{7, 7}}, {}, 0, 0, "a"},
      {{{7, 7}}, {{8, 8}}, 0, 0, "b"},
  });
  const std::size_t first_record_end = 4 + 2 + 5 + 2 + 6;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t nodes;
  };
  std::vector<Case> cases = {
      {"count larger than the records", db_bytes({{{{7, 7}}, {}, 0, 0, "a"}}, 3), 2},
      {"cut inside the second key", {whole.begin(), whole.begin() + first_record_end + 5}, 2},
      {"cut inside the second value", {whole.begin(), whole.end() - 1}, 2},
      {"cut inside the second key length", {whole.begin(), whole.begin() + first_record_end + 1}, 2},
      {"whole", whole, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordTree tree = read_ok(c.bytes);
    EXPECT_EQ(tree.node_count(), c.nodes);
  }
}

TEST(ReadDb, OddKeyLengthsAreSkippedAsTheFormatSays) {
  std::vector<std::uint8_t> bytes;
  testing::put_u32(bytes, 4);
  testing::put_u16(bytes, 0);  // an empty key: the record is these two bytes
  testing::put_u16(bytes, 1);  // a one-byte key: its value is skipped
  bytes.push_back(0x42);
  testing::put_u16(bytes, 2);
  bytes.push_back('x');
  bytes.push_back('y');
  testing::put_record(bytes, {{{7, 7}}, {}, 0, 0, "kept"});
  // Even key length: the last byte is no stone.
  testing::put_u16(bytes, 6);
  testing::put_bytes(bytes, std::string_view("\x02\x0F\x0F\x07\x07\x09", 6));
  testing::put_u16(bytes, 0);
  const RecordTree tree = read_ok(bytes);
  ASSERT_EQ(tree.node_count(), 3u);
  EXPECT_EQ(comment(tree, 1), "kept");
  EXPECT_EQ(nodes_of(tree, key_of({{7, 7}}, {})).size(), 2u);
}

TEST(ReadDb, OneByteKeyWhoseValueRunsPastTheEndContinuesAfterTheLength) {
  std::vector<std::uint8_t> bytes;
  testing::put_u32(bytes, 2);
  testing::put_u16(bytes, 1);
  bytes.push_back(0x42);
  const std::size_t after_length = bytes.size() + 2;
  testing::put_u16(bytes, 0);  // patched below to run past the end
  testing::put_record(bytes, {{{7, 7}}, {}, 0, 0, "after"});
  bytes[after_length - 2] = 0xFF;
  bytes[after_length - 1] = 0xFF;
  const RecordTree tree = read_ok(bytes);
  ASSERT_EQ(tree.node_count(), 2u);
  EXPECT_EQ(comment(tree, 1), "after");
}

TEST(ReadDb, StopsAtTheNodeLimit) {
  const std::vector<std::uint8_t> bytes = db_bytes({
      {{{7, 7}}, {}, 0, 0, ""},
      {{{7, 7}}, {{8, 8}}, 0, 0, ""},
      {{{7, 7}, {9, 9}}, {{8, 8}}, 0, 0, ""},
  });
  EXPECT_EQ(read_ok(bytes, TextEncoding::UTF8, 2).node_count(), 2u);
  EXPECT_EQ(read_ok(bytes, TextEncoding::UTF8, 1).node_count(), 1u);
  EXPECT_EQ(read_ok(bytes, TextEncoding::UTF8, 0).node_count(), 1u);
}

TEST(ReadDb, PositionsWithoutPredecessorKeepTheirStonesBesideTheTree) {
  const RecordTree tree = read_ok(db_bytes({
      {{{7, 7}}, {}, 0, 0, ""},
      {{{7, 7}, {9, 9}}, {{8, 8}}, 0, 0, "orphan"},  // (7,7) (8,8) is missing
      {{{7, 7}, {9, 9}}, {{8, 8}, {6, 6}}, 0, 0, "orphan's child"},
  }));
  const NodeIndex orphan = single_node(tree, {{7, 7}, {9, 9}}, {{8, 8}});
  const NodeIndex child = single_node(tree, {{7, 7}, {9, 9}}, {{8, 8}, {6, 6}});
  EXPECT_EQ(tree.nodes()[orphan].parent, kNoNode);
  EXPECT_EQ(tree.nodes()[child].parent, orphan);
  EXPECT_FALSE(reachable_from_root(tree, child));
  ASSERT_EQ(tree.unlinked_positions().size(), 2u);
  const UnlinkedPosition& kept = tree.unlinked_positions()[0];
  EXPECT_EQ(kept.node, orphan);
  using Pairs = std::vector<std::pair<std::uint8_t, std::uint8_t>>;
  EXPECT_EQ(kept.black, (Pairs{{7, 7}, {9, 9}}));
  EXPECT_EQ(kept.white, (Pairs{{8, 8}}));
  EXPECT_EQ(tree.unlinked_positions()[1].node, child);
}

TEST(ReadDb, ALineNeverGivesAStoneTheWrongColour) {
  // Black passed: a lone white stone. Linked under the empty board it would be shown as
  // the first move, a black stone, so it stays beside the tree with its stones.
  const RecordTree tree = read_ok(db_bytes({
      {{{0xFF, 0xFF}}, {{7, 7}}, 0, 0, "white alone"},
      {{{8, 8}}, {}, 0, 0, ""},
      {{{8, 8}}, {{7, 7}}, 0, 0, ""},
  }));
  const NodeIndex white_alone = single_node(tree, {}, {{7, 7}});
  EXPECT_EQ(tree.nodes()[white_alone].parent, kNoNode);
  EXPECT_FALSE(tree.nodes()[white_alone].mv.has_move());
  ASSERT_EQ(tree.unlinked_positions().size(), 1u);
  EXPECT_EQ(tree.unlinked_positions()[0].node, white_alone);
  EXPECT_EQ(tree.unlinked_positions()[0].white, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{7, 7}}));
  // The root's other child is still there, and its own child under it.
  const NodeIndex black = single_node(tree, {{8, 8}}, {});
  EXPECT_EQ(tree.nodes()[kRootNode].first_child, black);
  EXPECT_EQ(tree.nodes()[black].next_sibling, kNoNode);
  EXPECT_EQ(tree.nodes()[single_node(tree, {{8, 8}}, {{7, 7}})].parent, black);
}

TEST(ReadDb, StonesOffTheBoardAreNeitherHashedNorMoves) {
  const RecordTree tree = read_ok(db_bytes({
      {{{7, 7}}, {}, 0, 0, ""},
      {{{7, 7}}, {{20, 3}}, 0, 0, "odd"},  // the same key as (7,7) alone
      {{{20, 3}}, {}, 0, 0, "lonely"},     // a single stone that is no move
  }));
  const auto chain = nodes_of(tree, key_of({{7, 7}}, {}));
  ASSERT_EQ(chain.size(), 2u);
  // Its only stone of the moving side is off the board, so it finds no parent.
  EXPECT_EQ(tree.nodes()[chain.front()].parent, kNoNode);
  for (NodeIndex n = 1; n < tree.node_count(); ++n) {
    if (tree.nodes()[n].mv.has_move()) {
      EXPECT_TRUE(tree.nodes()[n].mv.on_board()) << n;
    }
  }
  EXPECT_EQ(tree.unlinked_positions().size(), 2u);
}

TEST(ReadDb, TextEncodingOnlyChoosesHowGeneratedLabelsAreStored) {
  for (TextEncoding encoding : {TextEncoding::ShiftJIS, TextEncoding::GBK, TextEncoding::Big5}) {
    const RecordTree tree = read_ok(db_bytes({{{{7, 7}}, {}, 0, 1000, ""}}), encoding);
    EXPECT_EQ(tree.text_pool().raw_bytes(board_text_half(tree.nodes()[1].texts)), "98%");
  }
}

// The key of the moves from the root to a node.
PositionKey key_of_line_to(const RecordTree& tree, NodeIndex node) {
  std::vector<Point> line;
  for (NodeIndex n = node; n != kRootNode; n = tree.nodes()[n].parent) {
    line.insert(line.begin(), Point::at(tree.nodes()[n].mv.x(), tree.nodes()[n].mv.y()));
  }
  return canonical_key(line);
}

TEST(ReadDbSample, UncompressedGuideOpensUnderTheRoot) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const std::vector<std::uint8_t> bytes = test::file_bytes(samples / "jiutian_guide_v5-1_uncompressed.db");
  ASSERT_EQ(bytes.size(), 189055u);
  const RecordTree tree = read_ok(bytes);
  // 5,824 records: the metadata record and the empty board make no node.
  EXPECT_EQ(tree.node_count(), 5823u);
  // The file lacks the previous positions of two records (six and ten stones); they and
  // their seven descendants are the only nodes the root does not reach.
  ASSERT_EQ(tree.unlinked_positions().size(), 9u);
  std::vector<NodeIndex> unreached;
  for (NodeIndex n = 1; n < tree.node_count(); ++n) {
    if (!reachable_from_root(tree, n)) {
      unreached.push_back(n);
      continue;
    }
    ASSERT_TRUE(tree.nodes()[n].mv.on_board()) << n;
    ASSERT_EQ(tree.nodes()[n].move_number, tree.nodes()[tree.nodes()[n].parent].move_number + 1) << n;
    // Every line from the root, with its moves as oriented, reaches the node's position.
    ASSERT_EQ(key_of_line_to(tree, n), tree.nodes()[n].key) << n;
  }
  ASSERT_EQ(unreached.size(), 9u);
  for (std::size_t i = 0; i < unreached.size(); ++i) EXPECT_EQ(tree.unlinked_positions()[i].node, unreached[i]);
  EXPECT_EQ(tree.nodes()[single_node(tree, {{5, 5}, {7, 7}, {8, 8}}, {{6, 6}, {7, 8}, {8, 9}})].parent, kNoNode);
  // The root comment came from the record of the empty board.
  const auto root_comment = comment(tree, kRootNode);
  ASSERT_TRUE(root_comment.has_value());
  EXPECT_EQ(root_comment->rfind("\xE6\xA0\x87\xE8\xAE\xB0\xE8\xAF\xB4\xE6\x98\x8E", 0), 0u);  // 标记说明
  // Its label 77 names the opening stone.
  const NodeIndex center = single_node(tree, {{7, 7}}, {});
  EXPECT_EQ(board_text(tree, center), "\xE4\xB9\x9D\xE5\xA4\xA9");  // 九天
  // Labels of the one-stone record, stray NULs gone.
  EXPECT_EQ(board_text(tree, single_node(tree, {{7, 7}}, {{7, 6}})), "\xE7\x9B\xB4");  // 直
  EXPECT_EQ(board_text(tree, single_node(tree, {{7, 7}}, {{6, 6}})), "\xE6\x96\x9C");  // 斜
  for (NodeIndex n = 0; n < tree.node_count(); ++n) {
    for (const auto& text : {board_text(tree, n), comment(tree, n)}) {
      if (text) {
        ASSERT_EQ(text->find('\0'), std::string::npos) << n;
      }
    }
  }
}

}  // namespace
}  // namespace morvane

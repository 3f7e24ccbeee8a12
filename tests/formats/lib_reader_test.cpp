#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/position_keys.h"
#include "formats/lib_format.h"
#include "formats/lib_test_bytes.h"
#include "samples.h"
#include "tests/support/make_more.h"
#include "tests/support/record_outline.h"
#include "tests/support/synthetic_library.h"

namespace morvane {
namespace {

using test::LibBytes;

constexpr std::uint64_t kNoLimit = 80'000'000;
constexpr std::uint8_t kLeaf = kLibFlagNoChild;
constexpr std::uint8_t kSibling = kLibFlagSibling;
constexpr std::uint8_t kComment = kLibFlagComment;
constexpr std::uint8_t kBoard = kLibFlagBoardText;

constexpr std::uint8_t at(int x, int y) { return static_cast<std::uint8_t>((x + 1) | (y << 4)); }

RecordTree read_ok(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes = kNoLimit) {
  auto tree = read_lib(bytes, max_nodes);
  EXPECT_TRUE(tree.ok()) << (tree.ok() ? "" : tree.error().message);
  return tree.ok() ? std::move(tree).value() : RecordTree::root_only();
}

std::string comment_of(const RecordTree& tree, NodeIndex n) {
  return std::string(tree.text_pool().raw_bytes(comment_half(tree.nodes()[n].texts)));
}
std::string board_text_of(const RecordTree& tree, NodeIndex n) {
  return std::string(tree.text_pool().raw_bytes(board_text_half(tree.nodes()[n].texts)));
}

PositionKey key_of(std::initializer_list<std::tuple<int, int, Color>> stones) {
  SymmetricKeys keys{};
  for (const auto& [x, y, c] : stones) add_stone(keys, x, y, c);
  return canonical(keys);
}

TEST(LibReader, LoadsThatFailLeaveNoTree) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint64_t max_nodes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"shorter than the header", std::vector<std::uint8_t>(19, 0xFF), kNoLimit, "EOF"},
      {"header only", LibBytes().bytes(), kNoLimit, "EOF"},
      {"half a record", LibBytes().raw({0x78}).bytes(), kNoLimit, "EOF"},
      {"extension bytes missing", LibBytes().raw({0x78, 0x41, 0x00}).bytes(), kNoLimit, "EOF"},
      {"comment without its NUL", LibBytes().raw({0x78, 0x48, 'a', 'b'}).bytes(), kNoLimit, "EOF"},
      {"board text without its NUL", LibBytes().raw({0x78, 0x41, 0, 0, 'a'}).bytes(), kNoLimit, "EOF"},
      {"limit of one node", LibBytes().record(0x78, kLeaf).bytes(), 1, "NODE_LIMIT_REACHED"},
      {"limit of no node", LibBytes().record(0x78, kLeaf).bytes(), 0, "NODE_LIMIT_REACHED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tree = read_lib(c.bytes, c.max_nodes);
    ASSERT_FALSE(tree.ok());
    EXPECT_EQ(tree.error().message, c.message);
  }
}

TEST(LibReader, LeadingRecordWithoutMoveBecomesTheRoot) {
  // Root record with texts, then h8 with a sibling i9 that has a child.
  const auto bytes = LibBytes()
                         .record(0x00, kComment | kBoard | kSibling, "root", "rb")
                         .record(at(7, 7), kLeaf | kSibling)
                         .record(at(8, 8), 0)
                         .record(at(9, 9), kLeaf);
  const RecordTree tree = read_ok(bytes.span());
  ASSERT_EQ(tree.node_count(), 4u);
  EXPECT_EQ(comment_of(tree, kRootNode), "root");
  EXPECT_EQ(board_text_of(tree, kRootNode), "rb");
  EXPECT_EQ(tree.nodes()[kRootNode].first_child, 1u);
  EXPECT_EQ(tree.nodes()[kRootNode].next_sibling, kNoNode);  // the record's sibling bit is ignored
  EXPECT_EQ(tree.nodes()[1].next_sibling, 2u);
  EXPECT_EQ(tree.nodes()[2].first_child, 3u);
  EXPECT_EQ(tree.nodes()[3].parent, 2u);
  EXPECT_EQ(tree.nodes()[2].parent, kRootNode);

  // A root record that says "no child" ends the tree whatever follows.
  const RecordTree alone = read_ok(LibBytes().record(0x00, kLeaf | kComment, "c").record(at(7, 7), kLeaf).span());
  EXPECT_EQ(alone.node_count(), 1u);
  EXPECT_EQ(comment_of(alone, kRootNode), "c");
  EXPECT_EQ(alone.nodes()[kRootNode].first_child, kNoNode);

  // A first record with a move is the root's first child and the root has no texts.
  const RecordTree moved = read_ok(LibBytes().record(at(7, 7), kLeaf | kComment, "h8").span());
  ASSERT_EQ(moved.node_count(), 2u);
  EXPECT_EQ(moved.nodes()[kRootNode].texts, kNoTexts);
  EXPECT_EQ(moved.nodes()[kRootNode].first_child, 1u);
  EXPECT_EQ(moved.nodes()[1].mv, Move::at(7, 7));
  EXPECT_EQ(comment_of(moved, 1), "h8");

  // A root record whose child cannot be read leaves the root alone, and the load succeeds.
  const RecordTree broken_child = read_ok(LibBytes().record(0x00, 0).raw({0x78}).span());
  EXPECT_EQ(broken_child.node_count(), 1u);
}

// Libraries are written with the RenLib header, but what the first 20 bytes hold never
// changes what is read.
TEST(LibReader, AnyHeaderReadsTheSame) {
  const std::vector<std::uint8_t> zero_header =
      LibBytes().record(0x00, kComment, "root").record(at(7, 7), kBoard, {}, "a").record(at(8, 8), kLeaf).bytes();
  const RecordTree expected = read_ok(zero_header);
  ASSERT_EQ(expected.node_count(), 3u);
  const std::string renlib_3_0 = std::string("\xFFRenLib\xFF\x03", 9) + '\0' + std::string(10, '\xFF');
  const std::string renlib_3_4 = std::string("\xFFRenLib\xFF\x03\x04", 10) + std::string(10, '\xFF');
  for (const std::string& header : {renlib_3_0, renlib_3_4, std::string("not a library, sorry")}) {
    SCOPED_TRACE(header);
    std::vector<std::uint8_t> bytes = zero_header;
    std::copy(header.begin(), header.end(), bytes.begin());
    const RecordTree tree = read_ok(bytes);
    EXPECT_EQ(record_outline(tree.nodes(), tree.text_pool()), record_outline(expected.nodes(), expected.text_pool()));
  }
}

// What the reader tells its callers of a file it still reads: whether it starts like a
// RenLib library, which version the header names, and whether the data ended before the
// records did.
TEST(LibReader, NotesTheHeaderItsVersionAndAnEarlyEnd) {
  const std::string renlib_3_4 = std::string("\xFFRenLib\xFF\x03\x04", 10) + std::string(10, '\xFF');
  const std::string zeros(20, '\0');
  struct Case {
    const char* name;
    LibBytes bytes;
    std::uint64_t max_nodes;
    bool renlib_header;
    LibVersion version;
    bool ends_early;
  };
  const std::vector<Case> cases = {
      {"a whole library", LibBytes().record(at(7, 7), 0).record(at(8, 8), kLeaf), kNoLimit, true, {3, 0}, false},
      {"version 3.4", LibBytes(renlib_3_4).record(at(7, 7), kLeaf), kNoLimit, true, {3, 4}, false},
      {"twenty zero bytes", LibBytes(zeros).record(at(7, 7), kLeaf), kNoLimit, false, {3, 0}, false},
      {"any other header", LibBytes("not a library, sorry").record(at(7, 7), kLeaf), kNoLimit, false, {3, 0}, false},
      {"a record cut short", LibBytes().record(at(7, 7), 0).raw({0x89}), kNoLimit, true, {3, 0}, true},
      {"a child promised at the end", LibBytes().record(at(7, 7), 0).record(at(8, 8), 0), kNoLimit, true, {3, 0}, true},
      {"a sibling promised at the end", LibBytes().record(at(7, 7), kLeaf | kSibling), kNoLimit, true, {3, 0}, true},
      {"a text without its NUL", LibBytes().record(at(7, 7), 0).raw({0x89, 0x48, 'a'}), kNoLimit, true, {3, 0}, true},
      {"a stray byte after the last record", LibBytes().record(at(7, 7), kLeaf).raw({0x0A}), kNoLimit, true, {3, 0},
       false},
      {"the node limit", LibBytes().record(at(7, 7), 0).record(at(8, 8), kLeaf), 2, true, {3, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibReadNotes notes;
    notes.ends_early = !c.ends_early;  // every field is set, whatever it held
    const auto tree = read_lib(c.bytes.span(), c.max_nodes, &notes);
    ASSERT_TRUE(tree.ok());
    EXPECT_EQ(notes.renlib_header, c.renlib_header);
    EXPECT_EQ(notes.renlib_header, has_renlib_signature(c.bytes.span()));
    EXPECT_EQ(notes.version, c.version);
    EXPECT_EQ(notes.ends_early, c.ends_early);
  }
}

// RenLib's marks (0x10 a marked move, 0x04 a start mark) and the two flags nothing here
// reads (0x20, 0x02) stay on the node; the bits that shape the tree do not.
TEST(LibReader, KeepsTheRecordsMarksOnTheirNodes) {
  const auto bytes = LibBytes()
                         .record(0x00, 0x04 | kComment, "start")
                         .record(at(7, 7), 0x10 | kSibling)
                         .record(at(8, 8), 0x10 | 0x04 | kLeaf | kBoard, {}, "a")
                         .record(at(9, 9), 0x20 | 0x02 | kLeaf);
  const RecordTree tree = read_ok(bytes.span());
  ASSERT_EQ(tree.node_count(), 4u);
  EXPECT_EQ(tree.nodes()[kRootNode].flags, kNodeStartMark);
  EXPECT_EQ(tree.nodes()[1].flags, kNodeMarked);
  EXPECT_EQ(tree.nodes()[2].flags, kNodeMarked | kNodeStartMark);
  EXPECT_EQ(tree.nodes()[3].flags, 0x22);
  EXPECT_EQ(board_text_of(tree, 2), "a");
  EXPECT_EQ(tree.nodes()[1].next_sibling, 3u);
}

// RenLib writes 00 01 before a board text, and files written here before said 00 00:
// either way the board text follows.
TEST(LibReader, ABoardTextFollowsEitherExtension) {
  for (const auto& [first, second] : {std::pair{0x00, 0x01}, std::pair{0x00, 0x00}}) {
    SCOPED_TRACE(second);
    const auto bytes = LibBytes()
                           .extension(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second))
                           .record(at(7, 7), kComment | kBoard, "c", "a1")
                           .record(at(8, 8), kLeaf | kBoard, {}, "b");
    const RecordTree tree = read_ok(bytes.span());
    ASSERT_EQ(tree.node_count(), 3u);
    EXPECT_EQ(comment_of(tree, 1), "c");
    EXPECT_EQ(board_text_of(tree, 1), "a1");
    EXPECT_EQ(board_text_of(tree, 2), "b");
  }
}

TEST(LibReader, KeysAndMoveNumbersFollowTheWalk) {
  // h8, a pass written as 0x30 (low nibble 0), then i9 and j10. The pass counts as a
  // move, so i9 is the third move and Black's, and j10 is White's.
  const auto bytes = LibBytes()
                         .record(0x00, 0)
                         .record(at(7, 7), 0)
                         .record(0x30, 0)
                         .record(at(8, 8), 0)
                         .record(at(9, 9), kLeaf);
  const RecordTree tree = read_ok(bytes.span());
  ASSERT_EQ(tree.node_count(), 5u);
  EXPECT_EQ(tree.nodes()[2].mv.bits, 0x03FF);
  EXPECT_FALSE(tree.nodes()[2].mv.has_move());
  const std::vector<std::uint8_t> numbers = {0, 1, 2, 3, 4};
  for (NodeIndex n = 0; n < 5; ++n) EXPECT_EQ(tree.nodes()[n].move_number, numbers[n]) << n;
  const PositionKey after_h8 = key_of({{7, 7, Color::Black}});
  EXPECT_EQ(tree.nodes()[1].key, after_h8);
  EXPECT_EQ(tree.nodes()[2].key, after_h8);  // a pass leaves the stones as they are
  EXPECT_EQ(tree.nodes()[3].key, key_of({{7, 7, Color::Black}, {8, 8, Color::Black}}));
  EXPECT_EQ(tree.nodes()[4].key, key_of({{7, 7, Color::Black}, {8, 8, Color::Black}, {9, 9, Color::White}}));
  // The pass and h8 share a position, newest first.
  EXPECT_EQ(tree.position_index().find(after_h8), 2u);
  EXPECT_EQ(tree.nodes()[2].same_position_next, 1u);
}

TEST(LibReader, MovesThatCannotBePlacedKeepTheirNodeButNoKeyOrNumber) {
  struct Case {
    const char* name;
    std::uint8_t blocked;  // position byte of the move that is not placed
    Move mv;
  };
  const std::vector<Case> cases = {
      {"row 15", 0xF5, Move{0x0F04}},
      {"occupied point", at(7, 7), Move::at(7, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // h8, then the blocked move, then i9 which must be White's second move.
    const auto bytes = LibBytes().record(at(7, 7), 0).record(c.blocked, 0).record(at(8, 8), kLeaf);
    const RecordTree tree = read_ok(bytes.span());
    ASSERT_EQ(tree.node_count(), 4u);
    EXPECT_EQ(tree.nodes()[2].mv, c.mv);
    EXPECT_EQ(tree.nodes()[2].key, 0u);
    EXPECT_EQ(tree.nodes()[2].move_number, 0);
    EXPECT_EQ(tree.nodes()[2].same_position_next, kNoNode);
    EXPECT_EQ(tree.nodes()[3].move_number, 2);
    EXPECT_EQ(tree.nodes()[3].key, key_of({{7, 7, Color::Black}, {8, 8, Color::White}}));
    EXPECT_NE(tree.position_index().find(0), 2u);
  }
}

TEST(LibReader, LeavingASubtreeTakesItsStonesOffAgain) {
  // h8 { i9 { j10 } , j10 }: the second j10 is White's second move, so its key must be
  // that of h8 and a white j10 only, and the occupied j10 of the first line must be gone.
  const auto bytes = LibBytes()
                         .record(at(7, 7), 0)
                         .record(at(8, 8), kSibling)
                         .record(at(9, 9), kLeaf)
                         .record(at(9, 9), kLeaf);
  const RecordTree tree = read_ok(bytes.span());
  ASSERT_EQ(tree.node_count(), 5u);
  EXPECT_EQ(tree.nodes()[2].next_sibling, 4u);
  EXPECT_EQ(tree.nodes()[4].parent, 1u);
  EXPECT_EQ(tree.nodes()[4].move_number, 2);
  EXPECT_EQ(tree.nodes()[4].key, key_of({{7, 7, Color::Black}, {9, 9, Color::White}}));
}

TEST(LibReader, TextFieldsArePaddedToEvenLengths) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;  // one text record, then a record i9 that must line up
    const char* comment;
    const char* board_text;
  };
  const std::vector<Case> cases = {
      {"even comment takes a pad byte", LibBytes().raw({0x78, 0x08, 'a', 'b', 0, 0xEE}).bytes(), "ab", ""},
      {"odd comment needs none", LibBytes().raw({0x78, 0x08, 'a', 'b', 'c', 0}).bytes(), "abc", ""},
      {"empty comment is no comment", LibBytes().raw({0x78, 0x08, 0, 0xEE}).bytes(), "", ""},
      {"board text after the comment",
       LibBytes().raw({0x78, 0x09, 0xAA, 0xBB, 'c', 0, 'd', 'e', 'f', 0}).bytes(), "c", "def"},
      {"empty board text is no board text", LibBytes().raw({0x78, 0x09, 0, 0, 'c', 0, 0, 0}).bytes(), "c", ""},
      {"board text without comment", LibBytes().raw({0x78, 0x01, 0, 0, 'a', '1', 0, 0}).bytes(), "", "a1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibBytes bytes;
    bytes.raw(std::string_view(reinterpret_cast<const char*>(c.bytes.data()) + 20, c.bytes.size() - 20));
    bytes.record(at(8, 8), kLeaf);
    const RecordTree tree = read_ok(bytes.span());
    ASSERT_EQ(tree.node_count(), 3u);
    EXPECT_EQ(tree.nodes()[2].mv, Move::at(8, 8));
    EXPECT_EQ(comment_of(tree, 1), c.comment);
    EXPECT_EQ(board_text_of(tree, 1), c.board_text);
    if (std::string(c.comment).empty()) {
      EXPECT_EQ(comment_half(tree.nodes()[1].texts), kNoText16);
    }
    if (std::string(c.board_text).empty()) {
      EXPECT_EQ(board_text_half(tree.nodes()[1].texts), kNoText16);
    }
  }
}

TEST(LibReader, ReadingEndsQuietlyWhereTheDataStops) {
  struct Case {
    const char* name;
    LibBytes bytes;
    std::uint64_t max_nodes;
    std::size_t nodes;
  };
  const std::vector<Case> cases = {
      // Root record, then h8 { i9, j10 } and k11: the limit keeps the first two in preorder.
      {"node limit", LibBytes().record(0x00, 0).record(at(7, 7), kSibling).record(at(8, 8), kSibling | kLeaf)
                         .record(at(9, 9), kLeaf).record(at(10, 10), kLeaf), 3, 3},
      {"a record cut short", LibBytes().record(at(7, 7), 0).record(at(8, 8), 0).raw({0x9A}), kNoLimit, 3},
      {"a stray byte after the last record", LibBytes().record(at(7, 7), kLeaf).raw({0x0A}), kNoLimit, 2},
      // The text runs to the end; its bytes must not come back as records for the pending
      // sibling of h8.
      {"a text without its NUL", LibBytes().record(at(7, 7), kSibling).raw({0x89, 0x48, 0x9A, 0x40, 0xAB, 0x40}),
       kNoLimit, 2},
      {"records after the last sibling are never reached",
       LibBytes().record(at(7, 7), kLeaf).record(at(8, 8), kLeaf), kNoLimit, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordTree tree = read_ok(c.bytes.span(), c.max_nodes);
    EXPECT_EQ(tree.node_count(), c.nodes);
  }
}

TEST(LibReader, ChainsListEveryNodeOfAPositionNewestFirst) {
  // 40 passes under the root, then h8, then a pass followed by h8: every pass has the
  // empty board's key, like the root. Many more nodes than the reader keeps in flight
  // before indexing them, so the order must survive that delay.
  LibBytes bytes;
  bytes.record(0x00, 0);
  for (int i = 0; i < 40; ++i) bytes.record(0x10, kLeaf | kSibling);
  bytes.record(at(7, 7), kLeaf | kSibling).record(0x10, 0).record(at(7, 7), kLeaf);
  const RecordTree tree = read_ok(bytes.span());
  ASSERT_EQ(tree.node_count(), 44u);
  std::vector<NodeIndex> chain;
  for (NodeIndex n = tree.position_index().find(0); n != kNoNode; n = tree.nodes()[n].same_position_next) {
    chain.push_back(n);
  }
  std::vector<NodeIndex> expected;
  expected.push_back(42);  // the pass before the second h8
  for (NodeIndex n = 40; n >= 1; --n) expected.push_back(n);
  expected.push_back(kRootNode);
  EXPECT_EQ(chain, expected);
  EXPECT_EQ(tree.position_index().find(key_of({{7, 7, Color::Black}})), 41u);
  // The pass before the second h8 counts as a move, so that h8 is White's.
  EXPECT_EQ(tree.nodes()[43].key, key_of({{7, 7, Color::White}}));
  EXPECT_EQ(tree.nodes()[43].move_number, 2);
}

TEST(LibReader, LargeLibrariesChainTheirNodesAsSmallOnesDo) {
  // Large enough for the index to be built in bulk after reading, on two threads.
  const std::string bytes = synthetic_library_bytes(400'000);
  RecordTree tree = read_ok(test::as_bytes(bytes));
  ASSERT_EQ(tree.node_count(), 400'001u);
  // The quick pass over the framing counted every record, no more, no less: one per node
  // and the leading record that stands for the root.
  make_more(tree, [](RecordTreeBuilder& arena) { EXPECT_EQ(arena.nodes().capacity(), arena.tree().node_count() + 1); });
  // Node by node in file order, each node's link is the node its key replaced. Lines here
  // have fewer than 256 moves, so only nodes that placed no stone have move number 0.
  PositionIndex expected;
  expected.set(0, kRootNode);
  std::size_t differing_links = 0;
  for (NodeIndex n = 1; n < tree.node_count(); ++n) {
    if (tree.nodes()[n].move_number == 0) continue;
    differing_links += tree.nodes()[n].same_position_next != expected.exchange(tree.nodes()[n].key, n) ? 1 : 0;
  }
  EXPECT_EQ(differing_links, 0u);
  EXPECT_EQ(tree.position_index().size(), expected.size());
  std::size_t differing_heads = 0;
  for (const RecordNode& node : tree.nodes()) {
    differing_heads += tree.position_index().find(node.key) != expected.find(node.key) ? 1 : 0;
  }
  EXPECT_EQ(differing_heads, 0u);
}

TEST(LibReader, VeryLongLinesDoNotExhaustTheStack) {
  // 200,000 moves deep: every move a pass, so no point is ever occupied.
  LibBytes bytes;
  bytes.record(0x00, 0);
  constexpr int kDepth = 200'000;
  for (int i = 0; i < kDepth; ++i) bytes.record(0x10, i + 1 == kDepth ? kLeaf : 0);
  const RecordTree tree = read_ok(bytes.span());
  ASSERT_EQ(tree.node_count(), static_cast<std::size_t>(kDepth) + 1);
  EXPECT_EQ(tree.nodes().back().parent, static_cast<NodeIndex>(kDepth - 1));
  EXPECT_EQ(tree.nodes().back().move_number, static_cast<std::uint8_t>(kDepth));  // kept in 8 bits
}

TEST(LibReader, RealLibrariesLoadWithEveryRecord) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  struct Case {
    const char* file;
    std::size_t records;
    bool root_record;
    std::size_t comments;
    std::size_t board_texts;
  };
  const std::vector<Case> cases = {
      {"shuxingge_opening_guide_gbk.lib", 2829, true, 1721, 2754},
      {"Allrenjuopenings.lib", 39884, false, 953, 0},
      {"D4.lib", 3058, false, 145, 0},
      {"VCF.lib", 741, false, 32, 0},
      {"edge/lib_3_is_pass.lib", 5, true, 1, 0},
      {"edge/lib_4_in_corner.lib", 18, true, 0, 0},
      {"edge/lib_comment.lib", 2, false, 2, 0},
      {"edge/lib_documented.lib", 13, false, 2, 0},
      {"edge/example_for_science_with_variant_maybe.lib", 15, true, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = test::file_bytes(samples / c.file);
    ASSERT_FALSE(bytes.empty());
    RecordTree tree = read_ok(bytes);
    EXPECT_EQ(tree.node_count(), c.records + (c.root_record ? 0 : 1));
    EXPECT_EQ(tree.below(kRootNode) + 1, tree.node_count());  // every record is reachable
    std::size_t comments = 0;
    std::size_t board_texts = 0;
    for (const RecordNode& n : tree.nodes()) {
      comments += comment_half(n.texts) != kNoText16;
      board_texts += board_text_half(n.texts) != kNoText16;
    }
    EXPECT_EQ(comments, c.comments);
    EXPECT_EQ(board_texts, c.board_texts);
  }
}

TEST(LibReader, RealLibraryTextsAndMoves) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const RecordTree pass = read_ok(test::file_bytes(samples / "edge/lib_3_is_pass.lib"));
  ASSERT_EQ(pass.node_count(), 5u);
  EXPECT_EQ(pass.nodes()[3].mv, Move::none());
  EXPECT_EQ(comment_of(pass, 3), "\bPass");
  EXPECT_EQ(pass.nodes()[4].move_number, 4);
  EXPECT_EQ(pass.nodes()[4].key, key_of({{7, 7, Color::Black}, {8, 6, Color::White}, {10, 7, Color::White}}));

  const RecordTree corners = read_ok(test::file_bytes(samples / "edge/lib_4_in_corner.lib"));
  for (const Move corner : {Move::at(0, 0), Move::at(14, 0), Move::at(0, 14), Move::at(14, 14)}) {
    const bool found = std::any_of(corners.nodes().begin(), corners.nodes().end(),
                                   [&](const RecordNode& n) { return n.mv == corner && n.key != 0; });
    EXPECT_TRUE(found) << corner.bits;
  }

  const RecordTree comment = read_ok(test::file_bytes(samples / "edge/lib_comment.lib"));
  EXPECT_EQ(comment_of(comment, 1), "\bThis comment on 78");
  EXPECT_EQ(comment_of(comment, 2), "\bIm from 87");

  const RecordTree guide = read_ok(test::file_bytes(samples / "shuxingge_opening_guide_gbk.lib"));
  EXPECT_EQ(guide.nodes()[kRootNode].texts, kNoTexts);  // its root record carries no text
  EXPECT_NE(comment_of(guide, 1).find("\x08\xBF\xC9\xD2\xD4\xB4\xAB\xD4\xC4"), std::string::npos);  // "可以传阅" in GBK
  EXPECT_EQ(guide.nodes()[1].mv, Move::at(7, 7));
}

}  // namespace
}  // namespace morvane

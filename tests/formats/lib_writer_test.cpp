#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/branch_marks.h"
#include "formats/lib_format.h"
#include "formats/lib_test_bytes.h"
#include "tests/support/record_outline.h"
#include "samples.h"

namespace morvane {
namespace {

using test::LibBytes;

constexpr std::uint64_t kNoLimit = 80'000'000;

// 0xFF "RenLib" 0xFF, version 3.0, ten 0xFF: what other programs write and look for.
const std::string kRenLibHeader = std::string("\xFFRenLib\xFF\x03", 9) + '\0' + std::string(10, '\xFF');

RecordTree read_ok(std::string_view bytes) {
  auto tree = read_lib(test::as_bytes(bytes), kNoLimit);
  EXPECT_TRUE(tree.ok());
  return tree.ok() ? std::move(tree).value() : RecordTree::root_only();
}

std::vector<OutlineEntry> outline_of(const RecordTree& tree) { return record_outline(tree.nodes(), tree.text_pool()); }

// Children are linked in the order given, as a reader links them.
NodeIndex append_child(RecordTreeBuilder& tree, NodeIndex parent, Move mv, std::uint32_t texts = kNoTexts) {
  RecordNode node;
  node.parent = parent;
  node.mv = mv;
  node.texts = texts;
  const NodeIndex index = tree.append_node(node);
  NodeIndex* link = &tree.nodes()[parent].first_child;
  while (*link != kNoNode) link = &tree.nodes()[*link].next_sibling;
  *link = index;
  return index;
}

std::uint32_t comment(RecordTreeBuilder& tree, std::string_view text) {
  return pack_texts(node_text_id(tree.text_pool().intern(text)), kNoText16);
}
std::uint32_t board_text(RecordTreeBuilder& tree, std::string_view text) {
  return pack_texts(kNoText16, node_text_id(tree.text_pool().intern(text)));
}

TEST(LibWriter, WritesTheRecordsByteForByte) {
  struct Case {
    const char* name;
    RecordTree tree;
    std::string expected;  // after the 20-byte header
  };
  std::vector<Case> cases;
  cases.push_back({"root alone", RecordTree::root_only(), LibBytes().record(0x00, kLibFlagNoChild).str()});
  {
    RecordTreeBuilder t(RecordTree::root_only());
    t.nodes()[kRootNode].texts = comment(t, "ab");
    cases.push_back({"root comment of two bytes", std::move(t).finish(), LibBytes().raw({0x00, 0x48, 'a', 'b', 0, 0}).str()});
  }
  {
    RecordTreeBuilder t(RecordTree::root_only());
    append_child(t, kRootNode, Move::at(7, 7), board_text(t, "a1"));
    // The extension bytes say 00 01, as RenLib looks for before a board text.
    cases.push_back({"board text without comment", std::move(t).finish(),
                     LibBytes().raw({0x00, 0x00, 0x78, 0x41, 0, 1, 'a', '1', 0, 0}).str()});
  }
  {
    // h8, i9 (deleted, with a child), j10: h8's sibling is j10, and j10 is the last.
    RecordTreeBuilder t(RecordTree::root_only());
    append_child(t, kRootNode, Move::at(7, 7));
    const NodeIndex gone = append_child(t, kRootNode, Move::at(8, 8));
    append_child(t, gone, Move::at(1, 1));
    append_child(t, kRootNode, Move::at(9, 9));
    t.delete_subtree(gone);
    cases.push_back({"deleted middle sibling", std::move(t).finish(), LibBytes().raw({0x00, 0x00, 0x78, 0xC0, 0x9A, 0x40}).str()});
  }
  {
    RecordTreeBuilder t(RecordTree::root_only());
    const NodeIndex h8 = append_child(t, kRootNode, Move::at(7, 7));
    append_child(t, kRootNode, Move::at(8, 8));
    const NodeIndex only_child = append_child(t, h8, Move::at(1, 1));
    t.delete_subtree(only_child);
    t.delete_subtree(t.nodes()[h8].next_sibling);
    cases.push_back({"deleted last sibling and only child", std::move(t).finish(), LibBytes().raw({0x00, 0x00, 0x78, 0x40}).str()});
  }
  {
    // Passes of both spellings are written as position 0; row 15 keeps its byte.
    RecordTreeBuilder t(RecordTree::root_only());
    const NodeIndex pass = append_child(t, kRootNode, Move{0x03FF});
    const NodeIndex none = append_child(t, pass, Move::none());
    append_child(t, none, Move{0x0F04});
    cases.push_back({"passes and row 15", std::move(t).finish(), LibBytes().raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF5, 0x40}).str()});
  }
  {
    // The marks (and the flags nothing here reads) go back into the records' flags.
    RecordTreeBuilder t(RecordTree::root_only());
    t.nodes()[kRootNode].texts = comment(t, "start");
    t.nodes()[kRootNode].flags = kNodeStartMark;
    t.nodes()[append_child(t, kRootNode, Move::at(7, 7))].flags = kNodeMarked;
    t.nodes()[append_child(t, kRootNode, Move::at(8, 8))].flags = 0x22;
    cases.push_back({"marks", std::move(t).finish(),
                     LibBytes().raw({0x00, 0x0C, 's', 't', 'a', 'r', 't', 0, 0x78, 0xD0, 0x89, 0x62}).str()});
  }
  {
    // A NUL inside a text would end it early for every reader and shift all later
    // records, so the text is written up to its first NUL.
    RecordTreeBuilder t(RecordTree::root_only());
    append_child(t, kRootNode, Move::at(7, 7), comment(t, std::string("ab\0cd", 5)));
    cases.push_back({"text with a NUL inside", std::move(t).finish(), LibBytes().raw({0x00, 0x00, 0x78, 0x48, 'a', 'b', 0, 0}).str()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string written = write_lib(c.tree.nodes(), c.tree.text_pool());
    EXPECT_EQ(written, kRenLibHeader + c.expected.substr(20));
    EXPECT_EQ(outline_of(read_ok(written)), outline_of(c.tree));
  }
  EXPECT_EQ(write_lib({}, TextPool()), kRenLibHeader);
  // The header names the version it is given, the one of the file read.
  EXPECT_EQ(write_lib({}, TextPool(), LibVersion{3, 4}).substr(8, 2), std::string("\x03\x04", 2));
}

// A library read and written again gives back its bytes, apart from the root record the
// writer puts in front of a file that starts with a move: the header with its version,
// every record's flags and marks, the texts and their padding. Only RenLib's form of the
// extension bytes (00 01) is written, so an older file saying 00 00 gets that.
TEST(LibWriter, LibrariesSavedUnchangedGiveBackTheirBytes) {
  const std::string renlib_3_4 = std::string("\xFFRenLib\xFF\x03\x04", 10) + std::string(10, '\xFF');
  const std::string root_record("\0\0", 2);
  struct Case {
    std::string name;
    std::string input;
    std::string output;
  };
  std::vector<Case> cases;
  const auto body = [](LibBytes bytes) { return bytes.str().substr(kLibHeaderSize); };
  const auto marked = [](LibBytes bytes) {
    return bytes.record(0x00, kNodeStartMark | kLibFlagComment, "root")
        .record(0x78, kNodeMarked | kLibFlagBoardText, {}, "a1")
        .record(0x89, kLibFlagSibling | kLibFlagComment | kLibFlagBoardText, "both", "b")
        .record(0x9A, kNodeMarked | kNodeStartMark | kLibFlagNoChild)
        .record(0x00, 0x20 | 0x02 | kLibFlagNoChild | kLibFlagComment, "pass");
  };
  cases.push_back({"marks, board texts and a root record", marked(LibBytes()).str(), marked(LibBytes()).str()});
  cases.push_back({"no root record, version 3.4",
                   LibBytes(renlib_3_4).record(0x78, kNodeMarked | kLibFlagComment, "h8").record(0x89, kLibFlagNoChild).str(),
                   renlib_3_4 + root_record + body(LibBytes().record(0x78, kNodeMarked | kLibFlagComment, "h8")
                                                       .record(0x89, kLibFlagNoChild))});
  cases.push_back({"the older extension bytes 00 00", marked(LibBytes().extension(0, 0)).str(), marked(LibBytes()).str()});

  // Every sample, whatever the folder holds. lib_comment.lib ends with a stray byte after
  // its last record, which no record's flags reach and so no reader sees.
  const std::optional<std::filesystem::path> samples = test::samples_folder();
  std::size_t sample_files = 0;
  if (samples) {
    const std::map<std::string, std::size_t> stray_tail = {{"lib_comment.lib", 1}};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(*samples)) {
      if (entry.path().extension() != ".lib") continue;
      ++sample_files;
      const std::vector<std::uint8_t> bytes = test::file_bytes(entry.path());
      const std::string input(bytes.begin(), bytes.end());
      const auto tail = stray_tail.find(entry.path().filename().string());
      std::string records = input.substr(kLibHeaderSize, input.size() - kLibHeaderSize -
                                                             (tail == stray_tail.end() ? 0 : tail->second));
      if (records[0] != '\0') records = root_record + records;
      cases.push_back({entry.path().string(), input, input.substr(0, kLibHeaderSize) + records});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibReadNotes notes;
    const auto tree = read_lib(test::as_bytes(c.input), kNoLimit, &notes);
    ASSERT_TRUE(tree.ok());
    const std::string written = write_lib(tree.value().nodes(), tree.value().text_pool(), notes.version);
    EXPECT_EQ(written.size(), c.output.size());
    EXPECT_TRUE(written == c.output) << "first difference at byte "
                                     << std::mismatch(written.begin(), written.end(), c.output.begin(), c.output.end())
                                                .first - written.begin();
  }
  if (!samples) GTEST_SKIP() << "fixtures checked; " << test::samples_missing_message();
  EXPECT_GE(sample_files, 9u);
}

// Trees shaped by a seeded generator: wide and deep, with passes, off-board rows, texts
// of odd and even lengths, shared texts, and deleted subtrees.
RecordTree generated_tree(std::uint32_t seed, int size) {
  std::mt19937 random(seed);
  RecordTreeBuilder tree(RecordTree::root_only());
  const std::vector<std::string> texts = {"a", "ab", "abc", "\b", "x\r\ny", "\xC4\xE3\xBA\xC3", std::string(301, 'q')};
  for (int i = 0; i < size; ++i) {
    const auto parent = static_cast<NodeIndex>(random() % tree.tree().node_count());
    if (tree.nodes()[parent].mv.is_deleted()) continue;
    const std::uint32_t kind = random() % 20;
    const Move mv = kind == 0 ? Move::none() : kind == 1 ? Move{0x0F03} : Move::at(random() % 15, random() % 15);
    std::uint16_t c = kNoText16;
    std::uint16_t b = kNoText16;
    if (random() % 5 == 0) c = node_text_id(tree.text_pool().intern(texts[random() % texts.size()]));
    if (random() % 7 == 0) b = node_text_id(tree.text_pool().intern(texts[random() % texts.size()]));
    append_child(tree, parent, mv, pack_texts(c, b));
  }
  for (int i = 0; i < size / 50; ++i) tree.delete_subtree(static_cast<NodeIndex>(1 + random() % (tree.tree().node_count() - 1)));
  return std::move(tree).finish();
}

TEST(LibWriter, GeneratedTreesReadBackTheSame) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    RecordTreeBuilder made(generated_tree(seed, 3000));
    if (seed % 2 == 0) made.nodes()[kRootNode].texts = pack_texts(node_text_id(made.text_pool().intern("root")), kNoText16);
    const RecordTree tree = std::move(made).finish();
    const std::string written = write_lib(tree.nodes(), tree.text_pool());
    const RecordTree back = read_ok(written);
    EXPECT_EQ(outline_of(back), outline_of(tree));
    EXPECT_EQ(write_lib(back.nodes(), back.text_pool()), written);
  }
}

TEST(LibWriter, RealLibrariesSurviveARoundTrip) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  for (const char* file : {"shuxingge_opening_guide_gbk.lib", "Allrenjuopenings.lib", "D4.lib", "VCF.lib",
                           "edge/lib_3_is_pass.lib", "edge/lib_comment.lib",
                           "edge/example_for_science_with_variant_maybe.lib"}) {
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> bytes = test::file_bytes(samples / file);
    const std::string original(bytes.begin(), bytes.end());
    const RecordTree tree = read_ok(original);
    const std::string written = write_lib(tree.nodes(), tree.text_pool());
    // The header names the format as the original's does (whatever version it says);
    // a file that starts with a move gets a root record in front.
    EXPECT_EQ(written.substr(0, 20), kRenLibHeader);
    EXPECT_EQ(original.substr(0, 9), kRenLibHeader.substr(0, 9));
    EXPECT_EQ(written.substr(20, 1), std::string(1, '\0'));
    const RecordTree back = read_ok(written);
    EXPECT_EQ(back.node_count(), tree.node_count());
    EXPECT_EQ(outline_of(back), outline_of(tree));
    // Keys come from the walk, so they must agree node for node as well.
    for (NodeIndex n = 0; n < tree.node_count(); ++n) {
      ASSERT_EQ(back.nodes()[n].key, tree.nodes()[n].key) << n;
      ASSERT_EQ(back.nodes()[n].move_number, tree.nodes()[n].move_number) << n;
    }
    EXPECT_EQ(write_lib(back.nodes(), back.text_pool()), written);
  }
}

// The branch of `current` as Save Branch writes it.
std::string write_branch(const RecordTree& tree, NodeIndex current) {
  const std::vector<bool> mask = branch_mask(tree, current);
  return write_lib(tree.nodes(), tree.text_pool(), {}, &mask);
}

TEST(BranchMask, KeepsTheLineToTheCurrentNodeAndEverythingBelowIt) {
  // root: h8 { i9 { j10, k11 { l12 } }, a1 }, b2
  RecordTreeBuilder made(RecordTree::root_only());
  const NodeIndex h8 = append_child(made, kRootNode, Move::at(7, 7));
  const NodeIndex i9 = append_child(made, h8, Move::at(8, 8));
  append_child(made, i9, Move::at(9, 9));
  const NodeIndex k11 = append_child(made, i9, Move::at(10, 10));
  append_child(made, k11, Move::at(11, 11));
  append_child(made, h8, Move::at(0, 0));
  append_child(made, kRootNode, Move::at(1, 1));
  made.nodes()[kRootNode].texts = comment(made, "root");
  const RecordTree tree = std::move(made).finish();
  const std::vector<RecordNode> before(tree.nodes().begin(), tree.nodes().end());

  EXPECT_EQ(write_branch(tree, kRootNode), write_lib(tree.nodes(), tree.text_pool()));

  const RecordTree branch = read_ok(write_branch(tree, i9));
  std::vector<std::pair<std::uint32_t, std::uint16_t>> shape;
  for (const OutlineEntry& e : outline_of(branch)) shape.emplace_back(e.depth, e.mv);
  const std::vector<std::pair<std::uint32_t, std::uint16_t>> expected = {
      {0, 0xFFFF}, {1, Move::at(7, 7).bits}, {2, Move::at(8, 8).bits},
      {3, Move::at(9, 9).bits}, {3, Move::at(10, 10).bits}, {4, Move::at(11, 11).bits}};
  EXPECT_EQ(shape, expected);
  EXPECT_EQ(comment_half(branch.nodes()[kRootNode].texts), 0u);  // the root keeps its texts
  // A leaf as the current node saves just its line.
  EXPECT_EQ(outline_of(read_ok(write_branch(tree, 5))).size(), 5u);
  // The tree is read, never marked: the window may read it while a branch is written.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), tree.nodes().begin(), tree.nodes().end()));
}

TEST(BranchMask, EndsEvenWhenParentLinksLoopAndLeavesDeletedNodesOut) {
  RecordTreeBuilder made(RecordTree::root_only());
  const NodeIndex a = append_child(made, kRootNode, Move::at(7, 7));
  const NodeIndex b = append_child(made, a, Move::at(8, 8));
  append_child(made, kRootNode, Move::at(1, 1));
  made.delete_subtree(append_child(made, b, Move::at(2, 2)));
  append_child(made, b, Move::at(3, 3));
  RecordTree tree = std::move(made).finish();
  EXPECT_EQ(outline_of(read_ok(write_branch(tree, b))).size(), 4u);  // the root, a, b and d4

  RecordTreeBuilder looped(std::move(tree));
  looped.nodes()[a].parent = b;  // only a corrupt file can do this
  const RecordTree corrupt = std::move(looped).finish();
  const std::vector<bool> mask = branch_mask(corrupt, b);
  EXPECT_TRUE(mask[a]);
  EXPECT_TRUE(mask[b]);
  const std::vector<bool> nothing = branch_mask(corrupt, 99);  // a node that does not exist
  EXPECT_EQ(std::count(nothing.begin(), nothing.end(), true), 1);  // the root alone
}

TEST(LibWriter, EndsEvenWhenSiblingLinksLoop) {
  RecordTreeBuilder made(RecordTree::root_only());
  const NodeIndex a = append_child(made, kRootNode, Move::at(7, 7));
  const NodeIndex b = append_child(made, kRootNode, Move::at(8, 8));
  made.nodes()[b].next_sibling = a;
  made.nodes()[a].first_child = 77;  // outside the arena
  const RecordTree tree = std::move(made).finish();
  const std::string written = write_lib(tree.nodes(), tree.text_pool());
  EXPECT_LE(written.size(), 20u + 2 * tree.node_count());
}

}  // namespace
}  // namespace morvane

// The bytes the database writer makes for the real samples and for generated trees with
// everything a damaged or edited tree can hold, as digests. They were taken from the
// writer that built every record as its own heap objects, and the streaming writer that
// replaced it was compared with it byte for byte on these same trees: a changed digest is
// a changed file format, not a refactoring.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bench/synthetic_library.h"
#include "core/text_codec.h"
#include "formats/db_format.h"
#include "formats/lib_format.h"
#include "tests/support/db_bytes.h"
#include "samples.h"

namespace morvane {
namespace {

constexpr std::uint64_t kNoLimit = 10'000'000;

// FNV-1a over every file written, with its length.
struct Digest {
  std::uint64_t value = 0xCBF29CE484222325ULL;
  void add(std::string_view bytes) {
    for (const unsigned char byte : std::to_string(bytes.size()) + ":") value = (value ^ byte) * 0x100000001B3ULL;
    for (const unsigned char byte : bytes) value = (value ^ byte) * 0x100000001B3ULL;
  }
};

void add_written(const RecordTree& tree, TextEncoding encoding, Digest& digest) {
  digest.add(write_db(tree.nodes, tree.text_pool, encoding, tree.unlinked_positions));
}

TEST(WriteDbOutput, RealSamplesInEveryEncoding) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  Digest digest;
  for (const char* name : {"Allrenjuopenings.lib", "D4.lib", "VCF.lib", "shuxingge_opening_guide_gbk.lib",
                           "jiutian_guide_v5-1_lz4.db", "jiutian_guide_v5-1_uncompressed.db",
                           "edge/example_for_science_with_variant_maybe.lib", "edge/lib_3_is_pass.lib",
                           "edge/lib_4_in_corner.lib", "edge/lib_comment.lib", "edge/lib_documented.lib"}) {
    const std::filesystem::path file = samples / name;
    SCOPED_TRACE(name);
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file.string() << " is missing; the digest covers all of them";
    const std::string extension = file.extension().string();
    const std::vector<std::uint8_t> bytes = test::file_bytes(file);
    for (int e = 0; e < 5; ++e) {
      const auto encoding = static_cast<TextEncoding>(e);
      auto tree = extension == ".db" ? read_db(bytes, kNoLimit, encoding) : read_lib(bytes, kNoLimit);
      if (!tree.ok()) continue;
      add_written(tree.value(), encoding, digest);
    }
  }
  EXPECT_EQ(digest.value, 0xac9d03c67690c309ULL);
}

// Random trees with repeated points, passes, off-board moves, deleted subtrees, several
// children on one point, evaluation labels and awkward texts, and unreached positions
// with stones off the board, twice on a point or of unequal colours.
RecordTree awkward_tree(std::uint32_t seed) {
  std::mt19937 random(seed);
  RecordTree tree = RecordTree::root_only();
  const std::vector<std::string> texts = {
      "W", "L", "L7", "W12", "75%", "50%", "100%", "-3", "a", "label", "\xEF\xBB\xBFmarked", "two\nlines",
      "x\x08y", "@BTXT@lead", "charset=\"x\"", "note", "\xE6\x97\xA5\xE6\x9C\xAC", ""};
  std::vector<std::uint16_t> ids;
  for (const std::string& text : texts) ids.push_back(node_text_id(tree.text_pool.intern(text)));
  const auto some_text = [&] {
    return random() % 3 == 0 ? ids[random() % ids.size()] : kNoText16;
  };
  tree.nodes[kRootNode].texts = pack_texts(some_text(), some_text());
  const std::size_t count = 300 + random() % 700;
  for (std::size_t i = 0; i < count; ++i) {
    RecordNode node;
    node.parent = static_cast<NodeIndex>(random() % tree.nodes.size());
    const std::uint32_t roll = random() % 100;
    const int spread = 2 + static_cast<int>(random() % 6);
    node.mv = roll < 3 ? Move::none() : roll < 5 ? Move::at(15 + random() % 3, 3) : roll < 8 ? Move::deleted()
                                                 : Move::at(7 - spread + static_cast<int>(random() % (2 * spread + 1)),
                                                            7 - spread + static_cast<int>(random() % (2 * spread + 1)));
    node.texts = pack_texts(some_text(), some_text());
    node.next_sibling = tree.nodes[node.parent].first_child;
    const NodeIndex index = tree.append_node(node);
    tree.nodes[node.parent].first_child = index;
  }
  for (int u = 0; u < 20; ++u) {
    RecordNode node;
    node.texts = pack_texts(some_text(), some_text());
    UnlinkedPosition position;
    position.node = tree.append_node(node);
    const int black = static_cast<int>(random() % 6);
    const int white = static_cast<int>(random() % 6);
    const auto stone = [&] {
      const std::uint8_t limit = random() % 5 == 0 ? 20 : 15;
      return std::pair<std::uint8_t, std::uint8_t>(random() % limit, random() % limit);
    };
    for (int k = 0; k < black; ++k) position.black.push_back(stone());
    for (int k = 0; k < white; ++k) position.white.push_back(stone());
    tree.unlinked_positions.push_back(position);
  }
  return tree;
}

TEST(WriteDbOutput, GeneratedAwkwardTrees) {
  Digest digest;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) add_written(awkward_tree(seed), static_cast<TextEncoding>(seed % 5), digest);
  EXPECT_EQ(digest.value, 0xeb6f2fb43316654cULL);
}

TEST(WriteDbOutput, GeneratedLibraryShapedTrees) {
  struct Case {
    std::uint64_t seed;
    std::uint64_t digest;
  };
  for (const Case& c : {Case{1, 0xd9e980030e1d269cULL}, Case{42, 0x906d15b12273fb51ULL}}) {
    SCOPED_TRACE(c.seed);
    Digest digest;
    add_written(bench::synthetic_record_tree(200'000, c.seed), TextEncoding::ShiftJIS, digest);
    EXPECT_EQ(digest.value, c.digest);
  }
}

}  // namespace
}  // namespace morvane

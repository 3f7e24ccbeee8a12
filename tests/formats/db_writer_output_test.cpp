// The bytes the database writer makes for the real samples and for generated trees with
// everything a damaged or edited tree can hold, as digests. They were taken from the
// writer that built every record as its own heap objects, and the streaming writer that
// replaced it was compared with it byte for byte on these same trees: a changed digest is
// a changed file format, not a refactoring. Beside the digests, the generated files are
// taken apart record by record, by the format's framing alone, and what they hold is
// checked against the trees they were written from.
#include <gtest/gtest.h>

#include <bitset>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/text_codec.h"
#include "core/utf8.h"
#include "formats/db_format.h"
#include "formats/db_text.h"
#include "formats/lib_format.h"
#include "tests/formats/db_test_bytes.h"
#include "tests/support/db_bytes.h"
#include "tests/support/synthetic_library.h"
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

std::string written(const RecordTree& tree, TextEncoding encoding) {
  return write_db(tree.nodes(), tree.text_pool(), encoding, tree.unlinked_positions());
}

void add_written(const RecordTree& tree, TextEncoding encoding, Digest& digest) { digest.add(written(tree, encoding)); }

// [SECTION] A written database taken apart

struct WrittenRecord {
  testing::Stones black;            // the passes that pad a side left out
  testing::Stones white;
  bool has_value = false;           // a value length of 0 is none
  std::uint8_t result = 0;
  std::int16_t evaluation = 0;
  std::string text;                 // the whole text, as stored
  std::string comment;              // after the label block, its separator and a doubled mark taken off
  std::vector<std::string> labels;  // the label block's texts, without their points
};

std::uint32_t u16_at(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// The comment and labels a record text holds, as the writer lays them out: a label block
// ("@BTXT@", then a line of two hex digits and a text per label) and 0x08 before the
// comment, or the comment alone, with 0x08 in front when it could be taken for either.
void split_text(WrittenRecord& record) {
  std::string_view rest = record.text;
  if (rest.starts_with(kLabelMarker)) {
    rest.remove_prefix(kLabelMarker.size());
    while (!rest.empty() && rest.front() != kLabelSeparator) {
      const std::size_t end = rest.find('\n');
      record.labels.emplace_back(rest.substr(2, end == std::string_view::npos ? end : end - 2));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
  }
  if (rest.starts_with(kLabelSeparator)) rest.remove_prefix(1);
  // A text that begins with a byte-order mark is written with a second one in front.
  if (rest.starts_with("\xEF\xBB\xBF\xEF\xBB\xBF")) rest.remove_prefix(3);
  record.comment = std::string(rest);
}

// None when the framing does not hold: the count, a length running past the end, bytes
// left over after the last record.
std::optional<std::vector<WrittenRecord>> take_apart(std::string_view bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const std::uint32_t count = u16_at(bytes, 0) | u16_at(bytes, 2) << 16;
  std::vector<WrittenRecord> records;
  records.reserve(count);
  std::size_t at = 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + 2 > bytes.size()) return std::nullopt;
    const std::size_t key_length = u16_at(bytes, at);
    at += 2;
    if (key_length < kDbKeyHeaderBytes || key_length % 2 == 0 || at + key_length + 2 > bytes.size()) return std::nullopt;
    // The reader's split: the first half of the pairs, rounded up, are black.
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t k = kDbKeyHeaderBytes; k < key_length; k += 2) {
      pairs.emplace_back(static_cast<unsigned char>(bytes[at + k]), static_cast<unsigned char>(bytes[at + k + 1]));
    }
    WrittenRecord record;
    const std::size_t black = (pairs.size() + 1) / 2;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      if (pairs[k] == std::pair<int, int>(0xFF, 0xFF)) continue;
      (k < black ? record.black : record.white).push_back(pairs[k]);
    }
    at += key_length;
    const std::size_t value_length = u16_at(bytes, at);
    at += 2;
    if (value_length != 0) {
      if (value_length < kDbValueHeaderBytes || at + value_length > bytes.size()) return std::nullopt;
      record.has_value = true;
      record.result = static_cast<std::uint8_t>(bytes[at]);
      record.evaluation = static_cast<std::int16_t>(u16_at(bytes, at + 1));
      record.text = std::string(bytes.substr(at + kDbValueHeaderBytes, value_length - kDbValueHeaderBytes));
      split_text(record);
    }
    at += value_length;
    records.push_back(std::move(record));
  }
  if (at != bytes.size()) return std::nullopt;
  return records;
}

// The first record declares the texts as UTF-8, with no stones and no result.
void expect_charset_record_first(const std::vector<WrittenRecord>& records) {
  ASSERT_FALSE(records.empty());
  EXPECT_TRUE(records[0].black.empty() && records[0].white.empty());
  EXPECT_EQ(records[0].result, 0);
  EXPECT_EQ(records[0].evaluation, 0);
  EXPECT_EQ(records[0].text, "charset=\"UTF-8\"");
}

// Stones that name a position: on the board, each point once.
bool plain_position(const WrittenRecord& record) {
  std::bitset<kPointCount> taken;
  for (const testing::Stones* side : {&record.black, &record.white}) {
    for (const auto& [x, y] : *side) {
      if (x >= kBoardSize || y >= kBoardSize || taken.test(Point::at(x, y).index)) return false;
      taken.set(Point::at(x, y).index);
    }
  }
  return true;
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
  RecordTreeBuilder tree(RecordTree::root_only());
  const std::vector<std::string> texts = {
      "W", "L", "L7", "W12", "75%", "50%", "100%", "-3", "a", "label", "\xEF\xBB\xBFmarked", "two\nlines",
      "x\x08y", "@BTXT@lead", "charset=\"x\"", "note", "\xE6\x97\xA5\xE6\x9C\xAC", ""};
  std::vector<std::uint16_t> ids;
  for (const std::string& text : texts) ids.push_back(node_text_id(tree.text_pool().intern(text)));
  const auto some_text = [&] {
    return random() % 3 == 0 ? ids[random() % ids.size()] : kNoText16;
  };
  // Every draw in its own statement, board text before comment and row before column, so
  // that the trees are the same whatever order a compiler evaluates arguments in.
  const auto some_texts = [&] {
    const std::uint16_t board_text = some_text();
    const std::uint16_t comment = some_text();
    return pack_texts(comment, board_text);
  };
  tree.nodes()[kRootNode].texts = some_texts();
  const std::size_t count = 300 + random() % 700;
  for (std::size_t i = 0; i < count; ++i) {
    RecordNode node;
    node.parent = static_cast<NodeIndex>(random() % tree.tree().node_count());
    const std::uint32_t roll = random() % 100;
    const int spread = 2 + static_cast<int>(random() % 6);
    if (roll < 3) {
      node.mv = Move::none();
    } else if (roll < 5) {
      node.mv = Move::at(15 + random() % 3, 3);
    } else if (roll < 8) {
      node.mv = Move::deleted();
    } else {
      const int y = 7 - spread + static_cast<int>(random() % (2 * spread + 1));
      const int x = 7 - spread + static_cast<int>(random() % (2 * spread + 1));
      node.mv = Move::at(x, y);
    }
    node.texts = some_texts();
    node.next_sibling = tree.nodes()[node.parent].first_child;
    const NodeIndex index = tree.append_node(node);
    tree.nodes()[node.parent].first_child = index;
  }
  for (int u = 0; u < 20; ++u) {
    RecordNode node;
    node.texts = some_texts();
    UnlinkedPosition position;
    position.node = tree.append_node(node);
    const int black = static_cast<int>(random() % 6);
    const int white = static_cast<int>(random() % 6);
    const auto stone = [&] {
      const std::uint8_t limit = random() % 5 == 0 ? 20 : 15;
      const auto y = static_cast<std::uint8_t>(random() % limit);
      const auto x = static_cast<std::uint8_t>(random() % limit);
      return std::pair<std::uint8_t, std::uint8_t>(x, y);
    };
    for (int k = 0; k < black; ++k) position.black.push_back(stone());
    for (int k = 0; k < white; ++k) position.white.push_back(stone());
    tree.unlinked_positions().push_back(position);
  }
  return std::move(tree).finish();
}

TEST(WriteDbOutput, GeneratedAwkwardTrees) {
  Digest digest;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    const RecordTree tree = awkward_tree(seed);
    const std::string bytes = written(tree, static_cast<TextEncoding>(seed % 5));
    digest.add(bytes);
    // Whatever the tree held, the file frames, declares UTF-8 and holds it, and keeps each
    // position (up to symmetry) in one record.
    const std::optional<std::vector<WrittenRecord>> records = take_apart(bytes);
    ASSERT_TRUE(records.has_value());
    expect_charset_record_first(*records);
    std::set<PositionKey> positions;
    for (std::size_t i = 1; i < records->size(); ++i) {
      const WrittenRecord& record = (*records)[i];
      EXPECT_TRUE(is_valid_utf8(record.text)) << "record " << i;
      EXPECT_TRUE(record.result == 0 || record.result == 'W' || record.result == 'L') << "record " << i;
      if (plain_position(record)) {
        EXPECT_TRUE(positions.insert(testing::key_of(record.black, record.white)).second) << "record " << i;
      }
    }
  }
  EXPECT_EQ(digest.value, 0xeb6f2fb43316654cULL);
}

// A library read from a file, written as a database: one record for each position of
// the tree (transpositions and mirror images are one), each comment of a position in
// its record decoded into UTF-8 (joined with the others of its position), and the board
// texts of a position's continuations as its record's labels. The library has no
// evaluations, so no record has a result.
void expect_holds_the_tree(const RecordTree& tree, std::string_view bytes) {
  const std::optional<std::vector<WrittenRecord>> records = take_apart(bytes);
  ASSERT_TRUE(records.has_value());
  expect_charset_record_first(*records);
  std::unordered_map<PositionKey, const WrittenRecord*> by_position;
  by_position.reserve(records->size());
  for (std::size_t i = 1; i < records->size(); ++i) {
    const WrittenRecord& record = (*records)[i];
    ASSERT_TRUE(plain_position(record)) << "record " << i;
    ASSERT_TRUE(by_position.emplace(testing::key_of(record.black, record.white), &record).second) << "record " << i;
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.evaluation, 0);
  }
  std::unordered_map<PositionKey, std::set<std::string>> labels_of_position;
  std::unordered_set<PositionKey> positions;
  positions.reserve(by_position.size());
  std::size_t comments = 0;
  for (NodeIndex n = 0; n < tree.node_count(); ++n) {
    const RecordNode& node = tree.nodes()[n];
    positions.insert(node.key);
    const auto found = by_position.find(node.key);
    ASSERT_NE(found, by_position.end()) << "node " << n;
    if (const std::optional<std::string> comment = tree.text_pool().comment_text(node.texts, TextEncoding::ShiftJIS)) {
      EXPECT_NE(found->second->comment.find(*comment), std::string::npos) << "node " << n;
      ++comments;
    }
    if (node.parent == kNoNode) continue;
    if (const std::optional<std::string> label = tree.text_pool().board_text(node.texts, TextEncoding::ShiftJIS)) {
      labels_of_position[tree.nodes()[node.parent].key].insert(*label);
    }
  }
  EXPECT_GT(comments, 1000u);
  EXPECT_EQ(positions.size(), by_position.size());
  for (const auto& [key, record] : by_position) {
    const auto expected = labels_of_position.find(key);
    ASSERT_EQ(record->labels.empty(), expected == labels_of_position.end()) << "position " << key;
    for (const std::string& label : record->labels) EXPECT_EQ(expected->second.count(label), 1u) << label;
  }
}

TEST(WriteDbOutput, GeneratedLibraryShapedTrees) {
  struct Case {
    std::uint64_t seed;
    std::uint64_t digest;
  };
  for (const Case& c : {Case{1, 0xd9e980030e1d269cULL}, Case{42, 0x906d15b12273fb51ULL}}) {
    SCOPED_TRACE(c.seed);
    Digest digest;
    const RecordTree tree = synthetic_record_tree(200'000, c.seed);
    const std::string bytes = written(tree, TextEncoding::ShiftJIS);
    digest.add(bytes);
    EXPECT_EQ(digest.value, c.digest);
    expect_holds_the_tree(tree, bytes);
  }
}

}  // namespace
}  // namespace morvane

#include "core/library_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "tests/core/reader_like_tree.h"

namespace morvane {
namespace {

using namespace testing_trees;

std::optional<std::string> comment_bytes(const RecordTree& tree, NodeIndex node) {
  const std::uint16_t id = comment_half(tree.nodes()[node].texts);
  if (id == kNoText16) return std::nullopt;
  return std::string(tree.text_pool().raw_bytes(id));
}

// Another file's texts arrive in this tree's encoding, however the other file stores them.
TEST(LibraryMerge, TheOtherFilesTextsJoinInThisTreesEncoding) {
  struct Case {
    const char* name;
    TextEncoding ours;
    TextEncoding theirs;
    std::string their_bytes;
    std::string merged_bytes;
  };
  const Case cases[] = {
      {"GBK into UTF-8", TextEncoding::UTF8, TextEncoding::GBK, "\xB0\xD7\xC6\xE5", "白棋"},
      {"UTF-8 into Shift_JIS", TextEncoding::ShiftJIS, TextEncoding::UTF8, "白", "\x94\x92"},
      // Never as codes: a text Shift_JIS can't hold is kept as it reads, marked UTF-8.
      {"UTF-8 beyond Shift_JIS", TextEncoding::ShiftJIS, TextEncoding::UTF8, "白한", "\xEF\xBB\xBF白한"},
      {"Shift_JIS into GBK", TextEncoding::GBK, TextEncoding::ShiftJIS, "\x82\xF0", "\xA4\xF2"},  // を
      // In one encoding the bytes are not decoded at all: even ones that decode in none.
      {"the same encoding keeps the bytes", TextEncoding::GBK, TextEncoding::GBK, "\xFF\xB0", "\xFF\xB0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordTree ours = RecordTree::root_only();
    const NodeIndex ours_h8 = add_reader_line(ours, {at(7, 7)}).back();
    set_texts(ours, ours_h8, "ours");
    RecordTree theirs = RecordTree::root_only();
    set_texts(theirs, add_reader_line(theirs, {at(7, 7), at(8, 8)}).back(), c.their_bytes);

    const Result<MergeCounts> merged = merge_library(ours, c.ours, std::move(theirs), c.theirs);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged.value().nodes_added, 1u);
    EXPECT_EQ(merged.value().texts_added, 1u);
    EXPECT_EQ(comment_bytes(ours, ours_h8), "ours");
    EXPECT_EQ(comment_bytes(ours, *ours.find_child(ours_h8, 8, 8)), c.merged_bytes);
  }
}

}  // namespace
}  // namespace morvane

#include "core/text_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

const std::string kShiftJisA = "\x82\xA0";  // "あ" in Shift_JIS

TEST(TextPool, InternKeepsOneCopyAndNumbersByFirstAppearance) {
  struct Step {
    std::string bytes;
    TextId expected_id;
  };
  const std::vector<Step> steps = {
      {"a", 0},
      {"b", 1},
      {"a", 0},
      {"", 2},  // the empty text is a text like any other
      {"b", 1},
      {"", 2},
      {kShiftJisA, 3},
      {"あ", 4},  // the same word in another encoding is another text
      {std::string("a\0b", 3), 5},
      {std::string("a\0c", 3), 6},
      {"ab", 7},
  };
  TextPool pool;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.bytes);
    EXPECT_EQ(pool.intern(s.bytes), s.expected_id);
    EXPECT_EQ(pool.raw_bytes(s.expected_id), s.bytes);
  }
  EXPECT_EQ(pool.size(), 8u);
}

// A library whose texts are kept in UTF-8: the same ids, so no node changes.
TEST(TextPool, RecodedKeepsEveryIdWhereItsTextIs) {
  TextPool pool;
  const std::vector<std::string> texts = {kShiftJisA, "a", "\xEF\xBB\xBFあ", "\xEF\xBB\xBF한", ""};
  for (const std::string& text : texts) pool.intern(text);
  const TextPool utf8 = pool.recoded(TextEncoding::ShiftJIS, TextEncoding::UTF8);
  const std::vector<std::string> expected = {"あ", "a", "あ", "한", ""};
  ASSERT_EQ(utf8.size(), expected.size());
  for (TextId id = 0; id < expected.size(); ++id) EXPECT_EQ(utf8.raw_bytes(id), expected[id]) << id;
  // Two ids now hold "あ"; interning it finds one of them rather than adding a third.
  TextPool again = utf8;
  const TextId found = again.intern("あ");
  EXPECT_TRUE(found == 0 || found == 2) << found;
  EXPECT_EQ(again.size(), expected.size());
  // Back into Shift_JIS, what it can't hold stays marked.
  EXPECT_EQ(utf8.recoded(TextEncoding::UTF8, TextEncoding::ShiftJIS).raw_bytes(3), "\xEF\xBB\xBF한");
}

// Cut back, the pool is as it was: the texts cut are not found, an id is given again, and
// texts of one hash added before them still are.
TEST(TextPool, TruncateForgetsTheNewestTexts) {
  TextPool pool;
  for (const char* text : {"a", "b", "c"}) pool.intern(text);
  for (int i = 0; i < 3000; ++i) pool.intern(std::to_string(i) + "t");  // enough for the index to grow
  pool.truncate(3);
  EXPECT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool.find("b"), 1u);
  EXPECT_FALSE(pool.find("5t").has_value());
  EXPECT_EQ(pool.intern("2999t"), 3u);
  EXPECT_EQ(pool.raw_bytes(3), "2999t");
  EXPECT_EQ(pool.intern("c"), 2u);
  pool.truncate(0);
  EXPECT_EQ(pool.size(), 0u);
  EXPECT_EQ(pool.intern("c"), 0u);
}

TEST(TextPool, ManyTextsStayDistinctAndFindable) {
  TextPool pool;
  constexpr int kCount = 70000;
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(pool.intern("comment " + std::to_string(i)), static_cast<TextId>(i));
  for (int i = kCount - 1; i >= 0; i -= 7) {
    ASSERT_EQ(pool.intern("comment " + std::to_string(i)), static_cast<TextId>(i));
    ASSERT_EQ(pool.raw_bytes(i), "comment " + std::to_string(i));
  }
  EXPECT_EQ(pool.size(), static_cast<std::size_t>(kCount));

  // A text past the 16-bit ids keeps its bytes but cannot be referenced from a node.
  EXPECT_EQ(node_text_id(65534), 65534);
  EXPECT_EQ(node_text_id(65535), kNoText16);
  EXPECT_EQ(node_text_id(69999), kNoText16);
  EXPECT_EQ(pool.comment_text(pack_texts(node_text_id(69999), kNoText16), TextEncoding::UTF8), std::nullopt);
}

TEST(TextPool, NodeHalvesDecodeWithTheSelectedEncoding) {
  TextPool pool;
  const auto comment = static_cast<std::uint16_t>(pool.intern(kShiftJisA));
  const auto board = static_cast<std::uint16_t>(pool.intern("\xEF\xBB\xBF" "A1"));
  const std::uint32_t texts = pack_texts(comment, board);

  EXPECT_EQ(pool.comment_text(texts, TextEncoding::ShiftJIS), "あ");
  EXPECT_EQ(pool.comment_text(texts, TextEncoding::UTF8), "\xEF\xBF\xBD\xEF\xBF\xBD");  // two stray bytes in UTF-8
  // A byte-order mark decides whatever the selection says.
  EXPECT_EQ(pool.board_text(texts, TextEncoding::ShiftJIS), "A1");
  EXPECT_EQ(pool.board_text(texts, TextEncoding::Big5), "A1");
  // The bytes themselves never change.
  EXPECT_EQ(pool.raw_bytes(comment), kShiftJisA);
}

TEST(TextPool, IdsWithoutATextReadAsNone) {
  TextPool pool;
  pool.intern("only");
  struct Case {
    const char* what;
    std::uint32_t texts;
  };
  const std::vector<Case> cases = {
      {"both halves none", kNoTexts},
      {"comment id beyond the last text", pack_texts(1, kNoText16)},
      {"board text id beyond the last text", pack_texts(kNoText16, 5000)},
      {"ids just past the last text", pack_texts(1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pool.comment_text(c.texts, TextEncoding::UTF8), std::nullopt);
    EXPECT_EQ(pool.board_text(c.texts, TextEncoding::UTF8), std::nullopt);
  }
  EXPECT_EQ(pool.comment_text(pack_texts(0, kNoText16), TextEncoding::UTF8), "only");
  EXPECT_EQ(pool.raw_bytes(1), "");
  EXPECT_EQ(pool.raw_bytes(0xFFFFFFFF), "");
}

}  // namespace
}  // namespace morvane

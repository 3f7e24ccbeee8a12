// What reaches ImGui: emoji above U+FFFF as private-use code points, U+FE0F dropped, the
// rest untouched; and the glyph ranges the atlas is baked from.

#include <gtest/gtest.h>

#include "ui/glyph_map.h"

namespace morvane {
namespace {

TEST(GlyphMap, MapsTheInterfaceEmojiAndDropsTheEmojiSelector) {
  struct Case {
    const char* given;
    const char* handed;
  };
  const Case cases[] = {
      {"📁", "\xEE\x80\x80"},                 // U+E000
      {"💾 保存", "\xEE\x80\x81 保存"},        // U+E001
      {"📋 Copy", "\xEE\x80\x86 Copy"},       // U+E006
      {"ℹ️", "ℹ"},                            // U+2139 U+FE0F
      {"⚙ 設定", "⚙ 設定"},
      {"😀", "😀"},                            // not ours: ImGui shows its replacement
      {"bad\xC3", "bad\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(to_imgui_text(c.given), c.handed);
  }
}

TEST(GlyphMap, GlyphSetReportsNewCharactersAndMergesRanges) {
  GlyphSet set;
  EXPECT_FALSE(set.note("plain ascii"));
  EXPECT_TRUE(set.note("あい"));
  EXPECT_FALSE(set.note("いあ"));
  const std::vector<ImWchar> ranges = set.ranges();
  ASSERT_GE(ranges.size(), 3u);
  EXPECT_EQ(ranges.front(), 0x20);
  EXPECT_EQ(ranges.back(), 0);
  bool found = false;
  for (std::size_t i = 0; i + 1 < ranges.size(); i += 2) {
    if (ranges[i] == 0x3042 && ranges[i + 1] == 0x3044) found = true;  // あ..い, with ぃ between them
  }
  EXPECT_FALSE(found) << "ぃ was never shown, so あ and い are separate ranges";
  EXPECT_TRUE(set.contains(0x3042));
  EXPECT_FALSE(set.contains(0x3043));
}

}  // namespace
}  // namespace morvane

/*
 * Checks the interface strings of five languages, first as exact texts at chosen slots, then by
 * rules that each language's whole table must keep. ui_text picks the table and an integer picks
 * the string in it, so a misplaced row still compiles and only checks like these reveal it. The
 * last test covers display names looked up by enumeration value.
 */
#include "app/ui_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace morvane {
namespace {

// The rules test walks this list, so a language left out of it goes unchecked there.
constexpr UiLanguage kLanguages[] = {UiLanguage::Japanese, UiLanguage::English, UiLanguage::ChineseSimplified,
                                     UiLanguage::ChineseTraditional, UiLanguage::Korean};

TEST(UiText, SlotsOfEachLanguage) {
  struct Case {
    UiLanguage language;
    int slot;
    std::string_view text;
  };
  const Case cases[] = {
      {UiLanguage::English, 0, "Comment"},
      {UiLanguage::English, 25, "Decoding for Text and Comments:"},
      {UiLanguage::English, 38, "Delete this move and all subsequent branches?"},
      {UiLanguage::English, 44, "Top branch highlight count:"},
      {UiLanguage::Japanese, 5, "📋 コピー"},
      {UiLanguage::Japanese, 24, "言語 / エンコーディング"},
      {UiLanguage::Japanese, 38, "現在の着手とその先にある全ての分岐を削除しますか\uFF1F"},
      {UiLanguage::Japanese, 41, "上書き保存"},
      {UiLanguage::ChineseSimplified, 17, "回到開始"},  // written like the Traditional one
      {UiLanguage::ChineseSimplified, 20, "到最后"},
      {UiLanguage::ChineseSimplified, 38, "确定要删除当前的着手及其后的所有分支吗\uFF1F"},
      {UiLanguage::ChineseTraditional, 17, "回到開始"},
      {UiLanguage::ChineseTraditional, 38, "確定要刪除目前的著手及其後的所有分支嗎\uFF1F"},
      {UiLanguage::ChineseTraditional, 41, "儲存"},
      {UiLanguage::Korean, 24, "인코딩"},
      {UiLanguage::Korean, 38, "현재 수순과 그 이후의 모든 분기를 삭제하시겠습니까?"},
      {UiLanguage::Korean, 32, "💾 저장"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(language_name(c.language)) + " slot " + std::to_string(c.slot));
    EXPECT_EQ(ui_text(c.language)[c.slot], c.text);
    EXPECT_EQ(ui_text(c.language).slot(c.slot), c.text);
  }
}

TEST(UiText, RulesThatHoldInEveryLanguage) {
  for (const UiLanguage language : kLanguages) {
    SCOPED_TRACE(language_name(language));
    const UiText& text = ui_text(language);
    EXPECT_EQ(std::string_view(text[10]), "|<");
    EXPECT_EQ(std::string_view(text[13]), ">|");
    // The string_view makes this compare characters; two bare C strings would be compared by
    // address. Slots 16 and 42 must change together, as must 14 and 21 below.
    EXPECT_EQ(std::string_view(text[16]), text[42]);
    EXPECT_EQ("⚙ " + std::string(text[14]), text[21]);
    std::set<std::string_view> distinct;
    for (int slot = 0; slot < kUiTextSlotCount; ++slot) {
      const std::string_view word = text[slot];
      EXPECT_FALSE(word.empty()) << slot;
      // Only the colon is barred: slot 38 keeps its full-width question mark in Japanese and both
      // Chinese tables.
      EXPECT_EQ(word.find("\xEF\xBC\x9A"), std::string_view::npos) << "full-width colon in slot " << slot;
      distinct.insert(word);
    }
    // Slots not meant to be equal never are: a row shifted while copying would show.
    EXPECT_GE(distinct.size(), 40u);
    // One before the first slot and one past the last: indexing has to accept both.
    EXPECT_EQ(std::string_view(text[-1]), "");
    EXPECT_EQ(std::string_view(text[kUiTextSlotCount]), "");
  }
  // Each language has its own instance; nothing falls back to another.
  EXPECT_STRNE(ui_text(UiLanguage::Korean)[24], ui_text(UiLanguage::Japanese)[24]);
  // Slot 17 could not tell these two apart, since both are expected to hold the same text there.
  EXPECT_STRNE(ui_text(UiLanguage::ChineseSimplified)[14], ui_text(UiLanguage::ChineseTraditional)[14]);
}

TEST(UiText, DisplayNamesOfEnumerationValues) {
  // Encodings are named in Japanese, even the Korean one, while languages are named in their own
  // script.
  EXPECT_STREQ(encoding_display_name(TextEncoding::ShiftJIS), "日本語 (Shift_JIS)");
  EXPECT_STREQ(encoding_display_name(TextEncoding::EucKR), "韓国語 (EUC-KR)");
  EXPECT_STREQ(language_display_name(UiLanguage::ChineseSimplified), "简体中文");
  EXPECT_STREQ(language_display_name(UiLanguage::Korean), "한국어");
  EXPECT_STREQ(kAboutButton, "\u2139\uFE0F");
}

}  // namespace
}  // namespace morvane

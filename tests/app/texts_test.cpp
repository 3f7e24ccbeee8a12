#include "app/texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "app/text_with_numbers.h"
#include "tests/support/openings.h"

namespace morvane {
namespace {

constexpr UiLanguage kLanguages[] = {UiLanguage::Japanese, UiLanguage::English, UiLanguage::ChineseSimplified,
                                     UiLanguage::ChineseTraditional, UiLanguage::Korean};

std::string_view slot(int number, UiLanguage language) { return text(static_cast<Text>(number), language); }

TEST(Texts, NumberedSlotsOfEachLanguage) {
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
    EXPECT_EQ(slot(c.slot, c.language), c.text);
  }
  EXPECT_EQ(Text::SettingsBoard, static_cast<Text>(22));
  EXPECT_EQ(Text::SettingsTopBranchCount, static_cast<Text>(44));
}

TEST(Texts, RulesThatHoldInEveryLanguage) {
  for (const UiLanguage language : kLanguages) {
    SCOPED_TRACE(language_name(language));
    EXPECT_EQ(slot(10, language), "|<");
    EXPECT_EQ(slot(13, language), ">|");
    EXPECT_EQ(slot(16, language), slot(42, language));
    EXPECT_EQ("⚙ " + std::string(slot(14, language)), slot(21, language));
    std::set<std::string_view> distinct;
    for (int number = 0; number < kNumberedSlotCount; ++number) {
      const std::string_view word = slot(number, language);
      EXPECT_EQ(word.find("\xEF\xBC\x9A"), std::string_view::npos) << "full-width colon in slot " << number;
      distinct.insert(word);
    }
    // Slots not meant to be equal never are: a row shifted while copying would show.
    EXPECT_GE(distinct.size(), 40u);
    for (int id = 0; id < kTextCount; ++id) EXPECT_NE(slot(id, language), "") << id;
    EXPECT_EQ(std::string_view(text(Text::Count, language)), "");
    EXPECT_EQ(std::string_view(text(static_cast<Text>(0xFFFF), language)), "");
  }
  // Each language has its own column; nothing falls back to another but a language out of
  // range, which gets Japanese.
  EXPECT_STRNE(text(Text::SettingsEncoding, UiLanguage::Korean), text(Text::SettingsEncoding, UiLanguage::Japanese));
  EXPECT_STRNE(text(Text::ToolbarSettingsHover, UiLanguage::ChineseSimplified),
               text(Text::ToolbarSettingsHover, UiLanguage::ChineseTraditional));
  EXPECT_EQ(text(Text::UnsavedQuestion, static_cast<UiLanguage>(kUiLanguageCount)),
            text(Text::UnsavedQuestion, UiLanguage::Japanese));
}

TEST(Texts, NamesOfEnumerationValues) {
  const auto named = [](Text id) { return std::string_view(text(id, UiLanguage::English)); };
  EXPECT_EQ(named(encoding_text(TextEncoding::ShiftJIS)), "日本語 (Shift_JIS)");
  EXPECT_EQ(named(encoding_text(TextEncoding::EucKR)), "韓国語 (EUC-KR)");
  EXPECT_EQ(named(encoding_short_text(TextEncoding::GBK)), "GBK");
  EXPECT_EQ(named(language_text(UiLanguage::ChineseSimplified)), "简体中文");
  EXPECT_EQ(named(language_text(UiLanguage::Korean)), "한국어");
  EXPECT_EQ(named(encoding_text(static_cast<TextEncoding>(kTextEncodingCount))), "");
  EXPECT_EQ(named(language_text(static_cast<UiLanguage>(kUiLanguageCount))), "");
  EXPECT_EQ(named(Text::ToolbarAbout), "\u2139\uFE0F");
}

TEST(Texts, OpeningsAreJapaneseInTheJapaneseInterfaceTranscribedInTheOthers) {
  const auto& openings = canonical_openings();
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.name);
    for (const UiLanguage language : kLanguages) {
      if (language == UiLanguage::Japanese) continue;
      EXPECT_STREQ(text(opening_text(opening), language), opening.name);
    }
  }
  const std::pair<int, std::string_view> japanese[] = {{3, "花月"}, {5, "雨月"}, {13, "長星"}, {25, "彗星"}};
  for (const auto& [index, name] : japanese) {
    EXPECT_EQ(text(opening_text(openings[static_cast<std::size_t>(index)]), UiLanguage::Japanese), name);
  }
  EXPECT_EQ(std::string_view(text(opening_text(Opening{}), UiLanguage::Japanese)), "");
}

TEST(Texts, PlacesOfNumbersAndNames) {
  for (const UiLanguage language : kLanguages) {
    SCOPED_TRACE(language_name(language));
    for (const Text counted : {Text::SearchMatchCount, Text::SearchListedFirst, Text::SearchNodesBelow,
                               Text::StatusTotalNodes}) {
      EXPECT_NE(std::string_view(text(counted, language)).find("{count}"), std::string_view::npos);
    }
    EXPECT_NE(std::string_view(text(Text::EncodingOffer, language)).find("{encoding}"), std::string_view::npos);
    EXPECT_NE(std::string_view(text(Text::ToolbarSearchHover, language)).find("Ctrl+F"), std::string_view::npos);
  }
  EXPECT_EQ(fill_number(text(Text::SearchMatchCount, UiLanguage::English), "count", 1234), "1234 matches");
  EXPECT_EQ(fill_number(text(Text::SearchMatchCount, UiLanguage::Korean), "count", 7), "7개 일치");
  EXPECT_EQ(fill_number("{a} and {a}, not {b}", "a", 10), "10 and 10, not {b}");
  EXPECT_EQ(fill_text("{a}{b}", "a", "{a}"), "{a}{b}") << "what is put in is not filled again";
}

// The questions' buttons are told apart by their words, and each language has its own.
TEST(Texts, AnswersOfAQuestionDifferFromEachOther) {
  std::set<std::string_view> questions;
  std::set<std::string_view> compressed_databases;
  for (const UiLanguage language : kLanguages) {
    SCOPED_TRACE(language_name(language));
    const std::set<std::string_view> unsaved = {text(Text::UnsavedSave, language), text(Text::UnsavedDiscard, language),
                                                text(Text::UnsavedCancel, language)};
    EXPECT_EQ(unsaved.size(), 3u);
    EXPECT_STRNE(text(Text::DeleteYes, language), text(Text::DeleteNo, language));
    questions.insert(text(Text::UnsavedQuestion, language));
    const std::string_view compressed = text(Text::DialogCompressedDatabase, language);
    EXPECT_NE(compressed.find("LZ4"), std::string_view::npos) << compressed;
    compressed_databases.insert(compressed);
  }
  EXPECT_EQ(questions.size(), static_cast<std::size_t>(kUiLanguageCount));
  EXPECT_EQ(compressed_databases.size(), static_cast<std::size_t>(kUiLanguageCount));
  EXPECT_STREQ(text(Text::UnsavedDiscard, UiLanguage::English), "Don't Save");
}

}  // namespace
}  // namespace morvane

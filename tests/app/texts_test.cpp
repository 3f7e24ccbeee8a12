/*
 * Checks the table of interface words, which has a row for each Text value and a column for each
 * language. Some tests pin exact wordings; others loop over kLanguages and hold every column to
 * common rules, such as no empty row, no word left in another language and no lost placeholder.
 * The lookups from encodings, languages, openings and file types to their rows are tested as well,
 * with Text::Count as the answer when there is no row. The last link is fill_number and fill_text,
 * which put values into the placeholders and choose the word form that goes with a number.
 */
#include "app/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

#include "app/text_with_numbers.h"
#include "core/utf8.h"
#include "formats/file_kinds.h"
#include "tests/support/openings.h"

namespace morvane {
namespace {

// The loops below cover only the languages listed here. One left out would be noticed in
// AnswersOfAQuestionDifferFromEachOther, which compares the number of different wordings with
// kUiLanguageCount.
constexpr UiLanguage kLanguages[] = {UiLanguage::Japanese, UiLanguage::English, UiLanguage::ChineseSimplified,
                                     UiLanguage::ChineseTraditional, UiLanguage::Korean,
                                     UiLanguage::Russian};

// Takes a row by its plain number. Returning a view makes == compare the words; the C strings
// text() gives would be compared by address.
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
  // Ties two names to their numbers, since the cases above would still pass if only the names had
  // moved.
  EXPECT_EQ(Text::SettingsBoard, static_cast<Text>(22));
  EXPECT_EQ(Text::SettingsTopBranchCount, static_cast<Text>(44));
}

TEST(Texts, RulesThatHoldInEveryLanguage) {
  for (const UiLanguage language : kLanguages) {
    SCOPED_TRACE(language_name(language));
    EXPECT_EQ(slot(10, language), "|<");
    EXPECT_EQ(slot(13, language), ">|");
    // The save button's hover names the three entries of its drop-down.
    for (const int entry : {41, 42, 43}) EXPECT_NE(slot(16, language).find(slot(entry, language)), std::string_view::npos);
    // Slot 21 is slot 14 with a gear and a space before it, so a change to one wording needs the
    // same change to the other.
    EXPECT_EQ("⚙ " + std::string(slot(14, language)), slot(21, language));
    std::set<std::string_view> distinct;
    // Only the numbered slots are held to the colon rule and counted for distinctness; the check
    // for empty words further down runs over all rows.
    for (int number = 0; number < kNumberedSlotCount; ++number) {
      const std::string_view word = slot(number, language);
      // The bytes are U+FF1A in UTF-8. Labels use the plain colon in every language, also where
      // the full-width one is usual.
      EXPECT_EQ(word.find("\xEF\xBC\x9A"), std::string_view::npos) << "full-width colon in slot " << number;
      distinct.insert(word);
    }
    // Slots not meant to be equal never are: a row shifted while copying would show.
    EXPECT_GE(distinct.size(), 40u);
    // A row added without a translation in some column would show as an empty label, so no row may
    // be empty in any language.
    for (int id = 0; id < kTextCount; ++id) EXPECT_NE(slot(id, language), "") << id;
    // Count and anything past it give an empty string, not null: a view built from a null pointer
    // would be undefined.
    EXPECT_EQ(std::string_view(text(Text::Count, language)), "");
    EXPECT_EQ(std::string_view(text(static_cast<Text>(0xFFFF), language)), "");
  }
  // Each language has its own column; nothing falls back to another but a language out of
  // range, which gets Japanese.
  EXPECT_STRNE(text(Text::SettingsEncoding, UiLanguage::Korean), text(Text::SettingsEncoding, UiLanguage::Japanese));
  EXPECT_STRNE(text(Text::ToolbarSettingsHover, UiLanguage::ChineseSimplified),
               text(Text::ToolbarSettingsHover, UiLanguage::ChineseTraditional));
  // Both sides are C strings, so this compares addresses: an unknown language gets the Japanese
  // entry itself, not merely equal words.
  EXPECT_EQ(text(Text::UnsavedQuestion, static_cast<UiLanguage>(kUiLanguageCount)),
            text(Text::UnsavedQuestion, UiLanguage::Japanese));
}

TEST(Texts, NamesOfEnumerationValues) {
  // Wraps the result in a view so that EXPECT_EQ compares words. The language is English unless a
  // case names another.
  const auto named = [](Text id, UiLanguage language = UiLanguage::English) {
    return std::string_view(text(id, language));
  };
  EXPECT_EQ(named(encoding_text(TextEncoding::ShiftJIS), UiLanguage::Japanese), "日本語 (Shift_JIS)");
  EXPECT_EQ(named(encoding_text(TextEncoding::EucKR), UiLanguage::Japanese), "韓国語 (EUC-KR)");
  EXPECT_EQ(named(encoding_text(TextEncoding::ShiftJIS)), "Japanese (Shift_JIS)");
  EXPECT_EQ(named(encoding_text(TextEncoding::Big5), UiLanguage::ChineseTraditional), "繁體中文 (Big5)");
  EXPECT_EQ(named(encoding_text(TextEncoding::GBK), UiLanguage::Korean), "중국어 간체 (GBK)");
  EXPECT_EQ(named(encoding_short_text(TextEncoding::GBK)), "GBK");
  // Language names stay in their own script whatever the interface language, so that users can
  // find theirs in a list they cannot otherwise read.
  EXPECT_EQ(named(language_text(UiLanguage::ChineseSimplified)), "简体中文");
  EXPECT_EQ(named(language_text(UiLanguage::Korean), UiLanguage::Japanese), "한국어");
  EXPECT_EQ(named(encoding_text(TextEncoding::Windows1251), UiLanguage::Japanese), "キリル文字 (Windows-1251)");
  EXPECT_EQ(named(encoding_short_text(TextEncoding::Windows1252)), "Windows-1252");
  // One past the last value, as a damaged setting might hold, gives an empty name instead of
  // reading outside the table.
  EXPECT_EQ(named(encoding_text(static_cast<TextEncoding>(kAllTextEncodingCount))), "");
  EXPECT_EQ(named(language_text(static_cast<UiLanguage>(kUiLanguageCount))), "");
  // U+2139 is the information sign; U+FE0F after it asks for the emoji form. Without the second
  // code point the sign may be drawn as plain text.
  EXPECT_EQ(named(Text::ToolbarAbout), "\u2139\uFE0F");
}

// The openings' rows are found by core's Latin names, so they follow core's list.
TEST(Texts, OpeningsInEachLanguagesOwnScript) {
  for (const Opening& opening : canonical_openings()) {
    SCOPED_TRACE(opening.name);
    // An opening without a row gives Count, whose text is empty. Stopping here names the missing
    // opening instead of reporting a mismatch with "".
    ASSERT_NE(opening_text(opening), Text::Count);
    EXPECT_STREQ(text(opening_text(opening), UiLanguage::English), opening.name);
  }
  struct Case {
    const char* name;
    std::array<std::string_view, kUiLanguageCount> names;
  };
  // The names stand in the order of the UiLanguage values, as they are indexed by the language
  // below. In Korean, Yusei and Ryusei sound the same, so the characters in brackets are what
  // tells them apart.
  const Case cases[] = {
      {"Kagetsu", {"花月", "Kagetsu", "花月", "花月", "화월", "Кагэцу"}},
      {"Shogetsu", {"松月", "Shogetsu", "松月", "松月", "송월", "Сёгэцу"}},
      {"Kyugetsu", {"丘月", "Kyugetsu", "丘月", "丘月", "구월", "Кюгэцу"}},
      {"Shingetsu", {"新月", "Shingetsu", "新月", "新月", "신월", "Сингэцу"}},
      {"Keigetsu", {"渓月", "Keigetsu", "溪月", "溪月", "계월", "Кэйгэцу"}},
      {"Gingetsu", {"銀月", "Gingetsu", "银月", "銀月", "은월", "Гингэцу"}},
      {"Rangetsu", {"嵐月", "Rangetsu", "岚月", "嵐月", "람월", "Рангэцу"}},
      {"Yusei", {"遊星", "Yusei", "游星", "遊星", "유성(遊星)", "Юсэй"}},
      {"Ryusei", {"流星", "Ryusei", "流星", "流星", "유성(流星)", "Рюсэй"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opening opening;
    // Only the name is set, which shows that the row is found by the name alone and by nothing
    // else in the Opening.
    opening.name = c.name;
    for (const UiLanguage language : kLanguages) {
      EXPECT_EQ(text(opening_text(opening), language), c.names[static_cast<std::size_t>(language)]);
    }
  }
  EXPECT_EQ(opening_text(Opening{}), Text::Count);
  Opening unknown;
  // The trailing space is enough to miss: names are matched exactly, not trimmed or by prefix.
  unknown.name = "Gingetsu ";
  EXPECT_EQ(opening_text(unknown), Text::Count);
}

// [SECTION] One language on screen

bool has_kana(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // The call moves `at` past the code point it read, which is what brings the loop to its end.
    const char32_t c = next_code_point(text, at);
    // Covers the hiragana and katakana blocks together. The middle dot U+30FB and the long vowel
    // mark U+30FC lie in this range, so they count as kana as well.
    if (c >= 0x3040 && c <= 0x30FF) return true;
  }
  return false;
}

bool has_hangul(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = next_code_point(text, at);
    // The block of ready-made Hangul syllables, in which ordinary Korean text is written. Single
    // jamo lie outside it and are not found.
    if (c >= 0xAC00 && c <= 0xD7A3) return true;
  }
  return false;
}

// Looks for ASCII letters only. Bytes of longer UTF-8 sequences are outside both ranges, so
// Cyrillic or Chinese text has none. Rows such as "|<" have no letters and may be the same in all
// languages.
bool has_letters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// A word left in another language: kana outside Japanese, Hangul outside Korean, or the
// English words themselves in another column. Only standard names are written alike.
TEST(Texts, EveryColumnIsWrittenInItsOwnLanguage) {
  // Rows listed here may equal the English words, but they are still checked for kana and Hangul.
  // A new row written alike in some language has to be added, or the last check below fails for
  // it.
  const std::set<Text> alike = {Text::RecordSgf,          Text::RecordPortalV1,        Text::RecordPortalV2,
                                Text::EncodingUtf8,       Text::EncodingShortShiftJis, Text::EncodingShortUtf8,
                                Text::EncodingShortGbk,   Text::EncodingShortBig5,     Text::EncodingShortEucKr,
                                Text::EncodingShortWindows1251, Text::EncodingShortWindows1252,
                                Text::LanguageEnglish,    Text::TextEditOk,            Text::AnalysisChance,
                                // The board's marks write evaluations as the database does.
                                Text::AnalysisMarkWin,    Text::AnalysisMarkLoss,      Text::ExplorerMarkScore};
  // Keys are named as the keys themselves are labelled, on keyboards sold in every language.
  const auto is_key_name = [](Text row) {
    // The range depends on the order of the enumeration: a row put between KeysOpen and KeysAbout
    // is exempt from all the checks below. The two other key rows lie outside it and are named
    // singly.
    return (row >= Text::KeysOpen && row <= Text::KeysAbout) || row == Text::KeysAnalysis || row == Text::KeysAddGames;
  };
  // These rows hold one script in every column, so the Korean name would fail the Hangul check in
  // the Japanese column. They are skipped altogether. LanguageEnglish needs only the exemption in
  // `alike`, having no kana or Hangul.
  const std::set<Text> own_names = {Text::LanguageJapanese, Text::LanguageChineseSimplified,
                                    Text::LanguageChineseTraditional, Text::LanguageKorean,
                                    Text::LanguageRussian};
  for (int id = 0; id < kTextCount; ++id) {
    const Text row = static_cast<Text>(id);
    if (own_names.contains(row) || is_key_name(row)) continue;
    SCOPED_TRACE("row " + std::to_string(id) + ": " + text(row, UiLanguage::English));
    const std::string_view english = text(row, UiLanguage::English);
    for (const UiLanguage language : kLanguages) {
      SCOPED_TRACE(language_name(language));
      const std::string_view shown = text(row, language);
      if (language != UiLanguage::Japanese) {
        EXPECT_FALSE(has_kana(shown)) << shown;
      }
      if (language != UiLanguage::Korean) {
        EXPECT_FALSE(has_hangul(shown)) << shown;
      }
      // A cell equal to the English one is most likely untranslated. That says something only if
      // the English has letters and the row is not listed as written alike.
      if (language != UiLanguage::English && has_letters(english) && !alike.contains(row)) {
        EXPECT_NE(shown, english);
      }
    }
  }
}

// What a language was first given in stays exactly so, word for word.
TEST(Texts, FirstWordingsStayAsTheyWere) {
  struct Case {
    Text id;
    UiLanguage language;
    std::string_view text;
  };
  // Spaces at the ends belong to the wording: "Coordinate: " is followed by a value, and " (Total
  // Nodes: {count})" follows other text. The comparison is exact, so losing one fails here.
  const Case cases[] = {
      {Text::ToolbarTextEditHover, UiLanguage::English, "Text Edit Mode"},
      {Text::ToolbarAboutHover, UiLanguage::English, "About"},
      {Text::ToolbarImageHover, UiLanguage::Japanese, "画像として保存"},
      {Text::ToolbarGifHover, UiLanguage::Japanese, "GIFアニメとして保存"},
      {Text::ImageMenuWholeBoard, UiLanguage::Japanese, "盤面全体を保存"},
      {Text::ImageMenuSelectedArea, UiLanguage::Japanese, "範囲を指定して保存"},
      {Text::DialogRenjuFiles, UiLanguage::English, "Renju Files"},
      {Text::DialogRenLibFiles, UiLanguage::English, "RenLib files"},
      {Text::DialogYixinDatabase, UiLanguage::English, "Yixin database"},
      {Text::DialogPngImage, UiLanguage::English, "PNG Image"},
      {Text::DialogGifImage, UiLanguage::English, "GIF Image"},
      {Text::TextEditTitle, UiLanguage::English, "Text Edit"},
      {Text::TextEditCoordinate, UiLanguage::English, "Coordinate: "},
      {Text::TextEditOk, UiLanguage::English, "OK"},
      {Text::TextEditCancel, UiLanguage::English, "Cancel"},
      {Text::GifTitle, UiLanguage::Japanese, "GIF保存詳細設定"},
      {Text::GifIntervalLabel, UiLanguage::Japanese, "更新間隔(秒): "},
      {Text::GifFirstHoldLabel, UiLanguage::Japanese, "最初フレーム静止(秒): "},
      {Text::GifLastHoldLabel, UiLanguage::Japanese, "最終フレーム静止(秒): "},
      {Text::AboutTitle, UiLanguage::English, "About Morvane"},
      {Text::AboutLicenceHeading, UiLanguage::English, "License Information"},
      {Text::AboutLicenceName, UiLanguage::English, "GNU General Public License version 3"},
      {Text::EncodingGbk, UiLanguage::Japanese, "中国語簡体字 (GBK)"},
      {Text::EncodingBig5, UiLanguage::Japanese, "中国語繁体字 (Big5)"},
      {Text::StatusTotalNodes, UiLanguage::English, " (Total Nodes: {count})"},
      {Text::StatusLoadTime, UiLanguage::English, " [Load time: {seconds}s]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text(c.id, c.language), c.text);
  }
}

TEST(Texts, PlacesOfNumbersAndNames) {
  for (const UiLanguage language : kLanguages) {
    SCOPED_TRACE(language_name(language));
    // A translation that loses or misspells its placeholder still reads well, but the number never
    // appears. Looking for the exact name in braces in every column catches that.
    for (const Text counted : {Text::SearchMatchCount, Text::SearchListedFirst, Text::SearchNodesBelow,
                               Text::StatusTotalNodes}) {
      EXPECT_NE(std::string_view(text(counted, language)).find("{count}"), std::string_view::npos);
    }
    EXPECT_NE(std::string_view(text(Text::EncodingOffer, language)).find("{encoding}"), std::string_view::npos);
    EXPECT_NE(std::string_view(text(Text::DropRefused, language)).find("{extensions}"), std::string_view::npos);
    for (const Text counted : {Text::AnalysisWinIn, Text::AnalysisLossIn, Text::AnalysisChance, Text::AnalysisMarkWin,
                               Text::AnalysisMarkLoss, Text::AnalysisBranchProgress, Text::OutcomeVerdictStored,
                               Text::OutcomeBranchAnalysed, Text::OutcomeBranchCancelled}) {
      EXPECT_NE(std::string_view(text(counted, language)).find("{count}"), std::string_view::npos);
    }
    EXPECT_NE(std::string_view(text(Text::AnalysisBranchProgress, language)).find("{total}"), std::string_view::npos);
    EXPECT_NE(std::string_view(text(Text::AnalysisTimeLeft, language)).find("{time}"), std::string_view::npos);
    // Walks the enumeration from the first engine failure to the last, so a row inserted between
    // them must name {file} too. The order of the values matters here.
    for (Text failed = Text::OutcomeEngineCannotStart; failed <= Text::OutcomeEngineRefused;
         failed = static_cast<Text>(static_cast<int>(failed) + 1)) {
      EXPECT_NE(std::string_view(text(failed, language)).find("{file}"), std::string_view::npos);
    }
    // Only these two failures also give a reason.
    for (const Text reasoned : {Text::OutcomeEngineCannotStart, Text::OutcomeEngineRefused}) {
      EXPECT_NE(std::string_view(text(reasoned, language)).find("{reason}"), std::string_view::npos);
    }
    // The keys come on a line of their own under a hover text, which names none itself.
    for (const Text hover : {Text::ToolbarSettingsHover, Text::ToolbarOpenHover, Text::ToolbarSaveHover,
                             Text::ToolbarUndoAllHover, Text::ToolbarUndoOneHover, Text::ToolbarRedoOneHover,
                             Text::ToolbarRedoAllHover, Text::ToolbarSearchHover, Text::ToolbarAboutHover,
                             Text::ToolbarAnalysisHover}) {
      EXPECT_EQ(std::string_view(text(hover, language)).find("Ctrl+"), std::string_view::npos) << text(hover, language);
    }
  }
  // Here the real wordings are filled; the short patterns below test the filling itself. Digits
  // are grouped in threes from 1,000 on, so 999 stays as it is.
  EXPECT_EQ(fill_number(text(Text::SearchMatchCount, UiLanguage::English), "count", 1234), "1,234 matches");
  EXPECT_EQ(fill_number(text(Text::SearchMatchCount, UiLanguage::Korean), "count", 7), "7개 일치");
  EXPECT_EQ(fill_number("{n}", "n", 999), "999");
  EXPECT_EQ(fill_number("{n}", "n", 1000), "1,000");
  EXPECT_EQ(fill_number("{n}", "n", 0), "0");
  // The largest 64-bit value: the count must be taken as unsigned and grouped over its full length
  // of twenty digits.
  EXPECT_EQ(fill_number("{n}", "n", 18446744073709551615u), "18,446,744,073,709,551,615");
  // Every place with the given name is filled, and places with another name stay for a later call.
  EXPECT_EQ(fill_number("{a} and {a}, not {b}", "a", 10), "10 and 10, not {b}");
  // The value put in is itself "{a}". Filling again from the start would find it each time and
  // never finish; a file name with braces must come out as it is.
  EXPECT_EQ(fill_text("{a}{b}", "a", "{a}"), "{a}{b}") << "what is put in is not filled again";
}

// A word that follows the number takes the form the language gives it, and Russian
// groups digits with a no-break space.
TEST(Texts, WordsAgreeWithTheirNumbers) {
  struct Case {
    std::uint64_t number;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {0, "0 games", "0 партий"},          {1, "1 game", "1 партия"},           {2, "2 games", "2 партии"},
      {4, "4 games", "4 партии"},          {5, "5 games", "5 партий"},          {11, "11 games", "11 партий"},
      {12, "12 games", "12 партий"},       {14, "14 games", "14 партий"},       {21, "21 games", "21 партия"},
      {22, "22 games", "22 партии"},       {101, "101 games", "101 партия"},    {111, "111 games", "111 партий"},
      {48210, "48,210 games", "48\u00A0210 партий"}, {1000001, "1,000,001 games", "1\u00A0000\u00A0001 партия"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(fill_number("{n} {n:game|games}", "n", c.number), c.english);
    // The language is not passed to either call. The patterns alone differ: two forms here would
    // follow the English rule, three follow the Russian one and bring the no-break space between
    // the digit groups.
    EXPECT_EQ(fill_number("{n} {n:партия|партии|партий}", "n", c.number), c.russian);
  }
  // A single form serves for any number, as in languages whose nouns do not change with it.
  EXPECT_EQ(fill_number("{n}{n:局}", "n", 5), "5局");
  EXPECT_EQ(fill_number("{m:a|b} {n}", "n", 7), "{m:a|b} 7") << "another number's forms wait for it";
}

// The questions' buttons are told apart by their words, and each language has its own.
TEST(Texts, AnswersOfAQuestionDifferFromEachOther) {
  // These two sets are filled across all languages and counted after the loop, so two languages
  // sharing a wording make a set too small. The set of answers inside the loop starts anew and
  // compares the buttons of one language.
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
    // The compression's name is the same in every language, so it must be found in each wording
    // while the wordings around it differ.
    EXPECT_NE(compressed.find("LZ4"), std::string_view::npos) << compressed;
    compressed_databases.insert(compressed);
  }
  EXPECT_EQ(questions.size(), static_cast<std::size_t>(kUiLanguageCount));
  EXPECT_EQ(compressed_databases.size(), static_cast<std::size_t>(kUiLanguageCount));
  EXPECT_STREQ(text(Text::UnsavedDiscard, UiLanguage::English), "Don't Save");
}

// The save dialog names each type, every one differently, in every language.
TEST(Texts, EveryFileTypeHasANameOfItsOwn) {
  for (const UiLanguage language : kLanguages) {
    SCOPED_TRACE(language_name(language));
    std::set<std::string_view> names;
    for (const FileType type : file_types()) {
      // Count would give the empty word. Stopping at the type without a row is clearer than the
      // failed counts below.
      ASSERT_NE(file_type_text(type), Text::Count);
      names.insert(text(file_type_text(type), language));
    }
    // The set drops repeats, so equal sizes mean that no two types share a name within this
    // language. Otherwise the dialog would offer two entries that look the same.
    EXPECT_EQ(names.size(), file_types().size());
    EXPECT_EQ(names.count(""), 0u);
  }
  // The row depends on the kind and the form together: a database in LZ4 form has its own name,
  // and the same form with a library has no row.
  EXPECT_STREQ(text(file_type_text({FileKind::Database, DatabaseForm::Lz4}), UiLanguage::English),
               "Yixin database (LZ4 compressed)");
  EXPECT_EQ(file_type_text({FileKind::Library, DatabaseForm::Lz4}), Text::Count);  // no such type
}

}  // namespace
}  // namespace morvane

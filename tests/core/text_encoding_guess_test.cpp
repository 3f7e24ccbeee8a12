#include "core/text_encoding_guess.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

std::optional<TextEncoding> guess(const std::vector<std::string>& texts,
                                  std::optional<TextEncoding> declared = std::nullopt) {
  TextEncodingGuess g;
  for (const std::string& text : texts) g.add(text);
  return g.likely_encoding(declared);
}

// Record texts as players write them, stored in each legacy encoding. Every one of them
// is also mostly valid in the other encodings, which is what makes the choice hard.
TEST(TextEncodingGuess, RecognisesEachLegacyEncodingFromItsOwnTexts) {
  struct Case {
    const char* language;
    std::vector<const char*> texts;
    TextEncoding stored_as;
  };
  const Case cases[] = {
      {"Japanese", {"黒先勝ち", "三々禁手なので白の勝ちです", "この手が好手"}, TextEncoding::ShiftJIS},
      {"Simplified Chinese", {"黑先必胜", "这是一个好局面，白棋必须防守", "冲四"}, TextEncoding::GBK},
      {"Traditional Chinese", {"黑先必勝", "這是一個好局面，白棋必須防守", "衝四"}, TextEncoding::Big5},
      {"Korean", {"흑이 이기는 수입니다", "백은 막아야 한다", "좋은 수"}, TextEncoding::EucKR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    std::vector<std::string> stored = {"a1", "VCF"};  // ASCII texts weigh nothing
    for (const char* text : c.texts) stored.push_back(encode_for_storage(text, c.stored_as));
    EXPECT_EQ(guess(stored), c.stored_as);
  }
}

// Russian and Western texts in their code pages, and the East Asian ones above with them:
// a code page decodes every byte, so it must win on the shape of its words alone.
TEST(TextEncodingGuess, TellsTheSingleByteCodePagesFromTheEastAsianOnes) {
  struct Case {
    const char* language;
    std::vector<const char*> texts;
    TextEncoding stored_as;
  };
  const Case cases[] = {
      {"Russian", {"Иванов Пётр", "Чемпионат России, 2 тур", "Белые выигрывают"}, TextEncoding::Windows1251},
      {"a Russian name alone", {"Сушков"}, TextEncoding::Windows1251},
      {"Russian with Latin words", {"Турнир Moscow Open", "Судья: Петров"}, TextEncoding::Windows1251},
      {"Ukrainian", {"Київ", "Гравець: Коваленко"}, TextEncoding::Windows1251},
      {"Western", {"José Müller", "Très bien joué", "Ørjan Sørensen"}, TextEncoding::Windows1252},
      {"a Western name alone", {"Björn"}, TextEncoding::Windows1252},
      {"Japanese", {"黒先勝ち", "三々禁手なので白の勝ちです", "この手が好手"}, TextEncoding::ShiftJIS},
      {"Simplified Chinese", {"黑先必胜", "这是一个好局面，白棋必须防守", "冲四"}, TextEncoding::GBK},
      {"Traditional Chinese", {"黑先必勝", "這是一個好局面，白棋必須防守", "衝四"}, TextEncoding::Big5},
      {"Korean", {"흑이 이기는 수입니다", "백은 막아야 한다", "좋은 수"}, TextEncoding::EucKR},
      {"short Chinese", {"黑胜", "好"}, TextEncoding::GBK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    std::vector<std::string> stored = {"a1", "VCF"};
    for (const char* text : c.texts) stored.push_back(encode_for_storage(text, c.stored_as));
    EXPECT_EQ(guess(stored), c.stored_as);
  }
}

TEST(TextEncodingGuess, Utf8WhenEveryTextIsValidUtf8) {
  EXPECT_EQ(guess({"黑先必胜", "plain", "흑"}), TextEncoding::UTF8);
  // One text that is not UTF-8 sends the guess to the legacy encodings.
  EXPECT_EQ(guess({"黑先必胜", encode_for_storage("这是一个好局面", TextEncoding::GBK)}), TextEncoding::GBK);
  // Overlong forms and surrogates are not UTF-8.
  EXPECT_NE(guess({"\xC0\xAF"}), TextEncoding::UTF8);
  EXPECT_NE(guess({"\xED\xA0\x80"}), TextEncoding::UTF8);
  EXPECT_NE(guess({"\xE4\xB9"}), TextEncoding::UTF8);  // cut short
}

TEST(TextEncodingGuess, NothingToGoByGivesNoGuess) {
  EXPECT_EQ(guess({}), std::nullopt);
  EXPECT_EQ(guess({"Transition to opening D7", "a1", ""}), std::nullopt);
  // A byte-order mark decides how its text is shown, whatever the setting.
  EXPECT_EQ(guess({"\xEF\xBB\xBF黑先", std::string("\xFF\xFE\x11\x9E", 4)}), std::nullopt);
  // Texts that every candidate decodes alike, and none better than another.
  EXPECT_EQ(guess({"\x80"}), std::nullopt);
}

TEST(TextEncodingGuess, ADeclaredCharsetDecidesWhenTheTextsAreNotAllAscii) {
  const std::string gbk = encode_for_storage("这是一个好局面", TextEncoding::GBK);
  EXPECT_EQ(guess({gbk}, TextEncoding::Big5), TextEncoding::Big5);
  EXPECT_EQ(guess({"ascii only"}, TextEncoding::UTF8), std::nullopt);
}

TEST(TextEncodingGuess, EveryTextCountsForUtf8EvenPastTheLegacySample) {
  std::vector<std::string> texts;
  for (std::size_t bytes = 0; bytes <= TextEncodingGuess::kLegacySampleBytes; bytes += 16) {
    std::string text = "黑先必胜 ";
    text += std::to_string(bytes);
    texts.push_back(std::move(text));
  }
  EXPECT_EQ(guess(texts), TextEncoding::UTF8);
  texts.push_back(encode_for_storage("这是一个好局面", TextEncoding::GBK));
  EXPECT_NE(guess(texts), TextEncoding::UTF8);
}

TEST(CharsetLabels, NameTheEncodingsInTheirUsualSpellings) {
  struct Case {
    const char* label;
    std::optional<TextEncoding> encoding;
  };
  const Case cases[] = {
      {"UTF-8", TextEncoding::UTF8},      {"utf8", TextEncoding::UTF8},         {"Shift_JIS", TextEncoding::ShiftJIS},
      {"cp932", TextEncoding::ShiftJIS},  {"GB2312", TextEncoding::GBK},        {"gb18030", TextEncoding::GBK},
      {"Big5", TextEncoding::Big5},       {"EUC-KR", TextEncoding::EucKR},      {"cp949", TextEncoding::EucKR},
      {"windows-1251", TextEncoding::Windows1251}, {"CP1251", TextEncoding::Windows1251},
      {"windows-1252", TextEncoding::Windows1252}, {"ISO-8859-1", TextEncoding::Windows1252},
      {"latin1", TextEncoding::Windows1252},       {"US-ASCII", TextEncoding::Windows1252},
      {"koi8-r", std::nullopt},           {"", std::nullopt},                   {"UTF-16", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(encoding_of_charset_label(c.label), c.encoding);
  }
}

}  // namespace
}  // namespace morvane

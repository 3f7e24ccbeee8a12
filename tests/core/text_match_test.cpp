#include "core/text_match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

TEST(TextMatch, FoldsByUnicodeSimpleCaseFolding) {
  struct Case {
    char32_t c;
    char32_t folded;
    const char* why;
  };
  const std::vector<Case> cases = {
      {U'A', U'a', "ASCII"},
      {U'z', U'z', "lower case stays"},
      {U'\u00C9', U'\u00E9', "Latin-1 É"},
      {U'\u00DF', U'\u00DF', "ß has only a full folding (ss), left alone"},
      {U'\u1E9E', U'\u00DF', "capital sharp s"},
      {U'\u017F', U's', "long s folds though it has no lower case"},
      {U'\u00B5', U'\u03BC', "micro sign folds to Greek mu"},
      {U'\u03A3', U'\u03C3', "Greek capital sigma"},
      {U'\u03C2', U'\u03C3', "final sigma folds to sigma"},
      {U'\u0416', U'\u0436', "Cyrillic Zhe"},
      {U'\u0401', U'\u0451', "Cyrillic Yo"},
      {U'I', U'i', "I folds to dotted i, not Turkish dotless"},
      {U'\u0130', U'\u0130', "capital I with dot has only Turkic and full foldings"},
      {U'\u0131', U'\u0131', "dotless i has no folding"},
      {U'\u212A', U'k', "Kelvin sign"},
      {U'\uFF21', U'\uFF41', "fullwidth A"},
      {U'\u3042', U'\u3042', "hiragana has no case"},
      {U'\u9023', U'\u9023', "Han has no case"},
      {U'\uD55C', U'\uD55C', "Hangul has no case"},
      {U'\U00010400', U'\U00010428', "Deseret, beyond the BMP"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fold_case(c.c), c.folded) << c.why;
  }
}

TEST(TextMatch, FindsTheQueryWhateverItsCase) {
  struct Case {
    const char* query;
    const char* text;
    std::optional<std::size_t> at;  // in characters
  };
  const std::vector<Case> cases = {
      {"vcf", "Black wins by VCF", 14},
      {"ΣΟΦΊΑ", "η σοφία", 2},
      {"σοφίας", "ΣΟΦΊΑΣ", 0},            // final sigma against capital sigma
      {"ДОМ", "мой дом", 4},
      {"straße", "STRASSE", std::nullopt},  // simple folding only: no ß = ss
      {"İstanbul", "istanbul", std::nullopt},
      {"ISTANBUL", "ıstanbul", std::nullopt},
      {"istanbul", "ISTANBUL", 0},
      {"必胜", "金通7打黑必胜", 5},
      {"はな", "ハナ", std::nullopt},        // kana of the two scripts are different letters
      {"", "anything", std::nullopt},      // an empty query finds nothing
      {"longer than the text", "short", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in " + c.text);
    EXPECT_EQ(TextQuery(c.query).find_in(c.text), c.at);
  }
}

TEST(TextMatch, MalformedBytesReadAsReplacementCharacters) {
  EXPECT_EQ(code_points_of("a\xFF" "b\xE3\x81"), (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
  EXPECT_EQ(utf8_of(code_points_of("h8 – 黒番")), "h8 – 黒番");
  EXPECT_EQ(TextQuery("\xFF").find_in("x\xFE"), 1u);  // U+FFFD on both sides
}

TEST(TextMatch, ExcerptKeepsTheTextsOwnCaseAndCutsTheContext) {
  const TextQuery query("vcf");
  const auto whole = excerpt_of_match("Black wins by VCF.", query, 40);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->before, "Black wins by ");
  EXPECT_EQ(whole->matched, "VCF");
  EXPECT_EQ(whole->after, ".");

  const auto cut = excerpt_of_match("first line\r\nthen a VCF\tin twelve moves", query, 5);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->before, "…en a ");
  EXPECT_EQ(cut->after, " in t…");

  const auto cjk = excerpt_of_match("黑先必胜的变化很多", TextQuery("必胜"), 2);
  ASSERT_TRUE(cjk);
  EXPECT_EQ(cjk->before, "黑先");
  EXPECT_EQ(cjk->matched, "必胜");
  EXPECT_EQ(cjk->after, "的变…");

  EXPECT_FALSE(excerpt_of_match("nothing here", query, 5));
}

}  // namespace
}  // namespace morvane

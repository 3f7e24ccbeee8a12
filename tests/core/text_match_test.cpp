#include "core/text_match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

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
  // A sequence cut short is one U+FFFD, however many of its bytes are there.
  EXPECT_EQ(code_points_of("a\xFF" "b\xE3\x81"), (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD}));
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

  // A control character a program left in a comment has no look of its own: it goes, and
  // the text around it reads on.
  const auto controlled = excerpt_of_match("VC\x08" "F then\x7F VCF\x01!\xC2\x85", query, 20);
  ASSERT_TRUE(controlled);
  EXPECT_EQ(controlled->before, "VCF then ");
  EXPECT_EQ(controlled->after, "!");

  EXPECT_FALSE(excerpt_of_match("nothing here", query, 5));
}

}  // namespace
}  // namespace morvane

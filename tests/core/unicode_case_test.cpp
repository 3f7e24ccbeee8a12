#include "core/unicode_case.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvane {
namespace {

// Folding is what the search compares by, lower case what font names are compared by; the
// two differ exactly where folding goes further (ſ, µ, ς) or lower-casing does (İ).
TEST(UnicodeCase, SimpleFoldingAndSimpleLowerCase) {
  struct Case {
    char32_t c;
    char32_t folded;
    char32_t lower;
    const char* why;
  };
  const std::vector<Case> cases = {
      {U'A', U'a', U'a', "ASCII"},
      {U'z', U'z', U'z', "lower case stays"},
      {U'\u00C9', U'\u00E9', U'\u00E9', "Latin-1 É"},
      {U'\u00DF', U'\u00DF', U'\u00DF', "ß has only a full folding (ss), left alone"},
      {U'\u1E9E', U'\u00DF', U'\u00DF', "capital sharp s"},
      {U'\u017F', U's', U'\u017F', "long s folds though it has no lower case"},
      {U'\u00B5', U'\u03BC', U'\u00B5', "micro sign folds to Greek mu"},
      {U'\u03A3', U'\u03C3', U'\u03C3', "Greek capital sigma"},
      {U'\u03C2', U'\u03C3', U'\u03C2', "final sigma folds to sigma"},
      {U'\u0416', U'\u0436', U'\u0436', "Cyrillic Zhe"},
      {U'\u0401', U'\u0451', U'\u0451', "Cyrillic Yo"},
      {U'I', U'i', U'i', "I folds to dotted i, not Turkish dotless"},
      {U'\u0130', U'\u0130', U'i', "capital I with dot: only Turkic and full foldings, but a lower case"},
      {U'\u0131', U'\u0131', U'\u0131', "dotless i has no folding"},
      {U'\u212A', U'k', U'k', "Kelvin sign"},
      {U'\uFF21', U'\uFF41', U'\uFF41', "fullwidth A"},
      {U'\u3042', U'\u3042', U'\u3042', "hiragana has no case"},
      {U'\u9023', U'\u9023', U'\u9023', "Han has no case"},
      {U'\uD55C', U'\uD55C', U'\uD55C', "Hangul has no case"},
      {U'\U00010400', U'\U00010428', U'\U00010428', "Deseret, beyond the BMP"},
      {U'\U0001E921', U'\U0001E943', U'\U0001E943', "Adlam, the last entry of both tables"},
      {U'\U0010FFFF', U'\U0010FFFF', U'\U0010FFFF', "past the last entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(fold_case(c.c), c.folded);
    EXPECT_EQ(to_lower(c.c), c.lower);
  }
}

}  // namespace
}  // namespace morvane

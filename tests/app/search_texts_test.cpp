/*
 * Checks the search window's texts in each interface language: no text is empty, counted texts
 * keep their {count} place, and fill_number puts numbers into them. The languages are walked by
 * casting 0 to kUiLanguageCount - 1.
 */
#include "app/search_texts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "app/text_with_numbers.h"

namespace morvane {
namespace {

// The size must match the list: with fewer texts the array would end in null pointers, which
// strlen cannot take.
std::array<const char*, 15> fields(const SearchTexts& t) {
  return {t.search_hover,  t.window_title,      t.query_hint,     t.match_count,        t.listed_first,
          t.comment_field, t.board_text_field,  t.searching,      t.cancel,             t.cancelled,
          t.elsewhere_heading, t.nodes_below,   t.start_of_line,  t.position_not_stored, t.shown_marker};
}

TEST(SearchTexts, EveryLanguageHasEveryTextWithItsNumberPlaces) {
  for (int i = 0; i < kUiLanguageCount; ++i) {
    const SearchTexts& t = search_texts(static_cast<UiLanguage>(i));
    for (const char* text : fields(t)) EXPECT_GT(std::strlen(text), 0u) << "language " << i;
    for (const char* counted : {t.match_count, t.listed_first, t.nodes_below}) {
      EXPECT_NE(std::string(counted).find("{count}"), std::string::npos) << counted;
    }
    EXPECT_NE(std::string(t.search_hover).find("Ctrl+F"), std::string::npos);
  }
  // One past the last language falls back to the Japanese object itself, hence the compared
  // addresses.
  EXPECT_EQ(&search_texts(static_cast<UiLanguage>(kUiLanguageCount)), &search_texts(UiLanguage::Japanese));
}

TEST(SearchTexts, NumbersFillTheirPlaces) {
  EXPECT_EQ(fill_number(search_texts(UiLanguage::English).match_count, "count", 1234), "1234 matches");
  EXPECT_EQ(fill_number(search_texts(UiLanguage::Korean).match_count, "count", 7), "7개 일치");
  EXPECT_EQ(fill_number("{a} and {a}, not {b}", "a", 10), "10 and 10, not {b}");
}

}  // namespace
}  // namespace morvane

/*
 * Checks that one opening's name appears in Japanese for the Japanese interface and in Latin
 * letters for four others.
 */
#include "app/opening_names.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(OpeningNames, JapaneseInTheJapaneseInterfaceTranscribedInTheOthers) {
  const Opening& kagetsu = canonical_openings()[3];
  EXPECT_STREQ(opening_name(kagetsu, UiLanguage::Japanese), "花月");
  for (const UiLanguage language : {UiLanguage::English, UiLanguage::ChineseSimplified,
                                    UiLanguage::ChineseTraditional, UiLanguage::Korean}) {
    EXPECT_STREQ(opening_name(kagetsu, language), "Kagetsu");
  }
  // A value that names no language falls back to the Japanese name.
  EXPECT_STREQ(opening_name(kagetsu, static_cast<UiLanguage>(9)), "花月");
}

}  // namespace
}  // namespace morvane

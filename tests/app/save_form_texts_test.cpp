/*
 * Checks that the file filter name for compressed databases mentions LZ4 and differs in every
 * interface language.
 */
#include "app/save_form_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace morvane {
namespace {

TEST(SaveFormTexts, EveryLanguageNamesTheCompressedDatabase) {
  std::set<std::string> names;
  for (int language = 0; language < kUiLanguageCount; ++language) {
    const std::string name = save_form_texts(static_cast<UiLanguage>(language)).compressed_database_filter;
    EXPECT_NE(name.find("LZ4"), std::string::npos) << name;
    names.insert(name);
  }
  // Two languages sharing a name would leave the set smaller than the language count.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kUiLanguageCount));
  // A value outside the enum falls back to Japanese.
  EXPECT_STREQ(save_form_texts(static_cast<UiLanguage>(9)).compressed_database_filter,
               save_form_texts(UiLanguage::Japanese).compressed_database_filter);
}

}  // namespace
}  // namespace morvane

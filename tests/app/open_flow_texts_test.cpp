/*
 * Goes through the open-flow texts of each interface language, checking that none is missing and
 * that the three button labels differ. It then compares the languages with each other and tries a
 * value past the last one.
 */
#include "app/open_flow_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace morvane {
namespace {

TEST(OpenFlowTexts, EveryLanguageIsCompleteAndItsButtonsDifferFromEachOther) {
  std::set<std::string_view> messages;
  for (int language = 0; language < kUiLanguageCount; ++language) {
    SCOPED_TRACE(language);
    const OpenFlowTexts& texts = open_flow_texts(static_cast<UiLanguage>(language));
    for (const char* text : {texts.unsaved_title, texts.unsaved_message, texts.save_button, texts.discard_button,
                             texts.cancel_button, texts.recent_files_hover, texts.no_recent_files,
                             texts.refused_drop}) {
      // This must stop the test on null, since building a string_view from a null pointer is
      // undefined.
      ASSERT_NE(text, nullptr);
      EXPECT_FALSE(std::string_view(text).empty());
    }
    // The buttons are told apart by their labels, in the window and in tests.
    const std::set<std::string_view> buttons = {texts.save_button, texts.discard_button, texts.cancel_button};
    EXPECT_EQ(buttons.size(), 3u);
    messages.insert(texts.unsaved_message);
  }
  // The set compares characters, not pointers, so two languages sharing a message would make it
  // smaller.
  EXPECT_EQ(messages.size(), static_cast<std::size_t>(kUiLanguageCount)) << "each language has its own words";
  // Equal addresses show that an unknown language gets the Japanese table itself.
  EXPECT_EQ(&open_flow_texts(static_cast<UiLanguage>(kUiLanguageCount)), &open_flow_texts(UiLanguage::Japanese));
  EXPECT_STREQ(open_flow_texts(UiLanguage::English).discard_button, "Don't Save");
}

}  // namespace
}  // namespace morvane

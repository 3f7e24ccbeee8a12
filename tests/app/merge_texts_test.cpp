/*
 * Builds the merge report in each UI language and checks that both counts were filled in.
 */
#include "app/merge_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

TEST(MergeTexts, TheReportNamesBothCountsInEveryLanguage) {
  // Neither number contains the other's digits, so one count cannot pass for the other.
  const MergeCounts counts{1500, 27};
  for (int i = 0; i < kUiLanguageCount; ++i) {
    const auto language = static_cast<UiLanguage>(i);
    EXPECT_FALSE(std::string(merge_texts(language).add_library_hover).empty());
    const std::string report = merge_report(counts, language);
    EXPECT_NE(report.find("1500"), std::string::npos) << report;
    EXPECT_NE(report.find("27"), std::string::npos) << report;
    // A brace left in the report would be a placeholder that was not replaced.
    EXPECT_EQ(report.find('{'), std::string::npos) << report;
  }
  EXPECT_EQ(merge_report(counts, UiLanguage::English), "Added 1500 nodes and 27 texts");
  EXPECT_EQ(merge_report(counts, static_cast<UiLanguage>(9)), merge_report(counts, UiLanguage::Japanese));
}

}  // namespace
}  // namespace morvane

#include "app/document.h"

#include <gtest/gtest.h>

#include <string>

#include "app/viewer_app.h"
#include "samples.h"

namespace morvane {
namespace {

TEST(EncodingOffer, OffersWhatTheTextsLookLikeOnlyWhileAnotherIsSelected) {
  ViewerApp app;
  EXPECT_EQ(offered_encoding(app), std::nullopt);  // nothing loaded, nothing judged
  app.document.texts_encoding = TextEncoding::GBK;
  app.settings.text_encoding = TextEncoding::ShiftJIS;
  EXPECT_EQ(offered_encoding(app), TextEncoding::GBK);
  EXPECT_EQ(encoding_offer_text(TextEncoding::GBK, UiLanguage::English), "Texts look like GBK: use it");

  accept_offered_encoding(app);
  EXPECT_EQ(app.settings.text_encoding, TextEncoding::GBK);
  EXPECT_EQ(offered_encoding(app), std::nullopt);
  accept_offered_encoding(app);  // nothing left to accept
  EXPECT_EQ(app.settings.text_encoding, TextEncoding::GBK);
}

TEST(EncodingOffer, EveryLanguageNamesTheEncodingInItsOffer) {
  for (int language = 0; language <= kUiLanguageCount; ++language) {
    const std::string text = encoding_offer_text(TextEncoding::EucKR, static_cast<UiLanguage>(language));
    EXPECT_NE(text.find("EUC-KR"), std::string::npos) << text;
  }
}

// The samples as the program loads them, with the first-start setting (Shift_JIS).
TEST(EncodingOffer, RecognisesTheSamples) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  struct Case {
    const char* file;
    std::optional<TextEncoding> looks_like;
  };
  const Case cases[] = {
      {"shuxingge_opening_guide_gbk.lib", TextEncoding::GBK},
      {"Allrenjuopenings.lib", TextEncoding::GBK},
      {"jiutian_guide_v5-1_lz4.db", TextEncoding::UTF8},
      {"jiutian_guide_v5-1_uncompressed.db", TextEncoding::UTF8},
      {"D4.lib", std::nullopt},  // ASCII only
      {"VCF.lib", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ViewerApp app;
    ASSERT_TRUE(open_record_file(app, samples / c.file).ok());
    EXPECT_EQ(app.document.texts_encoding, c.looks_like);
    EXPECT_EQ(app.settings.text_encoding, TextEncoding::ShiftJIS);  // nothing changes by itself
  }
}

TEST(EncodingOffer, TheDatabaseSampleIsUtf8EvenWithoutItsCharsetRecord) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, samples / "jiutian_guide_v5-1_uncompressed.db").ok());
  ASSERT_EQ(app.document.tree.declared_charset, "UTF-8");
  app.document.tree.declared_charset.clear();
  EXPECT_EQ(likely_texts_encoding(app.document.tree), TextEncoding::UTF8);
}

}  // namespace
}  // namespace morvane

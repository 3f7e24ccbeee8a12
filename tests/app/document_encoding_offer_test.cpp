#include "app/document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/open_flow.h"
#include "app/search.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "platform/private_temp_file.h"
#include "tests/support/make_more.h"
#include "samples.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

TEST(EncodingOffer, OffersWhatTheTextsLookLikeOnlyWhileTheyAreReadOtherwise) {
  ViewerApp app;
  EXPECT_EQ(offered_encoding(app), std::nullopt);  // nothing loaded, nothing judged
  app.document.looks_like_encoding = TextEncoding::GBK;
  app.settings.text_encoding = TextEncoding::ShiftJIS;
  EXPECT_EQ(offered_encoding(app), TextEncoding::GBK);
  EXPECT_EQ(encoding_offer_text(TextEncoding::GBK, UiLanguage::English), "Texts look like GBK: use it");

  // Accepting decodes this file so; the setting, the default for other files, stays.
  accept_offered_encoding(app);
  EXPECT_EQ(document_encoding(app), TextEncoding::GBK);
  EXPECT_EQ(app.settings.text_encoding, TextEncoding::ShiftJIS);
  EXPECT_EQ(offered_encoding(app), std::nullopt);
  accept_offered_encoding(app);  // nothing left to accept
  EXPECT_EQ(document_encoding(app), TextEncoding::GBK);

  // A file that declares its encoding is never offered another.
  app.document.declared_encoding = TextEncoding::UTF8;
  EXPECT_EQ(document_encoding(app), TextEncoding::UTF8);
  EXPECT_EQ(offered_encoding(app), std::nullopt);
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
    std::optional<TextEncoding> offered;
  };
  const Case cases[] = {
      {"shuxingge_opening_guide_gbk.lib", TextEncoding::GBK, TextEncoding::GBK},
      {"Allrenjuopenings.lib", TextEncoding::GBK, TextEncoding::GBK},
      // Declared UTF-8: read so at once, nothing to offer.
      {"jiutian_guide_v5-1_lz4.db", TextEncoding::UTF8, std::nullopt},
      {"jiutian_guide_v5-1_uncompressed.db", TextEncoding::UTF8, std::nullopt},
      {"D4.lib", std::nullopt, std::nullopt},  // ASCII only
      {"VCF.lib", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ViewerApp app;
    ASSERT_TRUE(open_record_file(app, samples / c.file).ok());
    EXPECT_EQ(app.document.looks_like_encoding, c.looks_like);
    EXPECT_EQ(offered_encoding(app), c.offered);
    EXPECT_EQ(app.settings.text_encoding, TextEncoding::ShiftJIS);  // nothing changes by itself
  }
}

TEST(EncodingOffer, TheDatabaseSampleIsUtf8EvenWithoutItsCharsetRecord) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, samples / "jiutian_guide_v5-1_uncompressed.db").ok());
  ASSERT_EQ(app.document.tree.declared_charset(), "UTF-8");
  EXPECT_EQ(document_encoding(app), TextEncoding::UTF8);
  make_more(app.document.tree, [](RecordTreeBuilder& tree) { tree.declared_charset().clear(); });
  EXPECT_EQ(likely_texts_encoding(app.document.tree), TextEncoding::UTF8);
}

// [SECTION] Files that declare their encoding, and files that are given one

constexpr const char* kChineseComment = "黑棋先手必胜，白棋应当防守左边的三";

class TextsEncoding : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_encoding_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // h8 with the comment, saved by an app whose setting is `encoding`: a library keeps the
  // comment's bytes in that encoding, a database writes UTF-8 and says so.
  fs::path saved_with_comment(const std::string& name, TextEncoding encoding) const {
    ViewerApp maker;
    maker.settings.text_encoding = encoding;
    play_move(maker, 7, 7);
    EXPECT_TRUE(edit_comment(maker, kChineseComment));
    const fs::path file = dir_ / name;
    EXPECT_TRUE(save_as(maker, file).ok());
    return file;
  }

  static std::string comment_at_h8(ViewerApp& app) {
    undo_all(app);
    play_move(app, 7, 7);
    return shown_comment(app);
  }

  static std::uint64_t search_hits(ViewerApp& app, std::string text) {
    app.search.query = std::move(text);
    update_search(app);
    settle_search(app);
    return app.search.results.count;
  }

  fs::path dir_;
};

TEST_F(TextsEncoding, ADatabaseIsReadAsItDeclaresWhateverTheSetting) {
  const fs::path database = saved_with_comment("guide.db", TextEncoding::GBK);
  for (int e = 0; e < kTextEncodingCount; ++e) {
    const auto setting = static_cast<TextEncoding>(e);
    SCOPED_TRACE(std::string(encoding_name(setting)));
    ViewerApp app;
    app.settings.text_encoding = setting;
    ASSERT_TRUE(open_record_file(app, database).ok());
    EXPECT_EQ(document_encoding(app), TextEncoding::UTF8);
    EXPECT_EQ(offered_encoding(app), std::nullopt);
    EXPECT_EQ(comment_at_h8(app), kChineseComment);
    EXPECT_EQ(search_hits(app, "必胜"), 1u);
    // A choice in the settings window is the default for other files only.
    choose_text_encoding(app, TextEncoding::EucKR);
    EXPECT_EQ(app.settings.text_encoding, TextEncoding::EucKR);
    EXPECT_EQ(comment_at_h8(app), kChineseComment);
  }

  // Typed texts are stored as the file's texts are; a library saved from it can't say
  // so, and remembers it instead.
  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, database).ok());
  play_move(app, 7, 7);
  ASSERT_TRUE(edit_comment(app, "白"));
  EXPECT_EQ(app.document.tree.text_pool().raw_bytes(comment_half(app.document.tree.nodes()[*shown_node(app)].texts)),
            "白");
  const fs::path library = dir_ / "copy.lib";
  ASSERT_TRUE(save_as(app, library).ok());
  ViewerApp reopened;
  reopened.options = app.options;
  ASSERT_TRUE(open_record_file(reopened, library).ok());
  EXPECT_EQ(document_encoding(reopened), TextEncoding::UTF8);
  EXPECT_EQ(offered_encoding(reopened), std::nullopt);
  EXPECT_EQ(comment_at_h8(reopened), "白");
}

TEST_F(TextsEncoding, AnAcceptedOfferIsRememberedForThatFileOnly) {
  const fs::path first = saved_with_comment("first.lib", TextEncoding::GBK);
  const fs::path second = saved_with_comment("second.lib", TextEncoding::GBK);
  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, first).ok());
  ASSERT_EQ(offered_encoding(app), TextEncoding::GBK);
  EXPECT_NE(comment_at_h8(app), kChineseComment);
  accept_offered_encoding(app);
  EXPECT_EQ(app.settings.text_encoding, TextEncoding::ShiftJIS);
  EXPECT_EQ(comment_at_h8(app), kChineseComment);
  EXPECT_EQ(search_hits(app, "必胜"), 1u);

  // The next run reads the options file: the first opens as accepted, the second is
  // still offered.
  ViewerApp next;
  next.options = parse_options(serialize_options(app.options));
  ASSERT_TRUE(open_record_file(next, first).ok());
  EXPECT_EQ(offered_encoding(next), std::nullopt);
  EXPECT_EQ(comment_at_h8(next), kChineseComment);
  ASSERT_TRUE(open_record_file(next, second).ok());
  EXPECT_EQ(offered_encoding(next), TextEncoding::GBK);
  EXPECT_EQ(document_encoding(next), TextEncoding::ShiftJIS);

  // Choosing in the settings window makes the open file follow the setting again.
  ASSERT_TRUE(open_record_file(next, first).ok());
  choose_text_encoding(next, TextEncoding::Big5);
  EXPECT_EQ(document_encoding(next), TextEncoding::Big5);
  EXPECT_EQ(remembered_file_encoding(next.options, first), std::nullopt);
}

// Merged texts join the open file's in its encoding, each read as its own file would be.
TEST_F(TextsEncoding, AddedLibrariesAreReadInTheirOwnEncoding) {
  const fs::path database = saved_with_comment("guide.db", TextEncoding::GBK);
  const fs::path library = dir_ / "gbk.lib";
  {
    ViewerApp maker;
    maker.settings.text_encoding = TextEncoding::GBK;
    play_move(maker, 7, 7);
    play_move(maker, 8, 8);
    ASSERT_TRUE(edit_comment(maker, "白棋必胜"));
    ASSERT_TRUE(save_as(maker, library).ok());
  }
  ViewerApp app;
  remember_file_encoding(app.options, library, TextEncoding::GBK);
  ASSERT_TRUE(open_record_file(app, database).ok());
  ASSERT_TRUE(merge_record_file(app, library).ok());
  EXPECT_EQ(comment_at_h8(app), kChineseComment);
  play_move(app, 8, 8);
  EXPECT_EQ(shown_comment(app), "白棋必胜");
  EXPECT_EQ(search_hits(app, "必胜"), 2u);
}

}  // namespace
}  // namespace morvane

#include "app/save_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "app/document.h"
#include "app/open_flow.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "core/position_keys.h"
#include "formats/lib_format.h"
#include "platform/private_temp_file.h"
#include "samples.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// "棋谱" and "黑先" in GBK: read as Shift_JIS they are mojibake that decodes without error,
// which only the guess catches.
constexpr std::string_view kGbkComment = "\xC6\xE5\xC6\xD7\xBA\xDA\xCF\xC8";

class SaveCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_save_check_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  // A library of h8 then i9, with `comment`'s bytes on h8.
  fs::path write_library(const std::string& name, std::string_view comment) const {
    ViewerApp source;
    source.settings.text_encoding = TextEncoding::UTF8;  // stores the bytes as given
    play_move(source, 7, 7);
    edit_comment(source, comment);
    play_move(source, 8, 8);
    std::ofstream(path(name), std::ios::binary)
        << write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
    return path(name);
  }

  // Another program writes the file: its time changes, its size may not.
  static void touch(const fs::path& file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
  }

  std::string comment_on_h8(const fs::path& file) const {
    ViewerApp reader;
    EXPECT_TRUE(open_record_file(reader, file).ok());
    play_move(reader, 7, 7);
    return shown_comment(reader);
  }

  fs::path dir_;
};

TEST_F(SaveCheckTest, SaveAsksOnlyWhenTheFileChangedSinceItWasLoadedOrSaved) {
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  const fs::path file = write_library("open.lib", "first");
  ASSERT_TRUE(open_record_file(app, file).ok());
  play_move(app, 7, 7);
  edit_comment(app, "mine");
  EXPECT_EQ(request_save(app), RequestOutcome::Done);  // untouched: saved at once
  EXPECT_EQ(first_waiting<SaveQuestion>(app.questions), nullptr);

  edit_comment(app, "mine again");
  touch(file);
  EXPECT_EQ(request_save(app), RequestOutcome::Asking);
  ASSERT_NE(first_waiting<SaveQuestion>(app.questions), nullptr);
  EXPECT_EQ(first_waiting<SaveQuestion>(app.questions)->about, SaveQuestionAbout::ChangedOnDisk);
  EXPECT_EQ(first_waiting<SaveQuestion>(app.questions)->file, "open.lib");

  // Cancel writes nothing and says so; the question comes back on the next Save.
  answer_cancel_save(app);
  EXPECT_EQ(first_waiting<SaveQuestion>(app.questions), nullptr);
  EXPECT_EQ(comment_on_h8(file), "mine");
  ASSERT_TRUE(app.status.message);
  EXPECT_EQ(app.status.message->text, "Did not save open.lib");
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(request_save(app), RequestOutcome::Asking);

  // Overwrite writes, and the written file is the new reference.
  EXPECT_EQ(answer_overwrite(app), RequestOutcome::Done);
  EXPECT_EQ(comment_on_h8(file), "mine again");
  EXPECT_FALSE(app.document.unsaved);
  edit_comment(app, "third");
  EXPECT_EQ(request_save(app), RequestOutcome::Done);

  // Save As writes elsewhere; the changed file stays as the other program left it.
  edit_comment(app, "fourth");
  touch(file);
  ASSERT_EQ(request_save(app), RequestOutcome::Asking);
  EXPECT_EQ(answer_save_elsewhere(app, path("elsewhere.lib")), RequestOutcome::Done);
  EXPECT_EQ(comment_on_h8(file), "third");
  EXPECT_EQ(comment_on_h8(path("elsewhere.lib")), "fourth");
  EXPECT_EQ(app.document.name, "elsewhere.lib");
}

TEST_F(SaveCheckTest, TheUnsavedChangesQuestionGoesOnOnceItsSaveIsAnswered) {
  ViewerApp app;
  const fs::path file = write_library("open.lib", "first");
  const fs::path next = write_library("next.lib", "next");
  ASSERT_TRUE(open_record_file(app, file).ok());
  play_move(app, 3, 3);
  touch(file);
  ASSERT_EQ(request_open(app, next), OpenOutcome::Asking);
  EXPECT_EQ(answer_save(app), SaveAnswer::Done);
  ASSERT_NE(first_waiting<SaveQuestion>(app.questions), nullptr);
  EXPECT_NE(first_waiting<UnsavedQuestion>(app.questions), nullptr);  // still waits
  // The save's question comes before the question whose answer asked it.
  ASSERT_NE(shown_question(app.questions), nullptr);
  EXPECT_TRUE(std::holds_alternative<SaveQuestion>(*shown_question(app.questions)));
  EXPECT_EQ(answer_overwrite(app), RequestOutcome::Done);
  EXPECT_EQ(first_waiting<UnsavedQuestion>(app.questions), nullptr);
  EXPECT_EQ(app.document.name, "next.lib");
}

// While the question waits the board may still move (a search result shown, say): the
// answer saves the branch the user asked for, not the one shown by then.
TEST_F(SaveCheckTest, SaveBranchWritesTheBranchItAskedAboutWhereverTheBoardWentMeanwhile) {
  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, write_library("gbk.lib", kGbkComment)).ok());
  play_move(app, 7, 7);
  play_move(app, 9, 9);  // a second continuation of h8, outside the branch
  undo_one(app);
  play_move(app, 8, 8);
  const NodeIndex asked = *shown_node(app);
  const fs::path out = path("branch.db");
  ASSERT_EQ(request_save_branch(app, asked, out, DatabaseForm::Plain), RequestOutcome::Asking);
  ASSERT_NE(first_waiting<SaveQuestion>(app.questions), nullptr);
  EXPECT_EQ(first_waiting<SaveQuestion>(app.questions)->request.branch, asked);
  ASSERT_TRUE(show_node(app, kRootNode));
  EXPECT_EQ(answer_keep_decoding(app), RequestOutcome::Done);

  ViewerApp reader;
  ASSERT_TRUE(open_record_file(reader, out).ok());
  const auto stored = [&](std::initializer_list<Point> moves) {
    return reader.document.tree.lookup_position(canonical_key(std::vector<Point>(moves))).has_value();
  };
  EXPECT_TRUE(stored({Point::at(7, 7), Point::at(8, 8)}));
  EXPECT_FALSE(stored({Point::at(7, 7), Point::at(9, 9)})) << "the whole tree was saved, not the branch";
}

TEST_F(SaveCheckTest, TextsReadInAnotherEncodingThanTheyLookLikeAreNotReencodedWithoutAsking) {
  const fs::path gbk = write_library("gbk.lib", kGbkComment);
  const std::string as_gbk = decode_stored_text(kGbkComment, TextEncoding::GBK);
  struct Case {
    const char* name;
    std::function<RequestOutcome(ViewerApp&)> answer;  // none: not asked
    std::string comment;                               // h8's comment in the written database
  };
  const Case cases[] = {
      {"use the likely encoding", [](ViewerApp& app) { return answer_read_texts_as(app, TextEncoding::GBK); }, as_gbk},
      {"keep the decoding", answer_keep_decoding, decode_stored_text(kGbkComment, TextEncoding::ShiftJIS)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerApp app;
    ASSERT_TRUE(open_record_file(app, gbk).ok());
    const fs::path out = path(std::string(c.name) + ".db");
    ASSERT_EQ(request_save_as(app, out, DatabaseForm::Plain), RequestOutcome::Asking);
    ASSERT_NE(first_waiting<SaveQuestion>(app.questions), nullptr);
    EXPECT_EQ(first_waiting<SaveQuestion>(app.questions)->about, SaveQuestionAbout::Recoding);
    EXPECT_EQ(first_waiting<SaveQuestion>(app.questions)->doubt.likely, TextEncoding::GBK);
    EXPECT_EQ(first_waiting<SaveQuestion>(app.questions)->decoding, TextEncoding::ShiftJIS);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(c.answer(app), RequestOutcome::Done);
    EXPECT_EQ(comment_on_h8(out), c.comment);
  }

  // Nothing to ask: a library keeps the bytes, and an accepted offer counts as given.
  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, gbk).ok());
  EXPECT_EQ(request_save_as(app, path("copy.lib"), DatabaseForm::Plain), RequestOutcome::Done);
  accept_offered_encoding(app);
  EXPECT_EQ(request_save_branch(app, *shown_node(app), path("accepted.db"), DatabaseForm::Lz4), RequestOutcome::Done);
  EXPECT_EQ(comment_on_h8(path("accepted.db")), as_gbk);

  // Cancel writes nothing.
  ViewerApp cancelled;
  ASSERT_TRUE(open_record_file(cancelled, gbk).ok());
  ASSERT_EQ(request_save_as(cancelled, path("cancelled.db"), DatabaseForm::Plain), RequestOutcome::Asking);
  answer_cancel_save(cancelled);
  EXPECT_FALSE(fs::exists(path("cancelled.db")));
  EXPECT_EQ(cancelled.document.name, "gbk.lib");
}

TEST_F(SaveCheckTest, AMergeIntoADatabaseAsksBeforeReencodingTheAddedTexts) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, samples / "jiutian_guide_v5-1_uncompressed.db").ok());
  const fs::path gbk = write_library("gbk.lib", kGbkComment);
  ASSERT_EQ(request_merge(app, gbk), RequestOutcome::Asking);
  EXPECT_FALSE(app.document.unsaved);
  ASSERT_NE(first_waiting<SaveQuestion>(app.questions), nullptr);
  EXPECT_EQ(first_waiting<SaveQuestion>(app.questions)->doubt.likely, TextEncoding::GBK);
  EXPECT_EQ(answer_read_texts_as(app, TextEncoding::GBK), RequestOutcome::Done);
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(app.document.declared_encoding, TextEncoding::UTF8);  // the database's own stays
  undo_all(app);
  play_move(app, 7, 7);
  EXPECT_NE(shown_comment(app).find(decode_stored_text(kGbkComment, TextEncoding::GBK)), std::string::npos);
}

// [SECTION] Characters the library's encoding cannot hold

std::string file_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "黒番" in Shift_JIS, the default: Hangul typed after it is beyond Shift_JIS.
constexpr std::string_view kShiftJisComment = "\x8D\x95\x94\xD4";
const std::string kTyped = "黒番 한국어";

TEST_F(SaveCheckTest, HangulTypedIntoAShiftJisLibraryStaysAsTypedAndTheSaveAsksWhatBecomesOfIt) {
  const fs::path file = write_library("open.lib", kShiftJisComment);
  const std::string on_disk = file_bytes(file);
  struct Case {
    const char* name;
    std::function<RequestOutcome(ViewerApp&)> answer;
    std::string comment;        // h8's comment as the written file reads (UTF-8 once remembered so)
    std::string written_bytes;  // in the written file
    std::optional<TextEncoding> remembered;
  };
  const Case cases[] = {
      {"keep the library's texts in UTF-8", answer_keep_texts_utf8, kTyped, kTyped, TextEncoding::UTF8},
      {"take the characters out", answer_take_out_unencodable, "黒番 ", std::string(kShiftJisComment) + " ",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path copy = path(std::string(c.name) + ".lib");
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    ViewerApp app;
    app.settings.ui_language = UiLanguage::English;
    ASSERT_TRUE(open_record_file(app, copy).ok());
    play_move(app, 7, 7);
    ASSERT_TRUE(edit_comment(app, kTyped));
    // The text stays as typed, and the notice beside the field names what can't be held.
    EXPECT_EQ(shown_comment(app), kTyped);
    EXPECT_EQ(comment_unencodable(app), "한국어");

    ASSERT_EQ(request_save(app), RequestOutcome::Asking);
    const SaveQuestion* question = first_waiting<SaveQuestion>(app.questions);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->about, SaveQuestionAbout::Unencodable);
    EXPECT_EQ(question->decoding, TextEncoding::ShiftJIS);
    EXPECT_EQ(question->unencodable, (UnencodableTexts{1, "한국어"}));
    EXPECT_EQ(file_bytes(copy), on_disk) << "written before the answer";

    EXPECT_EQ(c.answer(app), RequestOutcome::Done);
    const std::string written = file_bytes(copy);
    EXPECT_NE(written.find(c.written_bytes), std::string::npos);
    EXPECT_EQ(written.find("&#"), std::string::npos);
    EXPECT_EQ(remembered_file_encoding(app.options, copy), c.remembered);
    EXPECT_EQ(shown_comment(app), c.comment);
    EXPECT_EQ(comment_unencodable(app), "");
    EXPECT_EQ(offered_encoding(app), std::nullopt);  // nothing to switch back to
    EXPECT_FALSE(app.document.unsaved);
    ViewerApp reader;
    reader.options = app.options;
    ASSERT_TRUE(open_record_file(reader, copy).ok());
    play_move(reader, 7, 7);
    EXPECT_EQ(shown_comment(reader), c.comment);
  }

  // Saved as a database, which declares UTF-8; the library stays as it was.
  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, file).ok());
  play_move(app, 7, 7);
  ASSERT_TRUE(edit_comment(app, kTyped));
  ASSERT_EQ(request_save(app), RequestOutcome::Asking);
  EXPECT_EQ(answer_save_elsewhere(app, path("open.db")), RequestOutcome::Done);
  EXPECT_EQ(comment_on_h8(path("open.db")), kTyped);
  EXPECT_EQ(file_bytes(file), on_disk);
  // Cancelled, nothing is written; chosen beside the field before, the save asks nothing.
  ViewerApp chosen;
  ASSERT_TRUE(open_record_file(chosen, file).ok());
  play_move(chosen, 7, 7);
  ASSERT_TRUE(edit_comment(chosen, kTyped));
  ASSERT_EQ(request_save(chosen), RequestOutcome::Asking);
  answer_cancel_save(chosen);
  EXPECT_EQ(file_bytes(file), on_disk);
  keep_texts_in_utf8(chosen);
  EXPECT_EQ(comment_unencodable(chosen), "");
  EXPECT_EQ(request_save(chosen), RequestOutcome::Done);
  EXPECT_NE(file_bytes(file).find(kTyped), std::string::npos);
}

// The board-text window tells at once too; a text the file came with is its own.
TEST_F(SaveCheckTest, OnlyTextsTypedOrMergedHereAreAskedAbout) {
  ViewerApp app;
  ASSERT_TRUE(open_record_file(app, write_library("marked.lib", "\xEF\xBB\xBF한")).ok());
  play_move(app, 7, 7);
  EXPECT_EQ(shown_comment(app), "한");
  EXPECT_EQ(comment_unencodable(app), "");
  open_board_text_editor(app, 3, 3);
  app.text_edit.buffer = "a한";
  EXPECT_EQ(board_text_unencodable(app), "한");
  take_unencodable_out_of_board_text(app);
  EXPECT_EQ(app.text_edit.buffer, "a");
  app.text_edit.buffer = "국";
  ASSERT_TRUE(apply_board_text(app));
  ASSERT_EQ(request_save(app), RequestOutcome::Asking);
  EXPECT_EQ(first_waiting<SaveQuestion>(app.questions)->unencodable, (UnencodableTexts{1, "국"}));
  EXPECT_EQ(answer_take_out_unencodable(app), RequestOutcome::Done);
  // The comment the file came with is written back as it was.
  EXPECT_EQ(comment_on_h8(path("marked.lib")), "한");
}

}  // namespace
}  // namespace morvane

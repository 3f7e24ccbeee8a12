#include "app/questions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/document.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "platform/private_temp_file.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// What the line holds, front first, as the kinds' names.
std::vector<std::string> kinds(const Questions& questions) {
  std::vector<std::string> names;
  for (const Question& question : questions.waiting) {
    names.push_back(std::visit(
        [](const auto& q) -> std::string {
          using Kind = std::decay_t<decltype(q)>;
          if constexpr (std::is_same_v<Kind, DeleteQuestion>) {
            return "delete " + std::to_string(q.node);
          } else if constexpr (std::is_same_v<Kind, UnsavedQuestion>) {
            return "unsaved";
          } else if constexpr (std::is_same_v<Kind, SaveQuestion>) {
            return "save " + q.file;
          } else {
            return "offer " + q.journal.filename().string();
          }
        },
        question));
  }
  return names;
}

using Names = std::vector<std::string>;

SaveQuestion save_question(SaveQuestionAbout about, std::string file) {
  SaveQuestion question;
  question.about = about;
  question.file = std::move(file);
  return question;
}

TEST(Questions, WaitInLineButAQuestionAnAnswerAsksComesFirst) {
  Questions questions;
  EXPECT_FALSE(question_waiting(questions));
  EXPECT_EQ(shown_question(questions), nullptr);

  ask(questions, JournalOffer{"a.journal", {}, false});
  ask(questions, DeleteQuestion{5});
  ask(questions, UnsavedQuestion{fs::path("next.lib"), std::nullopt});
  EXPECT_TRUE(question_waiting(questions));
  EXPECT_EQ(kinds(questions), (Names{"offer a.journal", "delete 5", "unsaved"}));

  // A later request of a kind waiting takes its place, not the end of the line.
  ask_instead(questions, UnsavedQuestion{std::nullopt, std::nullopt});
  ask_instead(questions, save_question(SaveQuestionAbout::ChangedOnDisk, "open.lib"));
  EXPECT_EQ(kinds(questions), (Names{"offer a.journal", "delete 5", "unsaved", "save open.lib"}));
  EXPECT_FALSE(first_waiting<UnsavedQuestion>(questions)->then_open.has_value());

  ask(questions, save_question(SaveQuestionAbout::Recoding, "first.db"), QuestionTurn::Now);
  ASSERT_NE(shown_question(questions), nullptr);
  EXPECT_TRUE(std::holds_alternative<SaveQuestion>(*shown_question(questions)));
  EXPECT_EQ(first_waiting<SaveQuestion>(questions)->file, "first.db");

  // An answer takes the first of its kind, wherever it stands.
  const std::optional<DeleteQuestion> taken = take_first<DeleteQuestion>(questions);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->node, 5u);
  EXPECT_FALSE(take_first<DeleteQuestion>(questions).has_value());
  EXPECT_EQ(kinds(questions), (Names{"save first.db", "offer a.journal", "unsaved", "save open.lib"}));

  // Another record: the offers, which are about other files, stay.
  forget_record_questions(questions);
  EXPECT_EQ(kinds(questions), (Names{"offer a.journal"}));
  forget_all<JournalOffer>(questions);
  EXPECT_FALSE(question_waiting(questions));
}

class QuestionFlows : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_questions_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* name : {"open.lib", "next.lib"}) {
      ViewerApp source;
      play_move(source, 7, 7);
      std::ofstream(path(name), std::ios::binary)
          << write_lib(source.document.tree.nodes, source.document.tree.text_pool);
    }
    app.settings.ui_language = UiLanguage::English;
    ASSERT_TRUE(open_record_file(app, path("open.lib")).ok());
    play_move(app, 7, 7);
    play_move(app, 8, 8);  // unsaved
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }
  void another_program_writes(const std::string& name) const {
    fs::last_write_time(path(name), fs::last_write_time(path(name)) + std::chrono::hours(1));
  }

  fs::path dir_;
  ViewerApp app;
};

// A question that comes while one waits is shown once the first is answered, and keeps
// what it was asked about meanwhile.
TEST_F(QuestionFlows, AQuestionAskedWhileAnotherWaitsIsShownAfterIt) {
  const NodeIndex i9 = *app.nav.current_node;
  request_delete(app);
  ASSERT_EQ(request_open(app, path("next.lib")), OpenOutcome::Asking);
  request_delete(app);  // one deletion at a time
  EXPECT_EQ(kinds(app.questions), (Names{"delete " + std::to_string(i9), "unsaved"}));

  cancel_delete(app);
  ASSERT_NE(shown_question(app.questions), nullptr);
  const UnsavedQuestion* shown = std::get_if<UnsavedQuestion>(shown_question(app.questions));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->then_open, path("next.lib"));
  answer_discard(app);
  EXPECT_FALSE(question_waiting(app.questions));
  EXPECT_EQ(app.document.name, "next.lib");
}

// The unsaved-changes question's Save finds the file changed on disk: that question comes
// before it, and the file it waited to open opens once the save is done.
TEST_F(QuestionFlows, TheSaveAnAnswerStartsAsksBeforeTheQuestionItAnswers) {
  another_program_writes("open.lib");
  ASSERT_EQ(request_open(app, path("next.lib")), OpenOutcome::Asking);
  EXPECT_EQ(answer_save(app), SaveAnswer::Done);
  EXPECT_EQ(kinds(app.questions), (Names{"save open.lib", "unsaved"}));
  EXPECT_EQ(answer_overwrite(app), RequestOutcome::Done);
  EXPECT_FALSE(question_waiting(app.questions));
  EXPECT_EQ(app.document.name, "next.lib");
}

// A save the user asks for on their own, while the unsaved-changes question waits, is not
// that question's answer: it waits its turn, and when it is done the question still waits.
TEST_F(QuestionFlows, ASaveOfTheUsersOwnDoesNotAnswerTheUnsavedChangesQuestion) {
  ASSERT_EQ(request_open(app, path("next.lib")), OpenOutcome::Asking);
  another_program_writes("open.lib");
  EXPECT_EQ(request_save(app), RequestOutcome::Asking);
  EXPECT_EQ(kinds(app.questions), (Names{"unsaved", "save open.lib"}));
  EXPECT_EQ(answer_overwrite(app), RequestOutcome::Done);
  EXPECT_FALSE(app.document.unsaved);
  EXPECT_EQ(kinds(app.questions), (Names{"unsaved"}));
  EXPECT_EQ(app.document.name, "open.lib");
}

// Opening another record forgets what was asked about this one, whoever opens it.
TEST_F(QuestionFlows, AnotherRecordForgetsTheQuestionsAboutTheOldOne) {
  ask(app.questions, JournalOffer{path("left.journal"), {}, false});
  request_delete(app);
  another_program_writes("open.lib");
  ASSERT_EQ(request_save(app), RequestOutcome::Asking);
  ASSERT_TRUE(save_as(app, path("copy.lib")).ok());  // nothing unsaved: the next open asks nothing
  ASSERT_EQ(request_open(app, path("next.lib")), OpenOutcome::Opened);
  EXPECT_EQ(kinds(app.questions), (Names{"offer left.journal"}));
}

}  // namespace
}  // namespace morvane

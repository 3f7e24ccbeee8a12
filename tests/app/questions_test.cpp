/*
 * Runs the line of questions waiting for the user through one scripted sequence on a single
 * Questions value, so each step relies on the state left by the steps before it. Questions join at
 * the end, replace a waiting one of their kind or go to the front, and they leave by being taken
 * or forgotten. The order is read back through waiting_kinds as short labels.
 */
#include "app/questions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tests/app/test_questions.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing_questions::waiting_kinds;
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
  ask(questions, DeleteQuestion{5, std::nullopt});
  ask(questions, UnsavedQuestion{fs::path("next.lib"), std::nullopt});
  EXPECT_TRUE(question_waiting(questions));
  EXPECT_EQ(waiting_kinds(questions), (Names{"offer a.journal", "delete 5", "unsaved"}));

  // A later request of a kind waiting takes its place, not the end of the line.
  ask_instead(questions, UnsavedQuestion{std::nullopt, std::nullopt});
  // No save question waits yet, so this one joins at the end instead of replacing anything.
  ask_instead(questions, save_question(SaveQuestionAbout::ChangedOnDisk, "open.lib"));
  EXPECT_EQ(waiting_kinds(questions), (Names{"offer a.journal", "delete 5", "unsaved", "save open.lib"}));
  // The label "unsaved" is the same for the old and the new request; the empty then_open, no
  // longer next.lib, shows that the entry was really replaced.
  EXPECT_FALSE(first_waiting<UnsavedQuestion>(questions)->then_open.has_value());

  ask(questions, save_question(SaveQuestionAbout::Recoding, "first.db"), QuestionTurn::Now);
  ASSERT_NE(shown_question(questions), nullptr);
  EXPECT_TRUE(std::holds_alternative<SaveQuestion>(*shown_question(questions)));
  // Two save questions wait now, and the lookup from the front meets first.db before open.lib.
  EXPECT_EQ(first_waiting<SaveQuestion>(questions)->file, "first.db");

  // An answer takes the first of its kind, wherever it stands.
  const std::optional<DeleteQuestion> taken = take_first<DeleteQuestion>(questions);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->node, 5u);
  EXPECT_FALSE(take_first<DeleteQuestion>(questions).has_value());
  EXPECT_EQ(waiting_kinds(questions), (Names{"save first.db", "offer a.journal", "unsaved", "save open.lib"}));

  // Another record: the offers, which are about other files, stay.
  forget_record_questions(questions);
  EXPECT_EQ(waiting_kinds(questions), (Names{"offer a.journal"}));
  forget_all<JournalOffer>(questions);
  EXPECT_FALSE(question_waiting(questions));
}

}  // namespace
}  // namespace morvane

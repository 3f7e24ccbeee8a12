/*
 * Keeps the waiting questions in a deque whose front is the one shown; one asked by an answer goes
 * in front, others behind.
 */
#include "app/questions.h"

#include <algorithm>

namespace morvane {

void ask(Questions& questions, Question question, QuestionTurn turn) {
  if (turn == QuestionTurn::Now) {
    questions.waiting.push_front(std::move(question));
  } else {
    questions.waiting.push_back(std::move(question));
  }
}

void ask_instead(Questions& questions, Question question) {
  // The variant's index tells the kind, so what the questions hold is not compared. Only the first
  // of that kind is replaced.
  const auto same_kind = std::find_if(questions.waiting.begin(), questions.waiting.end(),
                                      [&](const Question& waiting) { return waiting.index() == question.index(); });
  if (same_kind == questions.waiting.end()) {
    ask(questions, std::move(question));
  } else {
    *same_kind = std::move(question);
  }
}

bool question_waiting(const Questions& questions) { return !questions.waiting.empty(); }

const Question* shown_question(const Questions& questions) {
  // Points into the queue, so it must not be kept past a removal.
  return questions.waiting.empty() ? nullptr : &questions.waiting.front();
}

void forget_record_questions(Questions& questions) {
  std::erase_if(questions.waiting,
                [](const Question& question) { return !std::holds_alternative<JournalOffer>(question); });
}

}  // namespace morvane

// Questions: everything the program asks the user waits here, in one line, and the window
// shows the first of them. While any waits, the keys and the board wait too (the window
// stops walking and playing), so nothing the question is about moves under it; and each
// question holds what it was asked about (the node to delete, the branch to save, the file
// to open next), never "whatever the board shows when it is answered".
//
// The kinds, each asked and answered by its own room, which also says what it holds:
//   DeleteQuestion   a move and everything below it goes (navigation.h)
//   UnsavedQuestion  save the unsaved edits before another file opens or the window closes (open_flow.h)
//   NotLibraryQuestion  open a .lib that does not start like a RenLib library anyway (open_flow.h)
//   SaveQuestion     a file changed on disk, texts about to be re-encoded, or a library
//                    asked to hold what its encoding cannot (save_check.h)
//   JournalOffer     edits a crashed run left, offered back at start (journal.h)
//
// Order: a question waits behind those asked before it, except one that an answer asks on
// its way (a save the unsaved-changes question started finds the file changed on disk):
// that one is asked at once, before the question it answers, which waits for it. The
// queue's order is its own; what a waiting question holds belongs to the room that asked
// it, which may add to it (why the last save failed).
//
// A new record (opened, restored, or the empty one) forgets every question about the old
// one; the journal's offers, which are about other files, stay.
#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <variant>

#include "app/journal.h"
#include "app/navigation.h"
#include "app/open_flow.h"
#include "app/save_check.h"

namespace morvane {

using Question = std::variant<DeleteQuestion, UnsavedQuestion, NotLibraryQuestion, SaveQuestion, JournalOffer>;

struct Questions {
  std::deque<Question> waiting;  // the first is the one shown
};

enum class QuestionTurn {
  InLine,  // behind every question waiting
  Now,     // asked by an answer on its way: before everything, the question it answers too
};

void ask(Questions& questions, Question question, QuestionTurn turn = QuestionTurn::InLine);
// A later request of the same kind supersedes the earlier one: it takes its place in the
// line; asked in line when none of its kind waits.
void ask_instead(Questions& questions, Question question);

bool question_waiting(const Questions& questions);
// The question the window shows; none while nothing is asked.
const Question* shown_question(const Questions& questions);

// The first question of that kind in the line, wherever it stands.
template <class Kind>
const Kind* first_waiting(const Questions& questions) {
  for (const Question& question : questions.waiting) {
    if (const Kind* found = std::get_if<Kind>(&question)) return found;
  }
  return nullptr;
}
template <class Kind>
Kind* first_waiting(Questions& questions) {
  return const_cast<Kind*>(first_waiting<Kind>(std::as_const(questions)));
}

// Takes the first question of that kind out of the line, as its answer does.
template <class Kind>
std::optional<Kind> take_first(Questions& questions) {
  for (auto at = questions.waiting.begin(); at != questions.waiting.end(); ++at) {
    if (Kind* found = std::get_if<Kind>(&*at)) {
      std::optional<Kind> taken = std::move(*found);
      questions.waiting.erase(at);
      return taken;
    }
  }
  return std::nullopt;
}

// Every question of that kind goes unanswered.
template <class Kind>
void forget_all(Questions& questions) {
  std::erase_if(questions.waiting, [](const Question& question) { return std::holds_alternative<Kind>(question); });
}

// The record is replaced: the questions about it go, the journal's offers stay.
void forget_record_questions(Questions& questions);

}  // namespace morvane

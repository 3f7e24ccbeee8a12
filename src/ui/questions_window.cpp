// The question shown first (app/questions.h), in the window of its kind, and what those
// windows share: a dialog over the main window, the question's words, a row of answers,
// and Enter and Escape, read here once for whichever question is shown.
//
// The windows do not block the rest of the interface (the toolbar, the panel and the other
// windows stay usable); what waits is held by the app, and the keys and the board wait
// with it (keyboard.cpp, board_view.cpp).

#include <algorithm>
#include <variant>

#include <imgui.h>

#include "app/questions.h"
#include "ui/windows.h"

namespace morvane {

namespace {

template <class... Kinds>
struct Overloaded : Kinds... {
  using Kinds::operator()...;
};
template <class... Kinds>
Overloaded(Kinds...) -> Overloaded<Kinds...>;

bool key_gives(AnswerKey key, bool enter, bool escape) {
  return (key == AnswerKey::Enter && enter) || (key == AnswerKey::Escape && escape);
}

}  // namespace

void draw_question(ViewerApp& app, UiContext& ui) {
  const Question* question = shown_question(app.questions);
  if (question == nullptr) return;
  // An answer takes the question out of the line: `question` is read only while the
  // window is drawn, before any answer is given.
  std::visit(Overloaded{
                 [&](const DeleteQuestion& q) { draw_delete_window(app, q, ui); },
                 [&](const UnsavedQuestion& q) { draw_open_flow_window(app, q, ui); },
                 [&](const NotLibraryQuestion& q) { draw_not_a_library_window(app, q, ui); },
                 [&](const SaveQuestion& q) { draw_save_check_window(app, q, ui); },
                 [&](const JournalOffer& q) { draw_journal_window(app, q, ui); },
             },
             *question);
}

void question_window(const ViewerApp& app, const char* title, const char* name, const std::function<void()>& words,
                     std::span<const Answer> answers, UiContext& ui) {
  const Answer* given = nullptr;
  if (begin_dialog_window(labelled(title, name, ui), ui)) {
    words();
    ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (i > 0) ImGui::SameLine();
      if (named_button(answers[i].label.c_str(), answers[i].name, ui) && given == nullptr) given = &answers[i];
    }
    // The board-text window owns Enter and Escape while it is open.
    const bool keys = !app.text_edit.open;
    const bool enter = keys && enter_pressed(ui);
    const bool escape = keys && escape_pressed(ui);
    for (const Answer& answer : answers) {
      if (given == nullptr && key_gives(answer.key, enter, escape)) given = &answer;
    }
  }
  ImGui::End();
  if (given != nullptr) given->give();
}

void wrapped_text(const std::string& words, UiContext& ui) {
  // Narrower where the main window is: the dialog fits it, padding and all.
  const float room = largest_window_size(ui).x - 2.0f * ImGui::GetStyle().WindowPadding.x;
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::min(ui.px(420.0f), room));
  ImGui::TextUnformatted(ui.fonts.text(words));
  ImGui::PopTextWrapPos();
}

}  // namespace morvane

// Asks before a move and everything below it is deleted: Yes (Enter) or No (Escape). The
// deletion waits among the questions with the node it was asked for (navigation.h).

#include <array>
#include <string>

#include <imgui.h>

#include "app/navigation.h"
#include "ui/windows.h"

namespace morvane {

void draw_delete_window(ViewerApp& app, const DeleteQuestion& question, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  const std::array<Answer, 2> answers{{
      {text(Text::DeleteYes), "delete_yes", AnswerKey::Enter, [&app] { confirm_delete(app); }},
      {text(Text::DeleteNo), "delete_no", AnswerKey::Escape, [&app] { cancel_delete(app); }},
  }};
  const std::string asked = delete_question_text(app, question);
  const auto words = [&] { ImGui::TextUnformatted(ui.fonts.text(asked)); };
  question_window(app, text(Text::DeleteTitle), "confirm_delete", words, answers, ui);
}

}  // namespace morvane

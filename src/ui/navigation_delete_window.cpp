// Asks before a move and everything below it is deleted: Yes (Enter) or No (Escape). The
// deletion waits among the questions with the node it was asked for (navigation.h).

#include <array>

#include <imgui.h>

#include "app/navigation.h"
#include "ui/windows.h"

namespace morvane {

void draw_delete_window(ViewerApp& app, const DeleteQuestion&, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  const std::array<Answer, 2> answers{{
      {text(Text::DeleteYes), "delete_yes", AnswerKey::Enter, [&app] { confirm_delete(app); }},
      {text(Text::DeleteNo), "delete_no", AnswerKey::Escape, [&app] { cancel_delete(app); }},
  }};
  const auto words = [&] { ImGui::TextUnformatted(ui.fonts.text(text(Text::DeleteQuestion))); };
  question_window(app, text(Text::DeleteTitle), "confirm_delete", words, answers, ui);
}

}  // namespace morvane

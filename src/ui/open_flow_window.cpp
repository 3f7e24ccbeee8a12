// Asks whether to save the unsaved edits before another file opens or the window closes:
// Save (Enter), Don't Save, or Cancel (Escape). What waits for the answer is kept with the
// question (open_flow.h). Saving may need a file dialog, so the answers run between frames.

#include <array>

#include <imgui.h>

#include "app/open_flow.h"
#include "app/texts.h"
#include "ui/status_line.h"
#include "ui/windows.h"

namespace morvane {

void draw_open_flow_window(ViewerApp& app, const UnsavedQuestion& question, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  const std::array<Answer, 3> answers{{
      {text(Text::UnsavedSave), "unsaved_save", AnswerKey::Enter, [&app, &ui] { answer_save_with_dialog(app, ui); }},
      {text(Text::UnsavedDiscard), "unsaved_discard", AnswerKey::None,
       [&app, &ui] { ui.between_frames.push_back([&app] { answer_discard(app); }); }},
      {text(Text::UnsavedCancel), "unsaved_cancel", AnswerKey::Escape, [&app] { answer_cancel(app); }},
  }};
  const auto words = [&] {
    ImGui::TextUnformatted(ui.fonts.text(text(Text::UnsavedQuestion)));
    if (question.save_failed) {
      ImGui::PushStyleColor(ImGuiCol_Text, kFailureColor);
      ImGui::TextUnformatted(ui.fonts.text(*question.save_failed));
      ImGui::PopStyleColor();
      name_control("unsaved_save_failed", ui, *question.save_failed);
    }
  };
  question_window(app, text(Text::UnsavedTitle), "unsaved_question", words, answers, ui);
}

}  // namespace morvane

// Asks whether to save the unsaved edits before another file opens or the window closes:
// Save (Enter), Save As once Save failed, Don't Save, or Cancel (Escape); and whether to
// open a .lib that does not start like a RenLib library. What waits for the answer is kept
// with the question (open_flow.h). Saving may need a file dialog, and opening reads a file,
// so those answers run between frames.

#include <vector>

#include <imgui.h>

#include "app/open_flow.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "formats/record_file.h"
#include "ui/status_line.h"
#include "ui/windows.h"

namespace morvane {

void draw_open_flow_window(ViewerApp& app, const UnsavedQuestion& question, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  std::vector<Answer> answers{
      {text(Text::UnsavedSave), "unsaved_save", AnswerKey::Enter, [&app, &ui] { answer_save_with_dialog(app, ui); }},
  };
  // Once Save failed, another file may still take the edits.
  if (question.save_failed) {
    answers.push_back({text(Text::UnsavedSaveAs), "unsaved_save_as", AnswerKey::None,
                       [&app, &ui] { answer_save_as_with_dialog(app, ui); }});
  }
  answers.push_back({text(Text::UnsavedDiscard), "unsaved_discard", AnswerKey::None,
                     [&app, &ui] { ui.between_frames.push_back([&app] { answer_discard(app); }); }});
  answers.push_back({text(Text::UnsavedCancel), "unsaved_cancel", AnswerKey::Escape, [&app] { answer_cancel(app); }});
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

void draw_not_a_library_window(ViewerApp& app, const NotLibraryQuestion& question, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  const std::string asked = fill_text(text(Text::NotLibraryQuestion), "file", display_name_of(question.path));
  // Only Escape has a key: opening what may not be a library should be a choice.
  const std::vector<Answer> answers{
      {text(Text::NotLibraryOpen), "not_a_library_open", AnswerKey::None,
       [&app, &ui] { ui.between_frames.push_back([&app] { (void)answer_open_anyway(app); }); }},
      {text(Text::NotLibraryCancel), "not_a_library_cancel", AnswerKey::Escape, [&app] { answer_dont_open(app); }},
  };
  const auto words = [&] {
    ImGui::TextUnformatted(ui.fonts.text(asked));
    name_control("not_a_library_text", ui, asked);
  };
  question_window(app, text(Text::NotLibraryTitle), "not_a_library_question", words, answers, ui);
}

}  // namespace morvane

// Asks whether to save the unsaved edits before another file opens or the window closes,
// and whether to open a .lib that does not start like a RenLib library. Like the deletion
// question they do not block the rest of the interface; what waits for the answer is kept
// by the app (open_flow.h). Saving may need a file dialog, and opening reads a file, so
// those answers run between frames.

#include <imgui.h>

#include <string>

#include "app/open_flow.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "formats/record_file.h"
#include "ui/status_line.h"
#include "ui/windows.h"

namespace morvane {

namespace {

// Enter and Escape answer, unless another dialog that owns those keys is open.
bool keys_free(const ViewerApp& app) { return !app.text_edit.open && !app.nav.pending_delete; }

void draw_unsaved_question(ViewerApp& app, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  const std::optional<std::string>& save_failed = app.open_flow.question->save_failed;
  if (begin_dialog_window(labelled(text(Text::UnsavedTitle), "unsaved_question", ui))) {
    ImGui::TextUnformatted(ui.fonts.text(text(Text::UnsavedQuestion)));
    if (save_failed) {
      ImGui::PushStyleColor(ImGuiCol_Text, kFailureColor);
      ImGui::TextUnformatted(ui.fonts.text(*save_failed));
      ImGui::PopStyleColor();
      name_control("unsaved_save_failed", ui, *save_failed);
    }
    ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
    const bool save = named_button(text(Text::UnsavedSave), "unsaved_save", ui);
    // Once Save failed, another file may still take the edits.
    bool save_as = false;
    if (save_failed) {
      ImGui::SameLine();
      save_as = named_button(text(Text::UnsavedSaveAs), "unsaved_save_as", ui);
    }
    ImGui::SameLine();
    const bool discard = named_button(text(Text::UnsavedDiscard), "unsaved_discard", ui);
    ImGui::SameLine();
    const bool cancel = named_button(text(Text::UnsavedCancel), "unsaved_cancel", ui);
    const bool keys = keys_free(app);
    const bool enter = keys && (key_pressed(ui.keys.enter_presses, ImGuiKey_Enter) ||
                                key_pressed(0, ImGuiKey_KeyPadEnter));
    const bool escape = keys && key_pressed(ui.keys.escape_presses, ImGuiKey_Escape);
    if (save || enter) {
      answer_save_with_dialog(app, ui);
    } else if (save_as) {
      answer_save_as_with_dialog(app, ui);
    } else if (discard) {
      ui.between_frames.push_back([&app] { answer_discard(app); });
    } else if (cancel || escape) {
      answer_cancel(app);
    }
  }
  ImGui::End();
}

void draw_not_a_library_question(ViewerApp& app, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  const std::string question =
      fill_text(text(Text::NotLibraryQuestion), "file", display_name_of(*app.open_flow.not_a_library));
  if (begin_dialog_window(labelled(text(Text::NotLibraryTitle), "not_a_library_question", ui))) {
    ImGui::TextUnformatted(ui.fonts.text(question));
    name_control("not_a_library_text", ui, question);
    ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
    const bool open = named_button(text(Text::NotLibraryOpen), "not_a_library_open", ui);
    ImGui::SameLine();
    const bool dont = named_button(text(Text::NotLibraryCancel), "not_a_library_cancel", ui);
    // Only Escape has a key: opening what may not be a library should be a choice.
    const bool escape = keys_free(app) && key_pressed(ui.keys.escape_presses, ImGuiKey_Escape);
    if (open) {
      ui.between_frames.push_back([&app] { (void)answer_open_anyway(app); });
    } else if (dont || escape) {
      answer_dont_open(app);
    }
  }
  ImGui::End();
}

}  // namespace

void draw_open_flow_window(ViewerApp& app, UiContext& ui) {
  if (app.open_flow.not_a_library) {
    draw_not_a_library_question(app, ui);
  } else if (app.open_flow.question) {
    draw_unsaved_question(app, ui);
  }
}

}  // namespace morvane

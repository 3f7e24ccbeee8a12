// Asks whether to save the unsaved edits before another file opens or the window closes.
// Like the deletion question it does not block the rest of the interface; what waits for
// the answer is kept by the app (unsaved_question.h). Saving may need a file dialog, so
// the answers run between frames.

#include <imgui.h>

#include "app/open_flow_texts.h"
#include "app/unsaved_question.h"
#include "ui/windows.h"

namespace morvane {

namespace {

bool dialog_button(const char* label, UiContext& ui) {
  const bool clicked = ImGui::Button(ui.fonts.text(label));
  name_control(label, ui);
  return clicked;
}

}  // namespace

void draw_unsaved_question_window(ViewerApp& app, UiContext& ui) {
  const OpenFlowTexts& texts = open_flow_texts(app.settings.ui_language);
  if (begin_dialog_window(ui.fonts.text(texts.unsaved_title))) {
    ImGui::TextUnformatted(ui.fonts.text(texts.unsaved_message));
    ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
    const bool save = dialog_button(texts.save_button, ui);
    ImGui::SameLine();
    const bool discard = dialog_button(texts.discard_button, ui);
    ImGui::SameLine();
    const bool cancel = dialog_button(texts.cancel_button, ui);
    // Enter saves and Escape cancels, unless another dialog that owns those keys is open.
    const bool keys = !app.text_edit.text_edit_open && !app.pending_delete;
    const bool enter = keys && (key_pressed(ui.keys.enter_presses, ImGuiKey_Enter) ||
                                key_pressed(0, ImGuiKey_KeyPadEnter));
    const bool escape = keys && key_pressed(ui.keys.escape_presses, ImGuiKey_Escape);
    if (save || enter) {
      answer_save_with_dialog(app, ui);
    } else if (discard) {
      ui.between_frames.push_back([&app] { answer_discard(app); });
    } else if (cancel || escape) {
      answer_cancel(app);
    }
  }
  ImGui::End();
}

}  // namespace morvane

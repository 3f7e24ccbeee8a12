// Asks whether to save the unsaved edits before another file opens or the window closes.
// Like the deletion question it does not block the rest of the interface; what waits for
// the answer is kept by the app (open_flow.h). Saving may need a file dialog, so
// the answers run between frames.

#include <imgui.h>

#include "app/open_flow.h"
#include "app/texts.h"
#include "ui/status_line.h"
#include "ui/windows.h"

namespace morvane {

void draw_open_flow_window(ViewerApp& app, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  if (begin_dialog_window(labelled(text(Text::UnsavedTitle), "unsaved_question", ui))) {
    ImGui::TextUnformatted(ui.fonts.text(text(Text::UnsavedQuestion)));
    if (app.open_flow.question && app.open_flow.question->save_failed) {
      ImGui::PushStyleColor(ImGuiCol_Text, kFailureColor);
      ImGui::TextUnformatted(ui.fonts.text(*app.open_flow.question->save_failed));
      ImGui::PopStyleColor();
      name_control("unsaved_save_failed", ui, *app.open_flow.question->save_failed);
    }
    ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
    const bool save = named_button(text(Text::UnsavedSave), "unsaved_save", ui);
    ImGui::SameLine();
    const bool discard = named_button(text(Text::UnsavedDiscard), "unsaved_discard", ui);
    ImGui::SameLine();
    const bool cancel = named_button(text(Text::UnsavedCancel), "unsaved_cancel", ui);
    // Enter saves and Escape cancels, unless another dialog that owns those keys is open.
    const bool keys = !app.text_edit.open && !app.nav.pending_delete;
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

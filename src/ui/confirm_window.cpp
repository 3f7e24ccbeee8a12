// Asks before a move and everything below it is deleted. The window does not block the
// rest of the interface; the deletion waits in `pending_delete` until Yes or No (Enter or
// Escape).

#include <imgui.h>

#include "ui/windows.h"

namespace morvane {

void draw_confirm_window(ViewerApp& app, const UiText& text, UiContext& ui) {
  if (begin_dialog_window(ui.fonts.text(text[37]))) {
    ImGui::TextUnformatted(ui.fonts.text(text[38]));
    ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
    const bool yes = ImGui::Button(ui.fonts.text(text[39]));
    name_control(text[39], ui);
    ImGui::SameLine();
    const bool no = ImGui::Button(ui.fonts.text(text[40]));
    name_control(text[40], ui);
    // Answers the keyboard as dialogs do, unless the board-text window, which owns Enter
    // and Escape while it is open, is shown too.
    const bool keys = !app.text_edit.text_edit_open;
    const bool enter = keys && (key_pressed(ui.keys.enter_presses, ImGuiKey_Enter) ||
                                key_pressed(0, ImGuiKey_KeyPadEnter));
    const bool escape = keys && key_pressed(ui.keys.escape_presses, ImGuiKey_Escape);
    if (yes || enter) {
      confirm_delete(app);
    } else if (no || escape) {
      cancel_delete(app);
    }
  }
  ImGui::End();
}

}  // namespace morvane

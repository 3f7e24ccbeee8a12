// Asks before a move and everything below it is deleted. The window does not block the
// rest of the interface; the deletion waits in `pending_delete` until Yes or No (Enter or
// Escape).

#include <imgui.h>

#include "ui/windows.h"

namespace morvane {

void draw_delete_window(ViewerApp& app, const Texts& text, UiContext& ui) {
  if (begin_dialog_window(labelled(text(Text::DeleteTitle), "confirm_delete", ui))) {
    ImGui::TextUnformatted(ui.fonts.text(text(Text::DeleteQuestion)));
    ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
    const bool yes = named_button(text(Text::DeleteYes), "delete_yes", ui);
    ImGui::SameLine();
    const bool no = named_button(text(Text::DeleteNo), "delete_no", ui);
    // Answers the keyboard as dialogs do, unless the board-text window, which owns Enter
    // and Escape while it is open, is shown too.
    const bool keys = !app.text_edit.open;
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

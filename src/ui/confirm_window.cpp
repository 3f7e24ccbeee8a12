// Asks before a move and everything below it is deleted. The window does not block the
// rest of the interface; the deletion waits in `pending_delete` until Yes or No.

#include <imgui.h>

#include "ui/windows.h"

namespace morvane {

void draw_confirm_window(ViewerApp& app, const UiText& text, UiContext& ui) {
  if (begin_dialog_window(ui.fonts.text(text[37]))) {
    ImGui::TextUnformatted(ui.fonts.text(text[38]));
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    const bool yes = ImGui::Button(ui.fonts.text(text[39]));
    name_control(text[39], ui);
    ImGui::SameLine();
    const bool no = ImGui::Button(ui.fonts.text(text[40]));
    name_control(text[40], ui);
    if (yes) confirm_delete(app);
    if (no) cancel_delete(app);
  }
  ImGui::End();
}

}  // namespace morvane

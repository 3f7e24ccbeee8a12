// Offers back the unsaved edits a crashed or killed Morvane left in its journal, one
// record at a time: Restore (Enter) or Discard (Escape). See app/journal.h.

#include <imgui.h>

#include "app/journal.h"
#include "ui/windows.h"

namespace morvane {

void draw_journal_window(ViewerApp& app, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  if (begin_dialog_window(labelled(text(Text::JournalTitle), "journal_offer", ui))) {
    const std::string words = journal_offer_text(app.journal.offers.front(), app.settings.ui_language);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ui.px(420.0f));
    ImGui::TextUnformatted(ui.fonts.text(words));
    ImGui::PopTextWrapPos();
    name_control("journal_offer_text", ui, words);
    ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
    const bool restore = named_button(text(Text::JournalRestore), "journal_restore", ui);
    ImGui::SameLine();
    const bool discard = named_button(text(Text::JournalDiscard), "journal_discard", ui);
    const bool keys = !app.text_edit.open && !app.nav.pending_delete;
    const bool enter = keys && (key_pressed(ui.keys.enter_presses, ImGuiKey_Enter) ||
                                key_pressed(0, ImGuiKey_KeyPadEnter));
    const bool escape = keys && key_pressed(ui.keys.escape_presses, ImGuiKey_Escape);
    if (restore || enter) {
      ui.between_frames.push_back([&app] { restore_journal_offer(app); });
    } else if (discard || escape) {
      discard_journal_offer(app);
    }
  }
  ImGui::End();
}

}  // namespace morvane

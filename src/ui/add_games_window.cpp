// The progress of games being added: which files, how far, and Cancel (Escape too). It
// sits over the window while the games are read and planned on their own thread; the
// rest of the window keeps drawing but waits for it.

#include <imgui.h>

#include "app/add_games.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "ui/windows.h"

namespace morvane {

void draw_add_games_window(ViewerApp& app, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  if (begin_dialog_window(labelled(text(Text::AddGamesTitle), "add_games_progress", ui), ui)) {
    const std::string words = fill_text(text(Text::AddGamesProgress), "file", app.add_games.source);
    ImGui::TextUnformatted(ui.fonts.text(words));
    ImGui::ProgressBar(static_cast<float>(add_games_progress(app)), ImVec2(ui.px(320.0f), 0.0f));
    name_control("add_games_bar", ui);
    if (named_button(text(Text::AddGamesCancel), "add_games_cancel", ui) || escape_pressed(ui)) {
      cancel_add_games(app);
    }
  }
  ImGui::End();
}

}  // namespace morvane

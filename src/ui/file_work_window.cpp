// The file work under way (app/file_work.h): what it does, a bar of how far it got, and
// Cancel (Escape does the same). It floats at the foot of the board's area without taking
// the keyboard, so the board stays in view and walkable meanwhile; it shows once the work
// has lasted a moment, so that a small file does not flash it.

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/file_work.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "ui/status_line.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr float kBarWidth = 320.0f;
constexpr float kMargin = 12.0f;

}  // namespace

void draw_file_work_window(ViewerApp& app, UiContext& ui, ImVec2 area_min, ImVec2 area_size) {
  const std::optional<FileWorkShown> shown = shown_file_work(app, ImGui::GetTime());
  if (!shown) return;
  const Texts text{app.settings.ui_language};
  const ImVec2 at(area_min.x + 0.5f * area_size.x, area_min.y + area_size.y - ui.px(kMargin));
  ImGui::SetNextWindowPos(at, ImGuiCond_Always, ImVec2(0.5f, 1.0f));
  ImGui::SetNextWindowBgAlpha(1.0f);
  constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                     ImGuiWindowFlags_NoFocusOnAppearing;
  bool cancel = false;
  if (ImGui::Begin("###file_work", nullptr, flags)) {
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    const std::string doing = fill_text(text(file_work_text(shown->kind)), "file", shown->file);
    ImGui::TextUnformatted(ui.fonts.text(doing));
    name_control("file_work_text", ui, doing);
    const float done = static_cast<float>(std::clamp(shown->progress, 0.0, 1.0));
    const std::string percent = std::to_string(static_cast<int>(std::floor(done * 100.0f))) + " %";
    const float bar_width = std::max(ui.px(kBarWidth), ImGui::CalcTextSize(ui.fonts.text(doing)).x);
    ImGui::ProgressBar(done, ImVec2(bar_width, 0.0f), percent.c_str());
    name_control("file_work_bar", ui, percent);
    ImGui::SameLine();
    ImGui::BeginDisabled(shown->cancelled);
    cancel = named_button(text(Text::FileWorkCancel), "file_work_cancel", ui);
    ImGui::EndDisabled();
    // The status line under the window says it too, hidden by it.
    if (shown->refused) {
      ImGui::PushStyleColor(ImGuiCol_Text, kFailureColor);
      ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + bar_width);
      ImGui::TextUnformatted(ui.fonts.text(fill_text(text(Text::FileWorkBusy), "file", shown->file)));
      ImGui::PopTextWrapPos();
      ImGui::PopStyleColor();
    }
    // No question is shown meanwhile, and the board-text window owns Escape while open.
    if (!app.text_edit.open && !ImGui::GetIO().WantTextInput && escape_pressed(ui)) cancel = true;
  }
  ImGui::End();
  if (cancel && !shown->cancelled) cancel_file_work(app);
}

}  // namespace morvane

#include "ui/status_line.h"

#include <cstdio>

#include <imgui.h>

#include "app/document.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "ui/windows.h"

namespace morvane {

std::string status_line_text(std::string_view file_name, std::size_t node_count, std::optional<double> load_time,
                             UiLanguage language) {
  std::string line(file_name);
  line += fill_number(text(Text::StatusTotalNodes, language), "count", node_count);
  if (load_time) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.2f", *load_time);
    line += fill_text(text(Text::StatusLoadTime, language), "seconds", seconds);
  }
  return line;
}

void status_line(std::string_view file_name, std::size_t node_count, std::optional<double> load_time,
                 UiLanguage language, UiContext& ui) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(10.0f));
  // ImGui has no bold face; the fixed grey is what sets the line apart.
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(96, 96, 96, 255));
  ImGui::TextUnformatted(ui.fonts.text(status_line_text(file_name, node_count, load_time, language)));
  ImGui::PopStyleColor();
}

void rules_status_line(std::string_view text, UiContext& ui) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(4.0f));
  if (text.empty()) {
    ImGui::Dummy(ImVec2(0.0f, ImGui::GetTextLineHeight()));
    return;
  }
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(96, 96, 96, 255));
  ImGui::TextUnformatted(ui.fonts.text(text));
  ImGui::PopStyleColor();
}

void status_notice(const std::string& notice, UiContext& ui) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(4.0f));
  ImGui::PushStyleColor(ImGuiCol_Text, kFailureColor);
  ImGui::TextUnformatted(ui.fonts.text(notice));
  ImGui::PopStyleColor();
  name_control("status_notice", ui, notice);
}

void status_message(const StatusMessage& message, bool after_status_line, UiContext& ui) {
  const char* shown = ui.fonts.text(message.text);
  if (after_status_line) {
    // Beside the status line only when it fits whole there; else on a line of its own
    // rather than folded into a narrow column at the right.
    const float width = ImGui::CalcTextSize(shown).x + ImGui::GetStyle().ItemSpacing.x;
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
  } else {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(10.0f));
  }
  ImGui::PushStyleColor(ImGuiCol_Text, message.failure ? kFailureColor : IM_COL32(96, 96, 96, 255));
  ImGui::TextUnformatted(shown);
  ImGui::PopStyleColor();
  name_control("status_message", ui, message.text);
}

void status_line_notes(ViewerApp& app, UiContext& ui) {
  if (const std::optional<TextEncoding> offered = offered_encoding(app); offered && app.document.name) {
    const std::string offer = encoding_offer_text(*offered, app.settings.ui_language);
    const char* label = labelled(offer, "encoding_offer", ui);
    // Beside the status line when it fits; a button pushed past the window's edge can't be
    // seen or clicked.
    const float width = ImGui::CalcTextSize(label, nullptr, true).x + 2.0f * ImGui::GetStyle().FramePadding.x;
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
    if (ImGui::SmallButton(label)) accept_offered_encoding(app);
    name_control("encoding_offer", ui, offer);
  }
}

}  // namespace morvane

#include "ui/status_line.h"

#include <cstdio>

#include <imgui.h>

#include "app/encoding_offer.h"
#include "app/encoding_offer_texts.h"
#include "app/open_flow_texts.h"
#include "ui/windows.h"

namespace morvane {

std::string status_line_text(std::string_view file_name, std::size_t node_count, std::optional<double> load_time) {
  std::string text(file_name);
  text += " (Total Nodes: ";
  text += std::to_string(node_count);
  text += ")";
  if (load_time) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.2f", *load_time);
    text += " [Load time: ";
    text += seconds;
    text += "s]";
  }
  return text;
}

void status_line(std::string_view file_name, std::size_t node_count, std::optional<double> load_time,
                 UiContext& ui) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(10.0f));
  // ImGui has no bold face; the fixed grey is what sets the line apart.
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(96, 96, 96, 255));
  ImGui::TextUnformatted(ui.fonts.text(status_line_text(file_name, node_count, load_time)));
  ImGui::PopStyleColor();
}

void rules_status_line(std::string_view text, UiContext& ui) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(4.0f));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(96, 96, 96, 255));
  ImGui::TextUnformatted(ui.fonts.text(text));
  ImGui::PopStyleColor();
}

void status_note(std::string_view text, bool after_status_line, UiContext& ui) {
  if (after_status_line) {
    ImGui::SameLine();
  } else {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(10.0f));
  }
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(96, 96, 96, 255));
  ImGui::TextUnformatted(ui.fonts.text(text));
  ImGui::PopStyleColor();
}

void status_line_notes(ViewerApp& app, UiContext& ui) {
  if (const std::optional<TextEncoding> offered = offered_encoding(app); offered && app.file_name) {
    ImGui::SameLine();
    const std::string offer = encoding_offer_text(*offered, app.settings.ui_language);
    if (ImGui::SmallButton(ui.fonts.text(offer))) accept_offered_encoding(app);
    name_control("encoding_offer", ui);
  }
  if (app.refused_drop) {
    if (!app.file_name) ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(10.0f));  // where the status line would be
    std::string note = open_flow_texts(app.settings.ui_language).refused_drop;
    note += *app.refused_drop;
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(96, 96, 96, 255));
    ImGui::TextUnformatted(ui.fonts.text(note));
    ImGui::PopStyleColor();
    name_control("refused_drop", ui);
  }
}

}  // namespace morvane

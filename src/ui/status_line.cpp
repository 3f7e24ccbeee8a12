#include "ui/status_line.h"

#include <cstdio>

#include <imgui.h>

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
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 10.0f);
  // ImGui has no bold face; the fixed grey is what sets the line apart.
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(96, 96, 96, 255));
  ImGui::TextUnformatted(ui.fonts.text(status_line_text(file_name, node_count, load_time)));
  ImGui::PopStyleColor();
}

void status_note(std::string_view text, bool after_status_line, UiContext& ui) {
  if (after_status_line) {
    ImGui::SameLine();
  } else {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 10.0f);
  }
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(96, 96, 96, 255));
  ImGui::TextUnformatted(ui.fonts.text(text));
  ImGui::PopStyleColor();
}

}  // namespace morvane

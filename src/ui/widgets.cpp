#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/windows.h"

namespace morvane {

bool begin_dialog_window(const char* title) {
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                                     ImGuiWindowFlags_NoSavedSettings;
  ImGui::SetNextWindowBgAlpha(1.0f);
  const bool visible = ImGui::Begin(title, nullptr, flags);
  // It sits over everything without taking the keyboard from the field the user is in.
  ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
  return visible;
}

const char* labelled(std::string_view shown, std::string_view name, UiContext& ui) {
  std::string label(shown);
  label += "###";
  label += name;
  return ui.fonts.text(label);
}

void name_control(std::string_view name, UiContext& ui, std::string_view shown) {
  if (ui.control_rects != nullptr) {
    (*ui.control_rects)[std::string(name)] = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  }
  if (ui.control_texts != nullptr && !shown.empty()) (*ui.control_texts)[std::string(name)] = shown;
}

bool named_button(const char* label, const char* name, UiContext& ui) {
  const bool clicked = ImGui::Button(labelled(label, name, ui));
  name_control(name, ui, label);
  return clicked;
}

void hover_text(const char* text, UiContext& ui) {
  // A button greyed out still says what it would do.
  if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
  ImGui::BeginTooltip();
  ImGui::PushFont(ui.fonts.font(ui.px(FontStack::kBaseSize)));
  ImGui::TextUnformatted(ui.fonts.text(text));
  ImGui::PopFont();
  ImGui::EndTooltip();
}

void heading(const char* text, UiContext& ui) {
  ImGui::PushFont(ui.fonts.font(ui.px(FontStack::kLabelSize)));
  ImGui::TextUnformatted(ui.fonts.text(text));
  ImGui::PopFont();
}

void hyperlink(const char* label, const std::string& url, UiContext& ui) {
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.40f, 0.65f, 1.00f, 1.00f));
  ImGui::TextUnformatted(ui.fonts.text(label));
  ImGui::PopStyleColor();
  name_control(label, ui);
  if (ImGui::IsItemHovered()) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, IM_COL32(102, 166, 255, 255));
    ImGui::SetTooltip("%s", url.c_str());
  }
  if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) ui.desktop.open_url(url);
}

bool key_pressed(int raw_presses, ImGuiKey key) {
  return raw_presses > 0 || ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

bool enter_pressed(const UiContext& ui) {
  return key_pressed(ui.keys.enter_presses, ImGuiKey_Enter) || key_pressed(0, ImGuiKey_KeyPadEnter);
}

bool escape_pressed(const UiContext& ui) { return key_pressed(ui.keys.escape_presses, ImGuiKey_Escape); }

}  // namespace morvane

// The row of icon buttons across the top. It keeps nothing between frames: every control
// flips a field of ViewerApp or calls one of its commands.

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/export_flow.h"
#include "app/open_flow_texts.h"
#include "app/recent_files.h"
#include "app/merge_texts.h"
#include "app/search_commands.h"
#include "app/search_texts.h"
#include "app/ui_text.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr float kItemGap = 12.0f;
constexpr float kRowMargin = 4.0f;

bool toolbar_button(const char* label, const char* hover, UiContext& ui) {
  const bool clicked = ImGui::Button(ui.fonts.text(label));
  hover_text(hover, ui);
  ImGui::SameLine();
  return clicked;
}

void toolbar_separator() {
  ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
  ImGui::SameLine();
}

// A button that opens a drop-down below itself; true while the drop-down is open.
bool begin_menu_button(const char* label, const char* popup_id, const char* hover, UiContext& ui) {
  if (ImGui::Button(ui.fonts.text(label))) ImGui::OpenPopup(popup_id);
  hover_text(hover, ui);
  const ImVec2 below(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y);
  ImGui::SameLine();
  ImGui::SetNextWindowPos(below, ImGuiCond_Appearing);
  if (!ImGui::BeginPopup(popup_id)) return false;
  ImGui::PushFont(ui.fonts.font(ui.px(FontStack::kBaseSize)));
  return true;
}

void end_menu_button() {
  ImGui::PopFont();
  ImGui::EndPopup();
}

// The entries of a drop-down, one under the other, all as wide as the widest; returns the
// index of the one clicked (which closes the drop-down), or -1.
int menu_entries(std::initializer_list<const char*> labels, UiContext& ui) {
  float width = 0.0f;
  for (const char* label : labels) width = std::max(width, ImGui::CalcTextSize(ui.fonts.text(label)).x);
  width += 2.0f * ImGui::GetStyle().FramePadding.x;
  int clicked = -1;
  int index = 0;
  for (const char* label : labels) {
    if (ImGui::Button(ui.fonts.text(label), ImVec2(width, 0.0f))) clicked = index;
    name_control(label, ui);
    ++index;
  }
  if (clicked >= 0) ImGui::CloseCurrentPopup();
  return clicked;
}

void draw_save_menu(ViewerApp& app, const UiText& text, UiContext& ui) {
  if (!begin_menu_button(text[9], "##save_menu", text[16], ui)) return;
  ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
  switch (menu_entries({text[41], text[42], text[43]}, ui)) {
    case 0: save_with_dialog(app, ui); break;
    case 1: save_as_with_dialog(app, ui); break;
    case 2: save_branch_with_dialog(app, ui); break;
    default: break;
  }
  ImGui::PopStyleVar();
  end_menu_button();
}

// A narrow arrow tucked against the open button; its drop-down lists the recent files,
// newest first, those no longer on disk greyed out.
void draw_recent_menu(ViewerApp& app, UiContext& ui) {
  const OpenFlowTexts& texts = open_flow_texts(app.settings.ui_language);
  ImGui::SameLine(0.0f, ui.px(2.0f));
  if (ImGui::ArrowButton("##recent_files", ImGuiDir_Down)) ImGui::OpenPopup("##recent_menu");
  hover_text(texts.recent_files_hover, ui);
  const ImVec2 below(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y);
  ImGui::SameLine();
  ImGui::SetNextWindowPos(below, ImGuiCond_Appearing);
  if (!ImGui::BeginPopup("##recent_menu")) return;
  ImGui::PushFont(ui.fonts.font(FontStack::kBaseSize));
  const std::vector<RecentFile> files = recent_files(app.options);
  if (files.empty()) ImGui::TextDisabled("%s", ui.fonts.text(texts.no_recent_files));
  int id = 0;
  for (const RecentFile& file : files) {
    ImGui::PushID(id++);  // a path may hold "##"
    const ImGuiSelectableFlags flags = file.available ? 0 : ImGuiSelectableFlags_Disabled;
    if (ImGui::Selectable(ui.fonts.text(file.path), false, flags)) open_recent_file(app, ui, file.file);
    name_control(file.path, ui);
    ImGui::PopID();
  }
  ImGui::PopFont();
  ImGui::EndPopup();
}

void draw_image_menu(ViewerApp& app, UiContext& ui) {
  if (!begin_menu_button(kImageButton, "##image_menu", kSaveImageHover, ui)) return;
  // A new request abandons whatever capture was running.
  switch (menu_entries({kSaveWholeBoardItem, kSaveSelectedAreaItem}, ui)) {
    case 0: start_board_image(app); break;
    case 1: start_region_image(app); break;
    default: break;
  }
  end_menu_button();
}

void draw_text_edit_toggle(ViewerApp& app, UiContext& ui) {
  const char* label = ui.fonts.text(kTextEditButton);
  const ImVec2 size = ImGui::CalcTextSize(label);
  // Level with the buttons around it.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ImGui::GetStyle().FramePadding.y);
  if (ImGui::Selectable(label, app.text_edit.text_edit_mode, 0, size)) {
    app.text_edit.text_edit_mode = !app.text_edit.text_edit_mode;
  }
  hover_text(kTextEditModeHover, ui);
  ImGui::SameLine();
}

}  // namespace

void draw_toolbar(ViewerApp& app, const UiText& text, UiContext& ui) {
  ImGui::Dummy(ImVec2(0.0f, ui.px(kRowMargin)));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ui.px(kItemGap), ImGui::GetStyle().ItemSpacing.y));
  ImGui::PushFont(ui.fonts.font(ui.px(FontStack::kLabelSize)));

  if (toolbar_button(text[7], text[14], ui)) app.settings.settings_open = !app.settings.settings_open;
  if (toolbar_button(text[8], text[15], ui)) open_file_with_dialog(app, ui);
  draw_recent_menu(app, ui);
  const UiLanguage language = app.settings.ui_language;
  if (toolbar_button(kAddLibraryButton, merge_texts(language).add_library_hover, ui)) add_library_with_dialog(app, ui);
  draw_save_menu(app, text, ui);
  if (toolbar_button(kSearchButton, search_texts(language).search_hover, ui)) {
    app.search.search_open ? close_search(app) : open_search(app);
  }
  toolbar_separator();
  if (toolbar_button(text[10], text[17], ui)) undo_all(app);
  if (toolbar_button(text[11], text[18], ui)) undo_one(app);
  if (toolbar_button(text[12], text[19], ui)) redo_one(app);
  if (toolbar_button(text[13], text[20], ui)) redo_all(app);
  toolbar_separator();
  if (toolbar_button(kDeleteButton, text[37], ui)) request_delete(app);
  draw_text_edit_toggle(app, ui);
  draw_image_menu(app, ui);
  if (toolbar_button(kGifButton, kSaveGifHover, ui)) open_gif_settings(app);
  if (toolbar_button(kAboutButton, kAboutHover, ui)) app.about_open = true;

  ImGui::NewLine();
  ImGui::PopFont();
  ImGui::PopStyleVar();
  ImGui::Dummy(ImVec2(0.0f, ui.px(kRowMargin)));
}

}  // namespace morvane

// The row of icon buttons across the top. It keeps nothing between frames: every control
// flips a field of ViewerApp or calls one of its commands.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/add_games.h"
#include "app/analysis.h"
#include "app/explorer.h"
#include "app/export_flow.h"
#include "app/file_work.h"
#include "app/open_flow.h"
#include "app/search.h"
#include "app/texts.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr float kItemGap = 12.0f;
constexpr float kRowMargin = 4.0f;

// A hover text, with the keys that do the same on a line of their own.
void hover_with_keys(const char* hover, const char* keys, UiContext& ui) {
  if (keys == nullptr) {
    hover_text(hover, ui);
    return;
  }
  std::string both = hover;
  both += '\n';
  both += keys;
  hover_text(both.c_str(), ui);
}

// A button's size: as its label makes it, or at least the size the settings give a
// finger (UiContext::toolbar_button_size).
ImVec2 button_size(const char* imgui_label, UiContext& ui) {
  const ImVec2 text = ImGui::CalcTextSize(imgui_label, nullptr, true);
  const ImVec2 natural(text.x + 2.0f * ImGui::GetStyle().FramePadding.x, ImGui::GetFrameHeight());
  if (ui.toolbar_button_size <= 0.0f) return natural;
  const float side = ui.px(ui.toolbar_button_size);
  return ImVec2(std::max(side, natural.x), std::max(side, natural.y));
}

// Before an item of that width: a row with no room left for it ends, and the item starts
// the next one, so a phone still shows every button. Only with buttons sized for fingers:
// the desktop's row stays one row, as wide as the window lets it.
void keep_in_row(float width, const UiContext& ui) {
  if (ui.toolbar_button_size <= 0.0f) return;
  const float right = ImGui::GetWindowContentRegionMax().x;
  if (ImGui::GetCursorPosX() > ImGui::GetStyle().WindowPadding.x && ImGui::GetCursorPosX() + width > right) {
    ImGui::NewLine();
  }
}

// A toolbar button of that label, in its row; true when clicked.
bool row_button(const char* imgui_label, UiContext& ui) {
  const ImVec2 size = button_size(imgui_label, ui);
  keep_in_row(size.x, ui);
  return ImGui::Button(imgui_label, ui.toolbar_button_size > 0.0f ? size : ImVec2(0.0f, 0.0f));
}

// Every toolbar control has a hover text of its own, and a name for tests.
bool toolbar_button(const char* label, const char* hover, const char* name, UiContext& ui,
                    const char* keys = nullptr) {
  const bool clicked = row_button(labelled(label, name, ui), ui);
  hover_with_keys(hover, keys, ui);
  name_control(name, ui, hover);
  ImGui::SameLine();
  return clicked;
}

void toolbar_separator() {
  ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
  ImGui::SameLine();
}

// A button that opens a drop-down below itself (as does `asked`, a key's request); true
// while the drop-down is open.
bool begin_menu_button(const char* label, const char* name, const char* popup_id, const char* hover, UiContext& ui,
                       bool asked = false) {
  if (row_button(labelled(label, name, ui), ui) || asked) ImGui::OpenPopup(popup_id);
  hover_text(hover, ui);
  name_control(name, ui, hover);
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

struct MenuEntry {
  const char* label;
  const char* name;
  const char* keys = nullptr;  // shown at the entry's right end, as menus show them
};

// The entries of a drop-down, one under the other, all as wide as the widest; returns the
// index of the one clicked (which closes the drop-down), or -1.
int menu_entries(std::initializer_list<MenuEntry> entries, UiContext& ui) {
  const float gap = ui.px(24.0f);
  float width = 0.0f;
  for (const MenuEntry& entry : entries) {
    float entry_width = ImGui::CalcTextSize(ui.fonts.text(entry.label)).x;
    if (entry.keys != nullptr) entry_width += gap + ImGui::CalcTextSize(ui.fonts.text(entry.keys)).x;
    width = std::max(width, entry_width);
  }
  const float padding = ImGui::GetStyle().FramePadding.x;
  width += 2.0f * padding;
  int clicked = -1;
  int index = 0;
  for (const MenuEntry& entry : entries) {
    if (ImGui::Button(labelled(entry.label, entry.name, ui), ImVec2(width, 0.0f))) clicked = index;
    if (entry.keys != nullptr) {
      const char* keys = ui.fonts.text(entry.keys);
      const ImVec2 at(ImGui::GetItemRectMax().x - padding - ImGui::CalcTextSize(keys).x,
                      ImGui::GetItemRectMin().y + ImGui::GetStyle().FramePadding.y);
      ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_TextDisabled), keys);
      name_control(std::string(entry.name) + " keys", ui, entry.keys);
    }
    name_control(entry.name, ui, entry.label);
    ++index;
  }
  if (clicked >= 0) ImGui::CloseCurrentPopup();
  return clicked;
}

void draw_save_menu(ViewerApp& app, const Texts& text, UiContext& ui) {
  if (!begin_menu_button(text(Text::ToolbarSave), "save_menu", "##save_menu", text(Text::ToolbarSaveHover), ui)) return;
  ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
  switch (menu_entries({{text(Text::SaveMenuSave), "save", text(Text::KeysSave)},
                        {text(Text::SaveMenuSaveAs), "save_as", text(Text::KeysSaveAs)},
                        {text(Text::SaveMenuSaveBranch), "save_branch"}},
                       ui)) {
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
void draw_recent_menu(ViewerApp& app, const Texts& text, UiContext& ui) {
  ImGui::SameLine(0.0f, ui.px(2.0f));
  const float height = button_size("", ui).y;
  if (ImGui::ArrowButtonEx("##recent_files", ImGuiDir_Down, ImVec2(height, height))) ImGui::OpenPopup("##recent_menu");
  hover_text(text(Text::ToolbarRecentFilesHover), ui);
  name_control("recent_files", ui, text(Text::ToolbarRecentFilesHover));
  const ImVec2 below(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y);
  ImGui::SameLine();
  ImGui::SetNextWindowPos(below, ImGuiCond_Appearing);
  if (!ImGui::BeginPopup("##recent_menu")) return;
  ImGui::PushFont(ui.fonts.font(FontStack::kBaseSize));
  const std::vector<RecentFile> files = recent_files(app.options);
  if (files.empty()) ImGui::TextDisabled("%s", ui.fonts.text(text(Text::RecentFilesNone)));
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

// Game files or a folder of them, merged into the open tree; Ctrl+G opens the drop-down.
void draw_add_games_menu(ViewerApp& app, const Texts& text, UiContext& ui) {
  const std::string hover = std::string(text(Text::ToolbarAddGamesHover)) + "\n" + text(Text::KeysAddGames);
  const bool asked = std::exchange(ui.add_games_menu_asked, false);
  if (!begin_menu_button(text(Text::ToolbarAddGames), "add_games", "##add_games_menu", hover.c_str(), ui, asked)) {
    return;
  }
  ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
  switch (menu_entries({{text(Text::AddGamesFiles), "add_game_files"}, {text(Text::AddGamesFolder), "add_game_folder"}},
                       ui)) {
    case 0: add_game_files_with_dialog(app, ui); break;
    case 1: add_game_folder_with_dialog(app, ui); break;
    default: break;
  }
  ImGui::PopStyleVar();
  end_menu_button();
}

// Lit while the explorer's numbers are on the board and its panel is shown: a button in
// the colour of a pressed one.
void draw_explorer_toggle(ViewerApp& app, const Texts& text, UiContext& ui) {
  const bool on = app.explorer.on;
  if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
  if (toolbar_button(text(Text::ToolbarExplorer), text(Text::ToolbarExplorerHover), "explorer", ui)) {
    toggle_explorer(app.explorer);
  }
  if (on) ImGui::PopStyleColor();
}

void draw_image_menu(ViewerApp& app, const Texts& text, UiContext& ui) {
  if (!begin_menu_button(text(Text::ToolbarImage), "image_menu", "##image_menu", text(Text::ToolbarImageHover), ui)) {
    return;
  }
  // A new request abandons whatever capture was running.
  switch (menu_entries({{text(Text::ImageMenuWholeBoard), "image_whole_board"},
                        {text(Text::ImageMenuSelectedArea), "image_selected_area"}},
                       ui)) {
    case 0: start_board_image(app); break;
    case 1: start_region_image(app); break;
    default: break;
  }
  end_menu_button();
}

// A toggle as high as the buttons beside it when they are sized for fingers.
ImVec2 toggle_size(const char* shown, UiContext& ui) {
  const ImVec2 text = ImGui::CalcTextSize(shown);
  if (ui.toolbar_button_size <= 0.0f) return text;
  const ImVec2 button = button_size(shown, ui);
  return ImVec2(std::max(text.x, button.x), button.y - 2.0f * ImGui::GetStyle().FramePadding.y);
}

void draw_text_edit_toggle(ViewerApp& app, const Texts& text, UiContext& ui) {
  const ImVec2 size = toggle_size(ui.fonts.text(text(Text::ToolbarTextEdit)), ui);
  keep_in_row(size.x, ui);
  // Level with the buttons around it.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ImGui::GetStyle().FramePadding.y);
  if (ImGui::Selectable(labelled(text(Text::ToolbarTextEdit), "text_edit_mode", ui), app.text_edit.mode, 0,
                        size)) {
    toggle_text_edit_mode(app);
  }
  hover_text(text(Text::ToolbarTextEditHover), ui);
  name_control("text_edit_mode", ui, text(Text::ToolbarTextEditHover));
  ImGui::SameLine();
}

// Lit while the engine judges the board; A does the same.
void draw_analysis_toggle(ViewerApp& app, const Texts& text, UiContext& ui) {
  const ImVec2 size = toggle_size(ui.fonts.text(text(Text::ToolbarAnalysis)), ui);
  keep_in_row(size.x, ui);
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ImGui::GetStyle().FramePadding.y);
  if (ImGui::Selectable(labelled(text(Text::ToolbarAnalysis), "analysis_mode", ui), analysis_on(app.analysis), 0, size)) {
    toggle_analysis(app);
  }
  hover_with_keys(text(Text::ToolbarAnalysisHover), text(Text::KeysAnalysis), ui);
  name_control("analysis_mode", ui, text(Text::ToolbarAnalysisHover));
  ImGui::SameLine();
}

// Undo and Redo of edits, apart from the walk's arrows: greyed out while there is nothing
// to take back or make again, or a question waits.
void draw_edit_history_buttons(ViewerApp& app, const Texts& text, UiContext& ui) {
  ImGui::BeginDisabled(!can_undo_edit(app));
  const bool undo = toolbar_button(text(Text::ToolbarUndoEdit), text(Text::ToolbarUndoEditHover), "undo_edit", ui,
                                   text(Text::KeysUndoEdit));
  ImGui::EndDisabled();
  ImGui::BeginDisabled(!can_redo_edit(app));
  const bool redo = toolbar_button(text(Text::ToolbarRedoEdit), text(Text::ToolbarRedoEditHover), "redo_edit", ui,
                                   text(Text::KeysRedoEdit));
  ImGui::EndDisabled();
  if (undo) undo_edit(app);
  if (redo) redo_edit(app);
}

}  // namespace

void draw_toolbar(ViewerApp& app, const Texts& text, UiContext& ui) {
  ImGui::Dummy(ImVec2(0.0f, ui.px(kRowMargin)));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ui.px(kItemGap), ImGui::GetStyle().ItemSpacing.y));
  ImGui::PushFont(ui.fonts.font(ui.px(FontStack::kLabelSize)));

  if (toolbar_button(text(Text::ToolbarSettings), text(Text::ToolbarSettingsHover), "settings", ui)) {
    toggle_settings_window(app.windows);
  }
  // The file commands, and those that change the record, wait for file work under way.
  const bool working = file_work_running(app);
  ImGui::BeginDisabled(working);
  if (toolbar_button(text(Text::ToolbarOpen), text(Text::ToolbarOpenHover), "open_file", ui, text(Text::KeysOpen))) {
    open_file_with_dialog(app, ui);
  }
  draw_recent_menu(app, text, ui);
  if (toolbar_button(text(Text::ToolbarAddLibrary), text(Text::ToolbarAddLibraryHover), "add_library", ui)) {
    add_library_with_dialog(app, ui);
  }
  draw_add_games_menu(app, text, ui);
  draw_explorer_toggle(app, text, ui);
  draw_save_menu(app, text, ui);
  ImGui::EndDisabled();
  if (toolbar_button(text(Text::ToolbarSearch), text(Text::ToolbarSearchHover), "search", ui, text(Text::KeysSearch))) {
    app.search.open ? close_search(app) : open_search(app);
  }
  draw_analysis_toggle(app, text, ui);
  toolbar_separator();
  if (toolbar_button(text(Text::ToolbarUndoAll), text(Text::ToolbarUndoAllHover), "undo_all", ui,
                     text(Text::KeysUndoAll))) undo_all(app);
  if (toolbar_button(text(Text::ToolbarUndoOne), text(Text::ToolbarUndoOneHover), "undo_one", ui,
                     text(Text::KeysUndoOne))) undo_one(app);
  if (toolbar_button(text(Text::ToolbarRedoOne), text(Text::ToolbarRedoOneHover), "redo_one", ui,
                     text(Text::KeysRedoOne))) redo_one(app);
  if (toolbar_button(text(Text::ToolbarRedoAll), text(Text::ToolbarRedoAllHover), "redo_all", ui,
                     text(Text::KeysRedoAll))) redo_all(app);
  toolbar_separator();
  draw_edit_history_buttons(app, text, ui);
  ImGui::BeginDisabled(working);
  if (toolbar_button(text(Text::ToolbarDelete), text(Text::DeleteTitle), "delete", ui, text(Text::KeysDelete))) request_delete(app);
  draw_text_edit_toggle(app, text, ui);
  ImGui::EndDisabled();
  draw_image_menu(app, text, ui);
  if (toolbar_button(text(Text::ToolbarGif), text(Text::ToolbarGifHover), "gif", ui)) open_gif_settings(app);
  if (toolbar_button(text(Text::ToolbarAbout), text(Text::ToolbarAboutHover), "about", ui, text(Text::KeysAbout))) open_about_window(app.windows);

  ImGui::NewLine();
  ImGui::PopFont();
  ImGui::PopStyleVar();
  ImGui::Dummy(ImVec2(0.0f, ui.px(kRowMargin)));
}

}  // namespace morvane

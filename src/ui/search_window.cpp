// The search window: the text to find, how many nodes hold it, the list of results, and
// the other nodes of the shown position. Up and Down walk the results, Enter shows the
// selected one, Escape closes; a search that takes a while shows its progress and can be
// cancelled. The search itself, and everything the list shows, comes from the app layer.

#include <algorithm>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "formats/node_line.h"
#include "app/questions.h"
#include "app/search.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr ImU32 kMatchColor = IM_COL32(255, 200, 60, 255);
constexpr float kResultsShare = 0.6f;  // of the height below the field
constexpr float kNarrowestWidth = 360.0f;  // narrower, the results would show too little

const char* field_name(TextField field, const Texts& text) {
  return field == TextField::Comment ? text(Text::SearchCommentField) : text(Text::SearchBoardTextField);
}

// Escape, Up, Down and Enter, while this window has the keyboard and no question waits
// (which takes Enter and Escape, and keeps the board where it is). False once closed.
bool handle_keys(ViewerApp& app, UiContext& ui, bool& selection_moved) {
  if (!ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) || question_waiting(app.questions)) return true;
  if (key_pressed(ui.keys.escape_presses, ImGuiKey_Escape)) {
    close_search(app);
    return false;
  }
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow))) {
    move_search_selection(app, -1);
    selection_moved = true;
  }
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow))) {
    move_search_selection(app, +1);
    selection_moved = true;
  }
  if (key_pressed(ui.keys.enter_presses, ImGuiKey_Enter)) (void)show_search_result(app, app.search.selected);
  return true;
}

void draw_summary(ViewerApp& app, const Texts& text, UiContext& ui) {
  if (search_running(app)) {
    ImGui::ProgressBar(static_cast<float>(search_progress(app)), ImVec2(ImGui::GetContentRegionAvail().x * 0.6f, 0.0f),
                       ui.fonts.text(text(Text::SearchSearching)));
    ImGui::SameLine();
    if (named_button(text(Text::SearchCancel), "search_cancel", ui)) cancel_search(app);
    return;
  }
  const SearchState& search = app.search;
  if (!search.searched_query || search.searched_query->empty()) {
    ImGui::NewLine();
    return;
  }
  std::string summary = fill_number(text(Text::SearchMatchCount), "count", search.results.count);
  if (search.results.count > search.results.listed.size()) {
    summary += ", ";
    summary += fill_number(text(Text::SearchListedFirst), "count", search.results.listed.size());
  }
  if (search.results_cut_short) {
    summary += " (";
    summary += text(Text::SearchCancelled);
    summary += ")";
  }
  ImGui::TextUnformatted(ui.fonts.text(summary));
}

void draw_result_row(ViewerApp& app, std::size_t index, const Texts& text, UiContext& ui, bool scroll_to) {
  const SearchResultRow row = search_result_row(app, index);
  ImGui::PushID(static_cast<int>(index));
  if (ImGui::Selectable("##result", app.search.selected == index, ImGuiSelectableFlags_AllowItemOverlap)) {
    (void)show_search_result(app, index);
  }
  if (scroll_to && app.search.selected == index && !ImGui::IsItemVisible()) ImGui::SetScrollHereY();
  ImGui::SameLine(0.0f, 0.0f);
  ImGui::TextUnformatted(ui.fonts.text(row.line.empty() ? text(Text::SearchStartOfLine) : row.line.c_str()));
  ImGui::SameLine();
  ImGui::TextDisabled("%s", ui.fonts.text(field_name(row.field, text)));
  if (row.excerpt) {
    ImGui::SameLine();
    ImGui::TextUnformatted(ui.fonts.text(row.excerpt->before));
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, kMatchColor);
    ImGui::TextUnformatted(ui.fonts.text(row.excerpt->matched));
    ImGui::PopStyleColor();
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::TextUnformatted(ui.fonts.text(row.excerpt->after));
  }
  ImGui::PopID();
}

void draw_results(ViewerApp& app, const Texts& text, UiContext& ui, bool selection_moved) {
  const float height = ImGui::GetContentRegionAvail().y * kResultsShare;
  ImGui::BeginChild("##results", ImVec2(0.0f, height), true, ImGuiWindowFlags_HorizontalScrollbar);
  const std::size_t count = app.search.results.listed.size();
  if (selection_moved) {
    // The clipper skips rows out of view; the selected one has to be laid out to scroll to.
    for (std::size_t i = 0; i < count; ++i) draw_result_row(app, i, text, ui, true);
  } else {
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(count));
    while (clipper.Step()) {
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
        draw_result_row(app, static_cast<std::size_t>(i), text, ui, false);
      }
    }
  }
  ImGui::EndChild();
}

void draw_same_position(ViewerApp& app, const Texts& text, UiContext& ui) {
  heading(text(Text::SearchElsewhereHeading), ui);
  ImGui::BeginChild("##elsewhere", ImVec2(0.0f, 0.0f), true, ImGuiWindowFlags_HorizontalScrollbar);
  const std::vector<SamePositionEntry> entries = same_position_entries(app);
  if (entries.empty()) ImGui::TextDisabled("%s", ui.fonts.text(text(Text::SearchPositionNotStored)));
  for (const SamePositionEntry& entry : entries) {
    ImGui::PushID(static_cast<int>(entry.node));
    std::string label = entry.line.empty() ? text(Text::SearchStartOfLine) : entry.line;
    label += "   ";
    label += fill_number(text(Text::SearchNodesBelow), "count", entry.below);
    if (entry.shown) {
      label += "  ";
      label += text(Text::SearchShownMarker);
    }
    if (ImGui::Selectable(ui.fonts.text(label), entry.shown)) (void)show_node(app, entry.node);
    ImGui::PopID();
  }
  ImGui::EndChild();
}

// The window shows beside the board where the main window has room for it, since a result
// shown is looked at there: as wide as the room beside the board allows, down to a
// readable width, and placed where it covers the least of the board.
void place_search_window(const char* title, UiContext& ui) {
  const ImRect& board = ui.panels.board;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const ImVec2 largest = largest_window_size(ui);
  ImVec2 size(ui.px(560.0f), ui.px(480.0f));
  const float beside = std::max(display.x - board.Max.x, board.Min.x) - 2.0f * ui.px(8.0f);
  if (beside >= ui.px(kNarrowestWidth)) size.x = std::min(size.x, beside);
  size = ImVec2(std::min(size.x, largest.x), std::min(size.y, largest.y));
  ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
  // Placed each time it opens, by the size it has by then.
  if (const ImGuiWindow* known = ImGui::FindWindowByName(title); known != nullptr) size = known->SizeFull;
  ImGui::SetNextWindowPos(place_beside(board, size, ui), ImGuiCond_Appearing);
}

}  // namespace

void draw_search_window(ViewerApp& app, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  // The title follows the language; the id after ### keeps the window's place and size.
  const char* title = labelled(text(Text::SearchWindowTitle), "search_window", ui);
  place_search_window(title, ui);
  fit_next_window(ui);
  // Ctrl+F on an open window brings it forward with the field ready for a new text.
  const bool summoned = ImGui::GetIO().KeyCtrl && ImGui::IsKeyPressed('F', false);
  if (summoned) ImGui::SetNextWindowFocus();
  bool open = true;
  ImGui::SetNextWindowBgAlpha(1.0f);  // over the board, stones must not show through the text
  const bool visible = ImGui::Begin(title, &open, ImGuiWindowFlags_NoCollapse);
  if (visible) keep_window_inside(ui);
  if (!open) close_search(app);
  bool selection_moved = false;
  if (!visible || !open || !handle_keys(app, ui, selection_moved)) {
    ImGui::End();
    return;
  }
  if (summoned || ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(-FLT_MIN);
  ImGui::InputTextWithHint("##query", ui.fonts.text(text(Text::SearchQueryHint)), &app.search.query);
  name_control("search query", ui);
  update_search(app);
  draw_summary(app, text, ui);
  draw_results(app, text, ui, selection_moved);
  draw_same_position(app, text, ui);
  ImGui::End();
}

}  // namespace morvane

// The frame: file work starting or ending, the question waiting and the board-text window,
// the Delete key and the keyboard, the engine's news, games added and the explorer's
// answer, then the three areas of the window (toolbar across the top, record panel, under
// the engine's panel while analysis is on and the explorer's while it is on, on the right
// or at the bottom, board in the middle), each drawn by its own file. While file work runs
// its bar stands over the board's area, and the questions wait for it.

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "app/add_games.h"
#include "app/analysis.h"
#include "app/explorer.h"
#include "app/export_flow.h"
#include "app/file_work.h"
#include "app/questions.h"
#include "app/search.h"
#include "app/texts.h"
#include "ui/analysis_panel.h"
#include "ui/board_view.h"
#include "ui/export_gif_window.h"
#include "ui/explorer_panel.h"
#include "ui/export_screenshot.h"
#include "ui/record_panel.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;

constexpr float kSplitterThickness = 6.0f;

// The record panel scrolls inside itself; the splitter strip along its edge would only give
// the panel window a scroll bar of its own.
constexpr ImGuiWindowFlags kNoPanelScrolling = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

struct Area {
  ImVec2 min;
  ImVec2 size;
};

void begin_panel(const char* id, Area area, ImGuiWindowFlags extra = 0) {
  ImGui::SetNextWindowPos(area.min, ImGuiCond_Always);
  ImGui::SetNextWindowSize(area.size, ImGuiCond_Always);
  ImGui::Begin(id, nullptr, kPanelFlags | extra);
}

// The top panel follows its content: its height for the next frame is what the toolbar
// took in this one.
float draw_top_panel(ViewerApp& app, const Texts& text, UiContext& ui, float width) {
  const float height = std::max(ui.panels.top_height, ui.px(20.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(ui.px(8.0f), 0.0f));
  begin_panel("##top_panel", {ImVec2(0.0f, 0.0f), ImVec2(width, height)},
              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar();
  draw_toolbar(app, text, ui);
  ui.panels.top_height = std::max(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y, ui.px(20.0f));
  ImGui::End();
  return height;
}

// A strip along the panel's inner edge; dragging it changes the remembered size.
float drag_splitter(const char* id, ImVec2 at, ImVec2 size, bool horizontal) {
  ImGui::SetCursorScreenPos(at);
  ImGui::InvisibleButton(id, size);
  if (ImGui::IsItemHovered() || ImGui::IsItemActive()) {
    ImGui::SetMouseCursor(horizontal ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
  }
  if (!ImGui::IsItemActive()) return 0.0f;
  const ImVec2 delta = ImGui::GetIO().MouseDelta;
  return horizontal ? delta.x : delta.y;
}

void draw_record_panel_area(ViewerApp& app, const Texts& text, UiContext& ui) {
  if (analysis_on(app.analysis)) analysis_panel(app, text, ui);
  if (app.explorer.on) explorer_panel(app, text, ui);
  record_panel(app, text, ui);
}

// Never narrower than 96 points nor wider than the window (the window wins).
float side_panel_width(float width, float window_width, const UiContext& ui) {
  return std::min(std::max(width, ui.px(96.0f)), std::max(window_width, 0.0f));
}

// Returns the central area left for the board.
Area draw_side_or_bottom_panel(ViewerApp& app, const Texts& text, UiContext& ui, float top, float w, float h) {
  const float below_top = std::max(h - top, 0.0f);
  const bool tall = w < 0.8f * h;  // a comparison that can't be made keeps the panel on the right
  if (!tall) {
    // The panel is as wide as the user made it, and takes the width a board sized by the
    // height leaves beside it; a drag starts from the width shown. It gives way, down to
    // its narrowest, where it would leave the board too narrow to read: less than the
    // height allows, and its counts smaller than the interface's text.
    float& width = ui.panels.side_width;
    const float board_area = board_room_height(below_top, ui) + 2.0f * ImGui::GetStyle().WindowPadding.x;
    const float wanted_board_area = std::min(board_area, readable_board_area_width(ui));
    const float given_way = std::min(std::max(width, w - board_area), w - wanted_board_area);
    const float shown = std::floor(side_panel_width(given_way, w, ui));
    const Area panel{ImVec2(w - shown, top), ImVec2(shown, below_top)};
    begin_panel("##side_panel", panel, kNoPanelScrolling);
    draw_record_panel_area(app, text, ui);
    const float dragged =
        drag_splitter("##side_splitter", panel.min, ImVec2(ui.px(kSplitterThickness), below_top), true);
    width = dragged != 0.0f ? side_panel_width(shown - dragged, w, ui) : side_panel_width(width, w, ui);
    ImGui::End();
    return {ImVec2(0.0f, top), ImVec2(std::max(w - panel.size.x, 0.0f), below_top)};
  }
  if (!ui.panels.bottom_height) ui.panels.bottom_height = 0.4f * h;
  float& height = *ui.panels.bottom_height;
  const float lowest = std::min(ui.px(20.0f), 0.4f * h);
  height = std::clamp(height, lowest, std::max(below_top, lowest));
  const Area panel{ImVec2(0.0f, h - height), ImVec2(w, height)};
  begin_panel("##bottom_panel", panel, kNoPanelScrolling);
  draw_record_panel_area(app, text, ui);
  height -= drag_splitter("##bottom_splitter", panel.min, ImVec2(w, ui.px(kSplitterThickness)), false);
  height = std::clamp(height, lowest, std::max(below_top, lowest));
  ImGui::End();
  return {ImVec2(0.0f, top), ImVec2(w, std::max(below_top - panel.size.y, 0.0f))};
}

// The board view takes this area; the windows it shows are dispatched from here.
void draw_central_area(ViewerApp& app, UiContext& ui, Area area) {
  begin_panel("##board_area", area, ImGuiWindowFlags_NoBackground);
  board_view(app, ui, ui.screenshots);
  ImGui::End();
  const Texts text{app.settings.ui_language};
  if (app.windows.settings) draw_settings_window(app, text, ui);
  if (app.windows.about) draw_about_window(app, ui);
  if (app.exports.gif_window) draw_export_gif_window(app, ui);
  if (app.search.open) draw_search_window(app, ui);
  if (file_work_running(app)) draw_file_work_window(app, ui, area.min, area.size);
  if (adding_games(app)) draw_add_games_window(app, ui);
}

}  // namespace

void draw_frame(ViewerApp& app, UiContext& ui) {
  if (ui.screenshots != nullptr) hand_off_screenshot(app, ui, *ui.screenshots);
  report_written_gifs(app);
  update_file_work(app, ImGui::GetTime());
  const Texts text{app.settings.ui_language};

  // A question is about the record, which file work is reading or replacing: it waits.
  const bool working = file_work_running(app);
  if (!working) draw_question(app, ui);
  if (app.text_edit.open) draw_text_edit_window(app, ui);

  // Delete asks for the deletion whatever has the keyboard focus, even a text field; not
  // while a question waits, nor from the board-text window, nor during file work.
  if (!question_waiting(app.questions) && !app.text_edit.open && !working &&
      key_pressed(ui.keys.delete_presses, ImGuiKey_Delete)) {
    request_delete(app);
  }

  handle_keyboard(app, ui);
  // Before anything draws: the engine hears of the position the keys chose, and the panel
  // and the board show one word of it. A branch analysis stores what it finds, which waits
  // until the file work is done.
  if (!working || running_branch(app.analysis) == nullptr) update_analysis(app, ImGui::GetTime());
  // Games read and planned meanwhile go into the tree, and the explorer answers for the
  // position the keys chose.
  update_add_games(app);
  update_explorer(app);

  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float top = draw_top_panel(app, text, ui, display.x);
  const Area board = draw_side_or_bottom_panel(app, text, ui, top, display.x, display.y);
  draw_central_area(app, ui, board);
}

}  // namespace morvane

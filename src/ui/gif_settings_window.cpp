#include "ui/gif_settings_window.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "app/export_flow.h"
#include "app/ui_text.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr float kMoveStep = 0.25f;    // per pixel of drag
constexpr float kSecondsStep = 0.1f;

// A label, then the drag field on the same row. The range holds while the window is
// shown: a value outside it (say a last move past a shortened line) is pulled in.
void move_row(const char* id, const char* label, std::uint64_t& value, std::uint64_t min, std::uint64_t max,
              UiContext& ui) {
  max = std::max(min, max);
  value = std::clamp(value, min, max);
  ImGui::TextUnformatted(ui.fonts.text(label));
  ImGui::SameLine();
  ImGui::DragScalar(id, ImGuiDataType_U64, &value, kMoveStep, &min, &max, "%llu", ImGuiSliderFlags_AlwaysClamp);
  name_control(id, ui);
}

void seconds_row(const char* id, const char* label, float& value, UiContext& ui) {
  constexpr float kMin = 0.1f;
  constexpr float kMax = 10.0f;
  value = std::clamp(value, kMin, kMax);
  ImGui::TextUnformatted(ui.fonts.text(label));
  ImGui::SameLine();
  ImGui::DragFloat(id, &value, kSecondsStep, kMin, kMax, "%.1f", ImGuiSliderFlags_AlwaysClamp);
  name_control(id, ui);
}

}  // namespace

void draw_gif_settings_window(ViewerApp& app, UiContext& ui) {
  const bool visible = ImGui::Begin(ui.fonts.text(kGifSettingsTitle), &app.gif_settings_open,
                                    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                        ImGuiWindowFlags_AlwaysAutoResize);
  if (!visible) {
    ImGui::End();
    return;
  }
  GifSettings& gif = app.gif_settings;
  const std::uint64_t moves = app.board.moves().size();
  move_row("##gif_first_move", kGifFirstMoveLabel, gif.gif_first_move, 0, moves, ui);
  move_row("##gif_last_move", kGifLastMoveLabel, gif.gif_last_move, gif.gif_first_move, moves, ui);
  move_row("##gif_number_from_move", kGifNumberFromMoveLabel, gif.gif_number_from_move, 1,
           std::max<std::uint64_t>(moves, 1), ui);
  move_row("##gif_first_number", kGifFirstNumberLabel, gif.gif_first_number, 1, 1000, ui);
  seconds_row("##gif_interval", kGifIntervalLabel, gif.gif_interval, ui);
  seconds_row("##gif_first_hold", kGifFirstHoldLabel, gif.gif_first_hold, ui);
  seconds_row("##gif_last_hold", kGifLastHoldLabel, gif.gif_last_hold, ui);
  ImGui::Separator();
  if (ImGui::Button(ui.fonts.text(kSaveWholeBoardItem))) {
    start_board_gif(app);
    app.gif_settings_open = false;
  }
  name_control("gif_save_whole_board", ui);
  ImGui::SameLine();
  if (ImGui::Button(ui.fonts.text(kSaveSelectedAreaItem))) {
    start_region_gif(app);
    app.gif_settings_open = false;
  }
  name_control("gif_save_range", ui);
  ImGui::End();
}

}  // namespace morvane

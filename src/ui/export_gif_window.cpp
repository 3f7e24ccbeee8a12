#include "ui/export_gif_window.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "app/export_flow.h"
#include "app/texts.h"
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

void draw_export_gif_window(ViewerApp& app, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  follow_shown_line(app);
  fit_next_window(ui);
  ImGui::SetNextWindowBgAlpha(1.0f);  // over the board, stones must not show through the text
  const bool visible = ImGui::Begin(labelled(text(Text::GifTitle), "gif_settings", ui), &app.exports.gif_window,
                                    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                        ImGuiWindowFlags_AlwaysAutoResize);
  if (!visible) {
    ImGui::End();
    return;
  }
  keep_window_inside(ui);
  if (escape_closes_window(app, ui)) close_gif_settings(app);
  GifSettings& gif = app.exports.gif;
  const std::uint64_t moves = app.nav.board.moves().size();
  move_row("##gif_first_move", text(Text::GifFirstMoveLabel), gif.gif_first_move, 0, moves, ui);
  move_row("##gif_last_move", text(Text::GifLastMoveLabel), gif.gif_last_move, gif.gif_first_move, moves, ui);
  move_row("##gif_number_from_move", text(Text::GifNumberFromMoveLabel), gif.gif_number_from_move, 1,
           std::max<std::uint64_t>(moves, 1), ui);
  move_row("##gif_first_number", text(Text::GifFirstNumberLabel), gif.gif_first_number, 1, 1000, ui);
  seconds_row("##gif_interval", text(Text::GifIntervalLabel), gif.gif_interval, ui);
  seconds_row("##gif_first_hold", text(Text::GifFirstHoldLabel), gif.gif_first_hold, ui);
  seconds_row("##gif_last_hold", text(Text::GifLastHoldLabel), gif.gif_last_hold, ui);
  ImGui::Separator();
  if (named_button(text(Text::ImageMenuWholeBoard), "gif_save_whole_board", ui)) {
    start_board_gif(app);
    close_gif_settings(app);
  }
  ImGui::SameLine();
  if (named_button(text(Text::ImageMenuSelectedArea), "gif_save_range", ui)) {
    start_region_gif(app);
    close_gif_settings(app);
  }
  ImGui::End();
}

}  // namespace morvane

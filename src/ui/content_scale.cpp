#include "ui/content_scale.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

namespace morvane {

float usable_content_scale(float reported) {
  if (!std::isfinite(reported) || reported <= 0.0f) return 1.0f;
  return std::clamp(reported, 0.5f, 4.0f);
}

void apply_content_scale(UiContext& ui, float reported) {
  const float scale = usable_content_scale(reported);
  if (scale == ui.scale) return;
  const float ratio = scale / ui.scale;
  ui.scale = scale;
  ui.fonts.set_scale(scale);
  // Scaled from fresh defaults each time: scaling the current style again and again would
  // gather rounding errors.
  ImGuiStyle style;
  style.ScaleAllSizes(scale);
  ImGui::GetStyle() = style;
  ui.panels.top_height *= ratio;
  ui.panels.side_width *= ratio;
  if (ui.panels.bottom_height) *ui.panels.bottom_height *= ratio;
}

}  // namespace morvane

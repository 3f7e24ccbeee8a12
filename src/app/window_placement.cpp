#include "app/window_placement.h"

#include <algorithm>

namespace morvane {

std::optional<WindowPlacement> placement_on_monitors(const WindowPlacement& saved,
                                                     std::span<const ScreenArea> work_areas) {
  if (saved.width <= 0 || saved.height <= 0) return std::nullopt;
  // A point a little below the middle of the top edge: on a monitor, the window can be
  // taken by its title bar and dragged anywhere.
  const long long top_x = static_cast<long long>(saved.x) + saved.width / 2;
  const long long top_y = static_cast<long long>(saved.y) + std::min(saved.height, 16) / 2;
  for (const ScreenArea& area : work_areas) {
    if (area.width <= 0 || area.height <= 0) continue;
    if (top_x < area.x || top_x >= static_cast<long long>(area.x) + area.width || top_y < area.y ||
        top_y >= static_cast<long long>(area.y) + area.height) {
      continue;
    }
    WindowPlacement placed = saved;
    placed.width = std::min(saved.width, area.width);
    placed.height = std::min(saved.height, area.height);
    placed.x = std::clamp(saved.x, area.x, area.x + area.width - placed.width);
    placed.y = std::clamp(saved.y, area.y, area.y + area.height - placed.height);
    return placed;
  }
  return std::nullopt;
}

}  // namespace morvane

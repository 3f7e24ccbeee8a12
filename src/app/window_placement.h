// Where the main window was when the program last ended, so that the next start shows it
// there again: kept in our options (options.h), and put back only onto a monitor that is
// still there.
#pragma once

#include <optional>
#include <span>

namespace morvane {

// In the window system's screen coordinates: the window's content area as it is when not
// maximised, and whether it was maximised.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool maximised = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// A monitor's work area (the screen less panels and task bars).
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The placement to restore on the monitors there are now: the saved one when the top of
// its content area (where the title bar is grabbed) lies on one of them, moved and cut so
// that it fits that monitor's work area whole. None when no monitor shows it any more (a
// monitor unplugged, a smaller screen), and the window then starts as on a first start.
std::optional<WindowPlacement> placement_on_monitors(const WindowPlacement& saved,
                                                     std::span<const ScreenArea> work_areas);

}  // namespace morvane

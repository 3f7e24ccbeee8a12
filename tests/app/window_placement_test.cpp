/*
 * Checks how a saved window rectangle is fitted to the monitors present now: kept, moved, shrunk
 * or given up. Coordinates span all monitors, so the x of a window on the right one starts at
 * 1920.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvane {
namespace {

// Two monitors side by side, the left one 1920 × 1040 (a task bar below), the right one
// 1280 × 1024.
const std::vector<ScreenArea> kMonitors = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};

TEST(WindowPlacement, ComesBackOntoAMonitorThatStillShowsIt) {
  struct Case {
    const char* what;
    WindowPlacement saved;
    std::vector<ScreenArea> monitors;
    std::optional<WindowPlacement> placed;
  };
  // In the third case the right edge is 1500 + 800 = 2300, past 1920, so x becomes 1920 - 800 =
  // 1120; likewise y becomes 1040 - 700 = 340. The window above every monitor ends at -500 + 400 =
  // -100, so none of it shows.
  const Case cases[] = {
      {"where it was", {100, 80, 1280, 860, false}, kMonitors, WindowPlacement{100, 80, 1280, 860, false}},
      {"maximised on the second monitor", {2000, 30, 1000, 700, true}, kMonitors,
       WindowPlacement{2000, 30, 1000, 700, true}},
      {"reaching past the edge: moved in", {1500, 500, 800, 700, false}, kMonitors,
       WindowPlacement{1120, 340, 800, 700, false}},
      {"larger than the monitor now: cut to it", {1950, 0, 1600, 1200, false}, kMonitors,
       WindowPlacement{1920, 0, 1280, 1024, false}},
      {"its monitor unplugged", {2000, 30, 1000, 700, false}, {{0, 0, 1920, 1040}}, std::nullopt},
      {"above every monitor", {100, -500, 800, 400, false}, kMonitors, std::nullopt},
      {"no monitor at all", {100, 80, 1280, 860, false}, {}, std::nullopt},
      {"no size", {100, 80, 0, 860, false}, kMonitors, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(placement_on_monitors(c.saved, c.monitors), c.placed);
  }
}

}  // namespace
}  // namespace morvane

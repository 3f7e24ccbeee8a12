#include "ui/content_scale.h"

#include <gtest/gtest.h>

#include "ui_harness.h"

namespace morvane {
namespace {

using testing::UiHarness;

TEST(ContentScale, ReportedScalesAreKeptUsable) {
  const std::pair<float, float> cases[] = {
      {1.0f, 1.0f}, {1.5f, 1.5f}, {2.0f, 2.0f}, {0.0f, 1.0f}, {-2.0f, 1.0f},
      {NAN, 1.0f},  {INFINITY, 1.0f}, {0.1f, 0.5f}, {12.0f, 4.0f},
  };
  for (const auto& [reported, usable] : cases) EXPECT_EQ(usable_content_scale(reported), usable) << reported;
}

struct Layout {
  float font_size = 0.0f;
  float toolbar_height = 0.0f;
  float settings_button_width = 0.0f;
};

Layout layout_at(float scale) {
  UiHarness h(ImVec2(2400.0f, 1600.0f));
  apply_content_scale(h.ui, scale);
  h.frames(4);  // the fonts are baked anew, then the panels size themselves to them
  const ImRect button = h.controls.at("settings");
  return {ImGui::GetIO().FontDefault->FontSize, h.ui.panels.top_height, button.GetWidth()};
}

// Text is baked at the monitor's pixel size (so it stays sharp) and the layout grows with it.
TEST(ContentScale, TheInterfaceIsDrawnAtTheMonitorsScale) {
  const Layout normal = layout_at(1.0f);
  for (const float scale : {1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    const Layout scaled = layout_at(scale);
    EXPECT_EQ(scaled.font_size, normal.font_size * scale);
    EXPECT_NEAR(scaled.toolbar_height, normal.toolbar_height * scale, 2.0f);
    EXPECT_NEAR(scaled.settings_button_width, normal.settings_button_width * scale, 0.1f * normal.settings_button_width);
  }
}

// Moving the window to a monitor of another scale changes the size back and forth.
TEST(ContentScale, FollowsAChangeOfMonitor) {
  UiHarness h;
  apply_content_scale(h.ui, 2.0f);
  h.frames(4);
  const float doubled = h.ui.panels.top_height;
  apply_content_scale(h.ui, 1.0f);
  h.frames(4);
  EXPECT_NEAR(h.ui.panels.top_height * 2.0f, doubled, 2.0f);
  EXPECT_EQ(ImGui::GetStyle().FramePadding.x, ImGuiStyle().FramePadding.x);
}

}  // namespace
}  // namespace morvane

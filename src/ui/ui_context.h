// What the drawing functions share besides ViewerApp: the desktop services, the fonts,
// this frame's raw key presses, the sizes the user gave the panels, and the work that has
// to wait until the frame is finished (a modal file dialog can't run inside a frame).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/options.h"
#include "platform/desktop/desktop.h"
#include "ui/font_stack.h"

namespace morvane {

class ScreenshotGrabber;

// A key going down, or repeating while held, as the window system reported it: its
// number (the index ImGui's io.KeysDown uses for it) and the modifiers held with it.
struct KeyPress {
  int key = 0;
  bool ctrl = false;
  bool shift = false;
};

// Key-press events of the frame as the window system delivered them, counted whatever
// widget holds the keyboard focus. A press and release between two frames still counts.
struct FrameKeys {
  int delete_presses = 0;
  int enter_presses = 0;
  int escape_presses = 0;
  std::vector<KeyPress> presses;  // every key, repeats included
};

// The record panel keeps one remembered size per placement for the whole run.
struct PanelSizes {
  float top_height = 20.0f;
  float side_width = 280.0f;
  std::optional<float> bottom_height;  // 0.4 of the window's height when first shown
  float status_height = 0.0f;          // what the lines under the board took in the last frame
  ImRect board;                        // where the board's square was drawn in the last frame
};

struct UiContext {
  UiContext(Desktop& desktop_services, FontStack& font_stack, std::filesystem::path settings_path)
      : desktop(desktop_services), fonts(font_stack), settings_file(std::move(settings_path)) {}

  Desktop& desktop;
  FontStack& fonts;
  std::filesystem::path settings_file;  // where "💾 Save" writes
  std::filesystem::path options_file = settings_file.parent_path() / kOptionsFileName;  // and our own options
  FrameKeys keys;
  PanelSizes panels;
  // Pixels per point of the window's monitor (1 at 96 dpi); every size the drawing code
  // states in points goes through px(), so the interface is as large on a 200 % monitor
  // and stays sharp there, since ImGui itself works in pixels.
  float scale = 1.0f;
  float px(float points) const { return points * scale; }
  // The height (and least width) of the toolbar's buttons, in points; 0: as their labels
  // make them. A web page sets it from the settings' wasm_button_size, for fingers.
  float toolbar_button_size = 0.0f;
  std::vector<std::function<void()>> between_frames;
  // Ctrl+G: the toolbar opens its "Add games" drop-down in the next frame it draws.
  bool add_games_menu_asked = false;
  // Where a test looks up the controls it clicks, by names that are the same in every
  // language: each named control's last rectangle, and the words it last showed (its
  // label, or a symbol button's hover text) for tests of the language.
  std::map<std::string, ImRect, std::less<>>* control_rects = nullptr;
  std::map<std::string, std::string, std::less<>>* control_texts = nullptr;
  // The window's screenshots for picture and GIF exports; none in tests without a window.
  ScreenshotGrabber* screenshots = nullptr;

  // Runs (and forgets) the work queued during the frame.
  void run_between_frames() {
    auto work = std::move(between_frames);
    between_frames.clear();
    for (auto& step : work) step();
  }
};

}  // namespace morvane

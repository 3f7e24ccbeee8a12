// What the two entry points share about their GLFW window, the desktop's (src/main.cpp)
// and the web page's canvas (src/main_web.cpp): watching the input the window system
// reports, and one whole frame, from the font atlas rebuilt between frames to the rendered
// picture.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "app/viewer_app.h"
#include "ui/ui_context.h"

struct GLFWwindow;

namespace morvane {

// Input that arrived since the last frame; the window system's callbacks fill it.
struct InputWatch {
  FrameKeys keys;
  int frames_to_draw = 3;
  std::vector<std::filesystem::path> dropped_files;
};
extern InputWatch input_watch;

// A few frames more: ImGui settles hover and popup state over more than one frame.
void keep_drawing();

// Installed before the ImGui backend, which calls them before its own handlers.
void install_input_watch(GLFWwindow* window);

// Files dropped since the last frame open between frames, as a file dialog's would.
void open_dropped(ViewerApp& app);

// One frame at the window's pixels per point: fonts, the frame's drawing, rendering, and
// then the work queued for between frames. `before_new_frame` may change the input ImGui
// is about to see (the page's touch gestures).
void run_frame(GLFWwindow* window, ViewerApp& app, UiContext& ui, float content_scale,
               const std::function<void()>& before_new_frame = {});

}  // namespace morvane

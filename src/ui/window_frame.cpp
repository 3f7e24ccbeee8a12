/*
 * Gathers window events between frames and turns them into one drawn frame. The GLFW callbacks
 * write to input_watch; run_frame passes its keys to the drawing code through ui.keys, and
 * open_dropped takes the dropped paths. Work queued while drawing runs after the buffers are
 * swapped, outside the ImGui frame.
 */
#include "ui/window_frame.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include "platform/utf8_path.h"
#include "ui/content_scale.h"
#include "ui/export_screenshot.h"
#include "ui/export_selection.h"
#include "ui/windows.h"

namespace morvane {

// GLFW takes plain function pointers, which can't capture anything, so the callbacks share this
// object.
InputWatch input_watch;

// Sets the count instead of adding to it, so a burst of events doesn't pile up frames.
void keep_drawing() { input_watch.frames_to_draw = 3; }

namespace {

// Repeats go into presses but not into the counters: Delete held for five repeats gives six
// entries and one delete_presses. A release only asks for drawing.
void watch_key(GLFWwindow*, int key, int, int action, int mods) {
  keep_drawing();
  if (action == GLFW_RELEASE || key == GLFW_KEY_UNKNOWN) return;
  input_watch.keys.presses.push_back({key, (mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SHIFT) != 0});
  if (action != GLFW_PRESS) return;
  if (key == GLFW_KEY_DELETE) ++input_watch.keys.delete_presses;
  if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) ++input_watch.keys.enter_presses;
  if (key == GLFW_KEY_ESCAPE) ++input_watch.keys.escape_presses;
}

}  // namespace

// Each call replaces the callback set before it. If ImGui's GLFW backend is to install its own,
// this has to run first, as the backend passes events on to the callbacks it finds.
void install_input_watch(GLFWwindow* window) {
  glfwSetKeyCallback(window, watch_key);
  glfwSetCharCallback(window, [](GLFWwindow*, unsigned int) { keep_drawing(); });
  glfwSetMouseButtonCallback(window, [](GLFWwindow*, int, int, int) { keep_drawing(); });
  glfwSetScrollCallback(window, [](GLFWwindow*, double, double) { keep_drawing(); });
  glfwSetCursorEnterCallback(window, [](GLFWwindow*, int) { keep_drawing(); });
  glfwSetWindowFocusCallback(window, [](GLFWwindow*, int) { keep_drawing(); });
  glfwSetCursorPosCallback(window, [](GLFWwindow*, double, double) { keep_drawing(); });
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow*, int, int) { keep_drawing(); });
  glfwSetWindowRefreshCallback(window, [](GLFWwindow*) { keep_drawing(); });
#ifndef __EMSCRIPTEN__  // a page hears of its pixel ratio as it draws (main_web.cpp)
  glfwSetWindowContentScaleCallback(window, [](GLFWwindow*, float, float) { keep_drawing(); });
#endif
  glfwSetDropCallback(window, [](GLFWwindow*, int count, const char** paths) {
    keep_drawing();
    // GLFW's path strings last only until the callback returns, so they are converted here.
    for (int i = 0; i < count; ++i) input_watch.dropped_files.push_back(path_from_utf8(paths[i]));
  });
}

void open_dropped(ViewerApp& app) {
  if (input_watch.dropped_files.empty()) return;
  const std::vector<std::filesystem::path> dropped = std::move(input_watch.dropped_files);
  // A moved-from vector has no promised content; clearing it keeps a drop from being opened twice.
  input_watch.dropped_files.clear();
  (void)open_dropped_files(app, dropped);
}

void run_frame(GLFWwindow* window, ViewerApp& app, UiContext& ui, float content_scale,
               const std::function<void()>& before_new_frame) {
  ImGuiIO& io = ImGui::GetIO();
  // Asked every frame rather than only when told: a scale can change before the first
  // frame, and the question costs nothing.
  apply_content_scale(ui, content_scale);
  for (ImWchar typed : io.InputQueueCharacters) ui.fonts.note(typed);
  if (ui.fonts.needs_rebuild()) {
    // ImGui locks the atlas from NewFrame to Render, so it is rebuilt before. The texture is a
    // copy of the atlas and has to be made anew with it.
    ui.fonts.rebuild(*io.Fonts);
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  // The backends have filled in the input and NewFrame has not used it yet, so the hook can still
  // change it.
  if (before_new_frame) before_new_frame();
  ImGui::NewFrame();
  ui.fonts.begin_frame();
  ui.keys = input_watch.keys;
  // Emptied at the handover, so a press counts in one frame only.
  input_watch.keys = {};
  draw_frame(app, ui);
  apply_pointer_shape(window);
  ImGui::Render();

  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  glViewport(0, 0, width, height);
  glClearColor(0.10f, 0.10f, 0.11f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // Before the swap, after which the back buffer's content is undefined.
  if (ui.screenshots != nullptr) ui.screenshots->after_render(width, height);
  glfwSwapBuffers(window);

  // A dialog may have loaded a file the window has not shown yet.
  if (!ui.between_frames.empty()) keep_drawing();
  ui.run_between_frames();
}

}  // namespace morvane

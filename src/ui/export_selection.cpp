#include "ui/export_selection.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

namespace morvane {

namespace {

constexpr ImU32 kOutlineRed = IM_COL32(255, 0, 0, 255);
constexpr float kOutlineWidth = 2.0f;

// Set by the frame that wants the crosshair, read once after it: the pointer shape is a
// property of this frame only.
bool crosshair_wanted = false;
bool crosshair_shown = false;

}  // namespace

void show_selection(const SelectionView& view) {
  if (view.crosshair) crosshair_wanted = true;
  if (view.outline) {
    const ScreenRect& r = *view.outline;
    ImGui::GetForegroundDrawList()->AddRect(ImVec2(r.left, r.top), ImVec2(r.right, r.bottom), kOutlineRed, 0.0f, 0,
                                            kOutlineWidth);
  }
}

void apply_pointer_shape(GLFWwindow* window) {
  ImGuiIO& io = ImGui::GetIO();
  if (crosshair_wanted) {
    static GLFWcursor* crosshair = glfwCreateStandardCursor(GLFW_CROSSHAIR_CURSOR);
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    glfwSetCursor(window, crosshair);
    crosshair_shown = true;
  } else if (crosshair_shown) {
    // ImGui's backend sets its own pointer again from the next frame on.
    io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
    glfwSetCursor(window, nullptr);
    crosshair_shown = false;
  }
  crosshair_wanted = false;
}

}  // namespace morvane

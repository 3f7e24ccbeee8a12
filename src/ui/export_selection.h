// What the user sees while dragging the rectangle of a picture or GIF: the red outline
// above every panel and window, and a crosshair pointer until the drag has started.
#pragma once

#include "app/export_flow.h"

struct GLFWwindow;

namespace morvane {

// Inside a frame, with what the capture step returned.
void show_selection(const SelectionView& view);

// After the frame is built: gives the window the crosshair while the selection wants it
// (Dear ImGui has no crosshair of its own, so its pointer handling steps aside for that
// frame) and hands the pointer back to it afterwards.
void apply_pointer_shape(GLFWwindow* window);

}  // namespace morvane

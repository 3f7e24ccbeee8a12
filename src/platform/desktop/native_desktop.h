// The real desktop services: GTK 3 dialogs (Linux) or the common item dialog (Windows),
// which pick a file, several files or a folder,
// the clipboard of the GLFW window, and xdg-open / ShellExecute for links.
#pragma once

#include <memory>

#include "platform/desktop/desktop.h"

struct GLFWwindow;

namespace morvane {

std::unique_ptr<Desktop> make_native_desktop(GLFWwindow* window);

}  // namespace morvane

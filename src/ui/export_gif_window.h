// The GIF settings window: the move range, the numbering and the display times of an
// animation, and the two buttons that start its capture.
#pragma once

#include "app/viewer_app.h"
#include "ui/ui_context.h"

namespace morvane {

// Shown while exports.gif_window is set; its close button and its two buttons clear it.
void draw_export_gif_window(ViewerApp& app, UiContext& ui);

}  // namespace morvane

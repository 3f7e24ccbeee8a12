// The board in the central area: the pointer on it, the drawing of the board with its
// stones and continuation marks, the capture step of a picture or GIF export, and the
// status line under it.
//
// Nothing is kept between frames: everything is drawn again from ViewerApp, and the only
// memo, the node counts behind the marks, lives in the tree.
#pragma once

#include "app/viewer_app.h"
#include "ui/ui_context.h"

namespace morvane {

class CaptureHost;

// Draws into the current window (the frame's central area). Without a capture host a
// picture or GIF export can't advance, so the frame passes the window's.
void board_view(ViewerApp& app, UiContext& ui, CaptureHost* capture_host);

}  // namespace morvane

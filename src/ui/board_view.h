// The board in the central area: the pointer on it, the drawing of the board with its
// stones, continuation marks and the engine's best moves, the capture step of a picture or GIF export, and the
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

// The height the central area keeps under the board for the status lines: room for the
// usual two (file and nodes; opening, forbidden move, winner) so the board does not jump
// when they come and go, or what they took in the last frame when there were more.
float status_area_height(const UiContext& ui);

// The height a central area of that height leaves for the board under the usual status
// lines, by which the record panel is sized.
float board_room_height(float area_height, const UiContext& ui);

// In points, the interface's text size: the board's coordinates, labels and counts are
// never drawn smaller than this while half a cell holds it.
inline constexpr float kSmallestBoardText = 16.0f;
// The width of a central area whose board's half cell holds that size: narrower, the
// record panel gives way to the board (as far as the height lets the board grow) rather
// than leave its labels and counts smaller.
float readable_board_area_width(const UiContext& ui);

}  // namespace morvane

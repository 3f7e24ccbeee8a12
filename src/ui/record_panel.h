// The record panel: the comment of the shown position and the current line as notation,
// SGF and the two board-service URLs, each editable in place and each line copyable.
//
// The panel holds nothing of its own. The comment is read from the tree every frame and
// every keystroke is stored back at once, on every node of the position; a line field is
// written afresh from the board whenever the user is not typing in it, and what the user
// types or pastes is replayed on the board as it is read.
#pragma once

#include "app/texts.h"
#include "app/viewer_app.h"
#include "ui/ui_context.h"

namespace morvane {

// Draws into the current window (the frame's side or bottom panel).
void record_panel(ViewerApp& app, const Texts& text, UiContext& ui);

}  // namespace morvane

// The opening explorer's panel: the game base and its reading, the shown position's
// totals, and the list of the games through it.
#pragma once

#include "app/texts.h"
#include "app/viewer_app.h"
#include "ui/ui_context.h"

namespace morvane {

// Draws into the current window, above the record panel, while the explorer is on.
void explorer_panel(ViewerApp& app, const Texts& text, UiContext& ui);

}  // namespace morvane

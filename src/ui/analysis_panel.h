// The engine's panel: its state, its best lines, and the commands on them.
#pragma once

#include "app/texts.h"
#include "app/viewer_app.h"
#include "ui/ui_context.h"

namespace morvane {

// Draws into the current window, above the record panel, while analysis mode is on.
void analysis_panel(ViewerApp& app, const Texts& text, UiContext& ui);

}  // namespace morvane

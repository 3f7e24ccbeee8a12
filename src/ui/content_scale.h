// Following the monitor's content scale (150 %, 200 %, ...) and changes to it when the
// window moves to another monitor or the user changes the setting.
#pragma once

#include "ui/ui_context.h"

namespace morvane {

// The usable scale for what the window system reports: 1 for nothing sensible, and kept
// within 0.5 to 4 so that a wrong report can't make the interface unusable.
float usable_content_scale(float reported);

// Makes the interface follow `reported` from the next frame on: fonts are baked anew at
// the new size, ImGui's paddings and spacings scale from their defaults, and the panel
// sizes the user chose keep their share of the window. Does nothing when it is unchanged.
void apply_content_scale(UiContext& ui, float reported);

}  // namespace morvane

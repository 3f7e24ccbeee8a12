// The line under the board: the record's name, its node count and how long it took to
// load, e.g. "sample.lib (Total Nodes: 321) [Load time: 0.42s]".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "app/viewer_app.h"
#include "ui/ui_context.h"

namespace morvane {

// Every node of the arena counts, the root and deleted ones included.
std::string status_line_text(std::string_view file_name, std::size_t node_count, std::optional<double> load_time,
                             UiLanguage language);

// 10 points below what is above it, grey and strong.
void status_line(std::string_view file_name, std::size_t node_count, std::optional<double> load_time,
                 UiLanguage language, UiContext& ui);

// What the rules say of the position (its opening, a forbidden last move, the winner), on
// a line of its own in the same style; shown with or without a record. An empty text keeps
// the line's room.
void rules_status_line(std::string_view text, UiContext& ui);

// The status room's standing notice (app/status_line.h), on a line of its own in the
// failures' colour.
void status_notice(const std::string& notice, UiContext& ui);

// What follows it: the offer of the encoding the texts look like (one click accepts it).
void status_line_notes(ViewerApp& app, UiContext& ui);

// How the last file command ended (app/status_line.h), after the status line when there
// is one: in the same grey, or a failure in kFailureColor.
void status_message(const StatusMessage& message, bool after_status_line, UiContext& ui);

inline constexpr ImU32 kFailureColor = IM_COL32(215, 45, 45, 255);

}  // namespace morvane

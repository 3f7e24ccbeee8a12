// Editing the texts a position carries: its comment (record panel) and the board text of
// a continuation (board-text window).
//
// Both belong to the position rather than to one node: an edit reaches every node of the
// same position, so transpositions show the same texts. Ids are 16 bits with 0xFFFF for
// none; once the pool has no id left, an edit changes nothing rather than storing an id
// that would name no text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/viewer_app.h"

namespace morvane {

// The comment of the shown node, decoded; empty when there is none.
std::string shown_comment(const ViewerApp& app);

// Stores the typed comment (UTF-8) on the shown node's position; empty text removes it.
// False when nothing was stored (no shown node, or no text id left).
bool edit_comment(ViewerApp& app, std::string_view utf8);

// A board text's width counts 1 for each character below U+0080 and 2 for any other.
inline constexpr std::size_t kBoardTextMaxWidth = 4;
// The longest prefix of width at most kBoardTextMaxWidth, cut between characters.
std::string cut_to_board_text_width(std::string_view utf8);

// The board text of the position one stone on (x, y) reaches, from its newest node that
// has one; empty on an occupied point or a position the tree does not hold.
std::string board_text_prefill(const ViewerApp& app, int x, int y);
// Opens the board-text window on (x, y) with the point's current text.
void open_board_text_editor(ViewerApp& app, int x, int y);

// Stores `text_edit_buffer` as the board text of the position reached by a stone on
// `text_edit_point`, adding that continuation when the shown node lacks it. On a point
// that holds a stone nothing changes. Returns whether the tree was changed.
bool apply_board_text(ViewerApp& app);

// [SECTION] Line fields of the record panel

enum class LineField { Notation, Sgf, PortalV1, PortalV2 };

// The app's text bound to the field.
std::string& line_field_text(ViewerApp& app, LineField field);
// Rewrites the field from the board's line; the panel skips the field being typed in.
void refresh_line_field(ViewerApp& app, LineField field);
// After the user changed the field: reads its line and replays it from the start (an
// unreadable text goes back to the start).
void replay_line_field(ViewerApp& app, LineField field);

}  // namespace morvane

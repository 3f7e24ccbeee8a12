// The current line as the record panel shows it: coordinate notation (spaced, "h8 h9 j10";
// typed without spaces it reads the same), an SGF record and the two board-service URLs.
// Each follows the board, except the one the user is typing in, which keeps the user's
// text. A typed line changes nothing until the user is done with it (Enter, or leaving the
// field); a pasted one applies at once. Either is then replayed on the board.
#pragma once

#include <string>

namespace morvane {

class ViewerApp;

struct LineFields {
  std::string notation;
  std::string sgf;
  std::string portal_v1;
  std::string portal_v2;
};

enum class LineField { Notation, Sgf, PortalV1, PortalV2 };

// The app's text bound to the field.
std::string& line_field_text(ViewerApp& app, LineField field);
// Rewrites the field from the board's line; the panel skips the field being typed in.
void refresh_line_field(ViewerApp& app, LineField field);
// All four at once.
void refresh_line_fields(ViewerApp& app);
// The user's text applies: its line is replayed from the start, the moves missing from the
// tree added as one step of Undo, and the status line says how many were. A text that
// holds no line (no move in it, a point played twice) changes nothing and says why; an
// empty one is the empty line. False when the text was refused.
bool apply_line_field(ViewerApp& app, LineField field);

}  // namespace morvane

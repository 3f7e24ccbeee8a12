// The current line as the record panel shows it: coordinate notation, an SGF record and
// the two board-service URLs. Each follows the board, except the one the user is typing
// in, which keeps the user's text; an edited or pasted line is replayed on the board.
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
// After the user changed the field: reads its line and replays it from the start (an
// unreadable text goes back to the start).
void replay_line_field(ViewerApp& app, LineField field);

}  // namespace morvane

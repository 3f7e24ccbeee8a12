/*
 * Turns the board's line into four editable texts and a typed text back into moves. Refreshing
 * overwrites the stored string from the board. Applying parses that same string, checks the whole
 * line, and only then replays it through replace_line, so a refused text leaves board and tree
 * untouched. Both directions reach the string through line_field_text.
 */
#include "app/line_fields.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "formats/line_text.h"

namespace morvane {

std::string& line_field_text(ViewerApp& app, LineField field) {
  LineFields& texts = app.line_fields;
  switch (field) {
    case LineField::Notation: return texts.notation;
    case LineField::Sgf: return texts.sgf;
    case LineField::PortalV1: return texts.portal_v1;
    case LineField::PortalV2: break;
  }
  return texts.portal_v2;
}

void refresh_line_field(ViewerApp& app, LineField field) {
  const std::span<const Point> moves = app.nav.board.moves();
  std::string& text = line_field_text(app, field);
  switch (field) {
    case LineField::Notation: text = spaced_notation(moves); return;
    case LineField::Sgf: text = export_sgf(moves); return;
    case LineField::PortalV1: text = export_portal_url(moves, PortalVersion::V1); return;
    case LineField::PortalV2: text = export_portal_url(moves, PortalVersion::V2); return;
  }
}

void refresh_line_fields(ViewerApp& app) {
  for (const LineField field : {LineField::Notation, LineField::Sgf, LineField::PortalV1, LineField::PortalV2}) {
    refresh_line_field(app, field);
  }
}

namespace {

Text heading_of(LineField field) {
  switch (field) {
    case LineField::Notation: return Text::RecordNotation;
    case LineField::Sgf: return Text::RecordSgf;
    case LineField::PortalV1: return Text::RecordPortalV1;
    case LineField::PortalV2: break;
  }
  return Text::RecordPortalV2;
}

bool blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// The first point the line plays a second time.
std::optional<Point> point_played_twice(std::span<const Point> line) {
  // One flag per board point, so a single pass finds the repeat: for "h8 h9 h8" the third move
  // finds its flag set and h8 is returned.
  std::array<bool, kPointCount> played{};
  for (const Point p : line) {
    if (played[p.index]) return p;
    played[p.index] = true;
  }
  return std::nullopt;
}

void refuse(ViewerApp& app, Text why, LineField field, std::optional<Point> move = std::nullopt) {
  const UiLanguage language = app.settings.ui_language;
  std::string words = fill_text(text(why, language), "field", text(heading_of(field), language));
  if (move) words = fill_text(words.c_str(), "move", spaced_notation(std::span<const Point>(&*move, 1)));
  report(app, words, true);
}

}  // namespace

bool apply_line_field(ViewerApp& app, LineField field) {
  const std::string& text = line_field_text(app, field);
  std::vector<Point> line;
  switch (field) {
    case LineField::Notation: line = parse_notation(text); break;
    case LineField::Sgf: line = parse_sgf(text); break;
    case LineField::PortalV1:
    case LineField::PortalV2: line = parse_portal_url(text); break;
  }
  // Blank text also parses to no moves, but it passes: replaying the empty line takes the board
  // back to the start.
  if (line.empty() && !blank(text)) {
    refuse(app, Text::OutcomeLineNoMove, field);
    return false;
  }
  // Checked before the replay because play_move returns nothing: a stone refused halfway would go
  // unnoticed.
  if (const std::optional<Point> twice = point_played_twice(line)) {
    refuse(app, Text::OutcomeLinePointTwice, field, twice);
    return false;
  }
  const std::size_t nodes = app.document.tree.node_count();
  {
    // Lives only for this block, so the moves added by the replay form one step of Undo, closed
    // before the report.
    const EditAction one_step(app);
    replace_line(app, line);
  }
  // Moves already in the tree are walked, not added: five typed moves whose first three exist
  // there give 2, and a fully known line reports nothing.
  const std::size_t added = app.document.tree.node_count() - nodes;
  if (added > 0) {
    // Qualified because the local string named text hides the function.
    report(app, fill_number(morvane::text(Text::OutcomeTypedLineAdded, app.settings.ui_language), "count", added), false);
  }
  return true;
}

}  // namespace morvane

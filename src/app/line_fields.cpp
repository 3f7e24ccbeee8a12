#include "app/line_fields.h"

#include <span>
#include <vector>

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
    case LineField::Notation: text = export_notation(moves); return;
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

void replay_line_field(ViewerApp& app, LineField field) {
  const std::string& text = line_field_text(app, field);
  std::vector<Point> line;
  switch (field) {
    case LineField::Notation: line = parse_notation(text); break;
    case LineField::Sgf: line = parse_sgf(text); break;
    case LineField::PortalV1:
    case LineField::PortalV2: line = parse_portal_url(text); break;
  }
  replace_line(app, line);
}

}  // namespace morvane

// What the board shows of Renju's rules for the position on it: crosses on the points
// Black may not play, the stones of a five, and the words under the board (the opening,
// a forbidden last move, the winner). Computed afresh for each frame; the rules take a
// few microseconds per position, so nothing is cached.
#pragma once

#include <string>
#include <vector>

#include "app/settings.h"
#include "app/viewer_app.h"
#include "core/board_position.h"
#include "core/point.h"

namespace morvane {

struct RulesOnBoard {
  // Only while Black is to move, nobody has won yet and the option is on.
  std::vector<Point> forbidden_points;
  std::vector<Point> winning_stones;  // increasing point index
  // The opening's name, a forbidden last move with its reason and the winner, in that
  // order and separated by " | "; empty when there is nothing to say.
  std::string status;
};

RulesOnBoard rules_on_board(const BoardPosition& board, bool show_forbidden_points, UiLanguage language);

// The board of the app in its interface language. While a picture or a GIF frame is being
// captured the marks are left out: a saved picture shows the position, not its analysis.
RulesOnBoard rules_on_board(const ViewerApp& app);

}  // namespace morvane

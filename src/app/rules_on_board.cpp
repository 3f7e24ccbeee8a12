#include "app/rules_on_board.h"

#include <optional>
#include <variant>

#include "app/texts.h"
#include "core/openings.h"
#include "core/renju_rules.h"

namespace morvane {

namespace {

constexpr const char* kStatusSeparator = " | ";

const char* forbidden_move_text(ForbiddenReason reason, const Texts& text) {
  switch (reason) {
    case ForbiddenReason::Overline: return text(Text::RulesForbiddenOverline);
    case ForbiddenReason::DoubleFour: return text(Text::RulesForbiddenDoubleFour);
    case ForbiddenReason::DoubleThree: return text(Text::RulesForbiddenDoubleThree);
    case ForbiddenReason::None: break;
  }
  return nullptr;
}

void add_to_status(std::string& status, const char* prefix, const char* text) {
  if (!status.empty()) status += kStatusSeparator;
  status += prefix;
  status += text;
}

// Whether the board is being drawn for a picture or a GIF frame rather than for the user:
// from the start of a capture to its screenshot, but not while a region is being chosen.
bool capturing_picture(const ExportState& state) {
  return !std::holds_alternative<export_states::Idle>(state) && !is_selecting_region(state);
}

}  // namespace

RulesOnBoard rules_on_board(const BoardPosition& board, bool show_forbidden_points, UiLanguage language) {
  const Texts text{language};
  RulesOnBoard rules;
  if (const std::optional<Opening> opening = find_opening(board.moves())) {
    add_to_status(rules.status, text(Text::RulesOpeningPrefix), text(opening_text(*opening)));
  }
  if (const char* forbidden = forbidden_move_text(last_move_forbidden_reason(board), text)) {
    add_to_status(rules.status, "", forbidden);
  }
  const std::optional<Win> win = find_winner(board);
  if (win) {
    add_to_status(rules.status, "", text(win->winner == Color::Black ? Text::RulesBlackWins : Text::RulesWhiteWins));
    rules.winning_stones = win->stones;
  } else if (show_forbidden_points) {
    // Once the game is decided there is no move left to warn about.
    for (const ForbiddenPoint& forbidden : forbidden_points(board)) rules.forbidden_points.push_back(forbidden.point);
  }
  return rules;
}

RulesOnBoard rules_on_board(const ViewerApp& app) {
  RulesOnBoard rules = rules_on_board(app.nav.board, app.options.show_forbidden_points, app.settings.ui_language);
  if (capturing_picture(app.exports.state)) {
    rules.forbidden_points.clear();
    rules.winning_stones.clear();
  }
  return rules;
}

}  // namespace morvane

// The interface words of Renju's rules on the board: the settings switch and its heading,
// and what the line under the board says of the position. One complete instance per
// interface language, like the numbered texts.
#pragma once

#include "app/settings.h"

namespace morvane {

struct RulesTexts {
  const char* heading;                // the settings window's section
  const char* show_forbidden_points;  // its switch
  const char* opening_prefix;         // before the opening's name
  const char* black_wins;
  const char* white_wins;
  const char* forbidden_overline;      // the last move was forbidden, and why
  const char* forbidden_double_four;
  const char* forbidden_double_three;
};

// An out-of-range language gets the Japanese texts, as the numbered texts do.
const RulesTexts& rules_texts(UiLanguage language);

}  // namespace morvane

// The words of the search window, in every interface language.
#pragma once

#include "app/settings.h"

namespace morvane {

// The toolbar button, the same in every language.
inline constexpr const char* kSearchButton = "🔍";

// "{count}" in a text stands for a number the window fills in (fill_number).
struct SearchTexts {
  const char* search_hover;        // the toolbar button
  const char* window_title;
  const char* query_hint;          // the empty search field
  const char* match_count;         // "{count} matches"
  const char* listed_first;        // "showing the first {count}"
  const char* comment_field;
  const char* board_text_field;
  const char* searching;
  const char* cancel;
  const char* cancelled;
  const char* elsewhere_heading;   // "This position elsewhere"
  const char* nodes_below;         // "{count} below"
  const char* start_of_line;       // the root's empty line
  const char* position_not_stored;
  const char* shown_marker;        // the entry that is the shown node itself
};

// Never fails: an out-of-range language gets Japanese, as the interface texts do.
const SearchTexts& search_texts(UiLanguage language);

}  // namespace morvane

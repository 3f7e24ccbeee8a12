// What the search window keeps between frames: the typed text, the results of the last
// search and the job still running, if any.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/search_job.h"
#include "core/text_search.h"

namespace morvane {

struct SearchState {
  bool search_open = false;
  std::string query;                           // as typed
  std::optional<std::string> searched_query;   // what `results` (or `job`) answer; none: search again
  TextEncoding searched_encoding = TextEncoding::ShiftJIS;
  HitList results;
  bool results_cut_short = false;              // the search was cancelled
  std::size_t selected = 0;                    // in results.listed
  std::unique_ptr<SearchJob> job;
};

}  // namespace morvane

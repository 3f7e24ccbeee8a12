// The search window: searching the comments and board texts of the tree for the typed
// text, walking the results and showing them, and listing the other nodes of the shown
// position.
//
// A search runs on a thread of its own (search_job.h) and starts again whenever the
// typed text or the text encoding changes. It reads the tree while it runs, so every
// change of the tree first lets it finish (change_tree calls settle_search).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/search_job.h"
#include "core/text_match.h"
#include "core/text_search.h"

namespace morvane {

class ViewerApp;

// What the window keeps between frames: the typed text, the results of the last search
// and the job still running, if any.
struct SearchState {
  bool open = false;
  std::string query;                           // as typed
  std::optional<std::string> searched_query;   // what `results` (or `job`) answer; none: search again
  TextEncoding searched_encoding = TextEncoding::ShiftJIS;
  HitList results;
  bool results_cut_short = false;              // the search was cancelled
  std::size_t selected = 0;                    // in results.listed
  std::unique_ptr<SearchJob> job;
};

void open_search(ViewerApp& app);
// Closes the window and abandons a running search.
void close_search(ViewerApp& app);

// Once a frame while the window is open: starts a search for a changed text or encoding,
// and takes the results of one that has finished.
void update_search(ViewerApp& app);
bool search_running(const ViewerApp& app);
double search_progress(const ViewerApp& app);  // 0 to 1
// Stops the running search; the results found so far stay.
void cancel_search(ViewerApp& app);
// Waits for the running search to finish and takes its results; before the tree changes.
void settle_search(ViewerApp& app);
// A new tree: the results name nodes of the old one. The text stays and is searched again.
void forget_search_results(ViewerApp& app);
// The tree has grown: the results stay until a new search, started in the next update,
// replaces them.
void search_again(SearchState& search);
// A running search keeps the window drawing, for its progress and its results.
bool search_wants_frames(const SearchState& search);

// One result as the list shows it.
struct SearchResultRow {
  std::string line;                   // coordinate notation, shortened in the middle
  TextField field = TextField::Comment;
  std::optional<TextExcerpt> excerpt;  // none if the text changed since the search
};
inline constexpr std::size_t kSearchLineChars = 40;
inline constexpr std::size_t kExcerptContext = 24;  // characters either side of the match
SearchResultRow search_result_row(const ViewerApp& app, std::size_t index);

// Selects the result and shows its node (see show_node); false if it no longer can be.
bool show_search_result(ViewerApp& app, std::size_t index);
// Up (-1) and Down (+1), stopping at either end.
void move_search_selection(ViewerApp& app, int step);

// [SECTION] This position elsewhere

struct SamePositionEntry {
  NodeIndex node = kNoNode;
  std::string line;
  std::uint64_t below = 0;  // nodes in its subtree, itself not counted
  bool shown = false;       // the node the board stands for
};
inline constexpr std::size_t kSamePositionLimit = 1000;
// Every node of the shown position's chain (transpositions and mirror images) that hangs
// from the root, newest first, as the index keeps them. Fills the tree's count cache.
std::vector<SamePositionEntry> same_position_entries(ViewerApp& app);

}  // namespace morvane

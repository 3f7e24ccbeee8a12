#include "app/search.h"

#include <algorithm>

#include "formats/node_line.h"
#include "app/viewer_app.h"
#include "core/position_keys.h"
#include "formats/node_line.h"

namespace morvane {

namespace {

void take_finished_job(SearchState& search) {
  search.results = search.job->take_hits();
  search.results_cut_short = search.job->cancelled();
  search.job.reset();
  search.selected = std::min(search.selected, search.results.listed.empty() ? 0 : search.results.listed.size() - 1);
}

void start_search(ViewerApp& app) {
  SearchState& search = app.search;
  search.job.reset();  // cancels and waits for the one before
  search.searched_query = search.query;
  search.searched_encoding = document_encoding(app);
  search.results = {};
  search.results_cut_short = false;
  search.selected = 0;
  if (TextQuery(search.query).empty()) return;
  search.job = std::make_unique<SearchJob>(app.document.tree, search.query, document_encoding(app));
}

}  // namespace

void open_search(ViewerApp& app) { app.search.open = true; }

void close_search(ViewerApp& app) {
  app.search.open = false;
  if (app.search.job) {
    app.search.job.reset();
    app.search.searched_query.reset();  // what it would have found is not known
  }
}

void update_search(ViewerApp& app) {
  SearchState& search = app.search;
  if (search.searched_query != search.query || search.searched_encoding != document_encoding(app)) {
    start_search(app);
  }
  if (search.job && search.job->finished()) take_finished_job(search);
}

bool search_running(const ViewerApp& app) { return app.search.job != nullptr; }

bool search_wants_frames(const SearchState& search) { return search.job != nullptr; }

void search_again(SearchState& search) { search.searched_query.reset(); }

double search_progress(const ViewerApp& app) { return app.search.job ? app.search.job->progress() : 1.0; }

void cancel_search(ViewerApp& app) {
  if (!app.search.job) return;
  app.search.job->cancel();
  take_finished_job(app.search);
}

void settle_search(ViewerApp& app) {
  if (app.search.job) take_finished_job(app.search);
}

void forget_search_results(ViewerApp& app) {
  SearchState& search = app.search;
  search.job.reset();
  search.searched_query.reset();
  search.results = {};
  search.results_cut_short = false;
  search.selected = 0;
}

SearchResultRow search_result_row(const ViewerApp& app, std::size_t index) {
  SearchResultRow row;
  const std::vector<TextHit>& listed = app.search.results.listed;
  const RecordTree& tree = app.document.tree;
  if (index >= listed.size() || !tree.contains(listed[index].node)) return row;
  const TextHit hit = listed[index];
  row.line = line_notation(tree, hit.node, kSearchLineChars);
  row.field = hit.field;
  const std::uint32_t texts = tree.nodes()[hit.node].texts;
  const TextEncoding encoding = app.search.searched_encoding;
  const std::optional<std::string> text = hit.field == TextField::Comment ? tree.text_pool().comment_text(texts, encoding)
                                                                          : tree.text_pool().board_text(texts, encoding);
  if (text && app.search.searched_query) {
    row.excerpt = excerpt_of_match(*text, TextQuery(*app.search.searched_query), kExcerptContext);
  }
  return row;
}

bool show_search_result(ViewerApp& app, std::size_t index) {
  const std::vector<TextHit>& listed = app.search.results.listed;
  if (index >= listed.size()) return false;
  app.search.selected = index;
  return show_node(app, listed[index].node);
}

void move_search_selection(ViewerApp& app, int step) {
  const std::size_t count = app.search.results.listed.size();
  if (count == 0) return;
  std::size_t& selected = app.search.selected;
  if (step < 0) {
    selected = selected > 0 ? selected - 1 : 0;
  } else if (step > 0) {
    selected = std::min(selected + 1, count - 1);
  }
}

std::vector<SamePositionEntry> same_position_entries(ViewerApp& app) {
  std::vector<SamePositionEntry> entries;
  const std::optional<NodeIndex> shown = shown_node(app);
  RecordTree& tree = app.document.tree;
  const PositionKey key = canonical_key(app.nav.board.moves());
  // Same-position links of a corrupt file can loop; no chain is longer than the arena.
  std::size_t seen = 0;
  for (NodeIndex n = tree.position_index().find(key); n != kNoNode && seen < tree.node_count() &&
                                                    entries.size() < kSamePositionLimit;
       n = tree.nodes()[n].same_position_next, ++seen) {
    if (!reaches_root(tree, n)) continue;
    entries.push_back({n, line_notation(tree, n, kSearchLineChars), tree.below(n), shown == n});
  }
  return entries;
}

}  // namespace morvane

#include "app/merge_command.h"

#include <exception>
#include <utility>

#include "app/search_commands.h"
#include "formats/record_file.h"

namespace morvane {

Result<MergeCounts> merge_record_file(ViewerApp& app, const std::filesystem::path& path) {
  // As with opening: whatever the file does to the reader, the open record survives it.
  try {
    Result<LoadedRecord> loaded = load_record_file(path, app.settings.max_nodes, app.settings.text_encoding);
    if (!loaded) return loaded.error();
    RecordTree other = std::move(loaded).value().tree;
    // Its index is not needed to merge: giving its memory back first keeps the peak lower.
    other.position_index.clear();
    settle_search(app);
    MergeCounts counts;
    if (!merge_tree(app.tree, other, counts)) return IoError{ErrorKind::Other, "NODE_LIMIT_REACHED"};
    app.last_merge = counts;
    app.unsaved_changes = app.unsaved_changes || counts.nodes_added > 0 || counts.texts_added > 0;
    // New nodes and texts: an earlier search result list is incomplete.
    app.search.searched_query.reset();
    return counts;
  } catch (const std::exception&) {
    return IoError{ErrorKind::Io, "READ_FAILED"};
  }
}

}  // namespace morvane

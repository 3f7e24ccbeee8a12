#include "app/record_commands.h"

#include <exception>
#include <utility>
#include <vector>

#include "app/encoding_offer.h"
#include "app/options.h"
#include "app/search_commands.h"
#include "formats/lib_format.h"
#include "platform/utf8_path.h"
#include "formats/branch_marks.h"

namespace morvane {

void install_loaded_record(ViewerApp& app, LoadedRecord&& loaded) {
  forget_search_results(app);
  app.last_merge.reset();
  app.file_name = std::move(loaded.display_name);
  app.tree = std::move(loaded.tree);
  app.tree.clear_cache();
  app.current_node = kRootNode;
  app.board.reset();
  app.db_mode = loaded.kind == RecordFileKind::Database;
  app.load_time = loaded.load_seconds;
  app.file_path = std::move(loaded.path);
  app.file_form = loaded.form;
  // A confirmation still open would name a node of the old tree.
  app.pending_delete.reset();
  app.unsaved_changes = false;
  app.texts_encoding = likely_texts_encoding(app.tree);
  app.refused_drop.reset();
}

Status open_record_file(ViewerApp& app, const std::filesystem::path& path) {
  // Whatever the file does to the reader (or the reader to memory), the record on screen
  // must survive it.
  try {
    Result<LoadedRecord> loaded = load_record_file(path, app.settings.max_nodes, app.settings.text_encoding);
    if (!loaded) return loaded.error();
    install_loaded_record(app, std::move(loaded).value());
    remember_recent_file(app.options, utf8_from_path(path));
    return success();
  } catch (const std::exception&) {
    return IoError{ErrorKind::Io, "READ_FAILED"};
  }
}

namespace {

Status write_whole_tree(const ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  return save_record_file(path, app.tree.nodes, app.tree.text_pool, app.settings.text_encoding,
                          app.tree.unlinked_positions, form);
}

}  // namespace

SaveOutcome save(ViewerApp& app) {
  if (!app.file_path) return SaveOutcome::NeedsSaveAs;
  if (!write_whole_tree(app, *app.file_path, app.file_form)) return SaveOutcome::Failed;
  app.unsaved_changes = false;
  return SaveOutcome::Saved;
}

Status save_as(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  Status written = write_whole_tree(app, path, form);
  if (!written) return written;
  app.file_path = path;
  app.file_name = display_name_of(path);
  app.file_form = kind_of_path(path) == RecordFileKind::Database ? form : DatabaseForm::Plain;
  app.unsaved_changes = false;
  remember_recent_file(app.options, utf8_from_path(path));
  return success();
}

bool can_save_branch(const ViewerApp& app) {
  const std::optional<NodeIndex> node = shown_node(app);
  return node && app.tree.contains(*node);
}

Status save_branch(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  const std::optional<NodeIndex> node = shown_node(app);
  if (!node || !app.tree.contains(*node)) return IoError{ErrorKind::Other, "NO_NODE"};
  const BranchMarks marks(app.tree, *node);
  return save_record_file(path, app.tree.nodes, app.tree.text_pool, app.settings.text_encoding, {}, form);
}

}  // namespace morvane

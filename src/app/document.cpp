#include "app/document.h"

#include <exception>
#include <utility>

#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "core/text_encoding_guess.h"
#include "formats/branch_marks.h"
#include "platform/utf8_path.h"

namespace morvane {

RecordTree start_tree() {
  RecordTree tree = RecordTree::root_only();
  tree.text_pool.reserve(1 << 20, 10000);
  return tree;
}

// [SECTION] Changing the tree

bool change_tree(ViewerApp& app, const std::function<bool(RecordTree&)>& edit) {
  // A running search reads the tree (and its text pool) on its own thread.
  settle_search(app);
  const bool changed = edit(app.document.tree);
  if (changed) app.document.unsaved = true;
  return changed;
}

// [SECTION] Opening

void install_loaded_record(ViewerApp& app, LoadedRecord&& loaded) {
  // The results, the question and the notes of the old tree name nodes it had.
  forget_search_results(app);
  forget_record_notes(app.open_flow);
  reset_navigation(app.nav);
  Document& document = app.document;
  document.tree = std::move(loaded.tree);
  document.name = std::move(loaded.display_name);
  document.path = std::move(loaded.path);
  document.form = loaded.form;
  document.db_mode = loaded.kind == RecordFileKind::Database;
  document.load_time = loaded.load_seconds;
  document.unsaved = false;
  document.looks_like_encoding = likely_texts_encoding(document.tree);
  document.declared_encoding = declared_encoding(document.tree);
  document.chosen_encoding.reset();
  if (!document.declared_encoding && document.path) {
    document.chosen_encoding = remembered_file_encoding(app.options, *document.path);
  }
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

// [SECTION] Saving

namespace {

Status write_whole_tree(const ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  const RecordTree& tree = app.document.tree;
  return save_record_file(path, tree.nodes, tree.text_pool, document_encoding(app), tree.unlinked_positions, form);
}

// A written database declares its texts as UTF-8; a library can't, so the encoding its
// texts were written in is remembered when the setting would read them otherwise.
void remember_written_encoding(ViewerApp& app, const std::filesystem::path& path) {
  if (kind_of_path(path) != RecordFileKind::Library) return;
  const TextEncoding written = document_encoding(app);
  if (written == app.settings.text_encoding) {
    forget_file_encoding(app.options, path);
  } else {
    remember_file_encoding(app.options, path, written);
  }
}

}  // namespace

SaveOutcome save(ViewerApp& app) {
  Document& document = app.document;
  if (!document.path) return SaveOutcome::NeedsSaveAs;
  if (!write_whole_tree(app, *document.path, document.form)) return SaveOutcome::Failed;
  remember_written_encoding(app, *document.path);
  document.unsaved = false;
  return SaveOutcome::Saved;
}

Status save_as(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  Status written = write_whole_tree(app, path, form);
  if (!written) return written;
  remember_written_encoding(app, path);
  Document& document = app.document;
  document.path = path;
  document.name = display_name_of(path);
  document.form = kind_of_path(path) == RecordFileKind::Database ? form : DatabaseForm::Plain;
  document.unsaved = false;
  remember_recent_file(app.options, utf8_from_path(path));
  return success();
}

bool can_save_branch(const ViewerApp& app) {
  const std::optional<NodeIndex> node = shown_node(app);
  return node && app.document.tree.contains(*node);
}

Status save_branch(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  const std::optional<NodeIndex> node = shown_node(app);
  RecordTree& tree = app.document.tree;
  if (!node || !tree.contains(*node)) return IoError{ErrorKind::Other, "NO_NODE"};
  // The marks change the moves of the live arena, which a running search reads. They are
  // put back when they go out of scope, so the tree is as it was after.
  settle_search(app);
  Status written = [&] {
    const BranchMarks marks(tree, *node);
    return save_record_file(path, tree.nodes, tree.text_pool, document_encoding(app), {}, form);
  }();
  if (written) remember_written_encoding(app, path);
  return written;
}

// [SECTION] The texts' encoding

TextEncoding document_encoding(const ViewerApp& app) {
  const Document& document = app.document;
  return document.declared_encoding.value_or(document.chosen_encoding.value_or(app.settings.text_encoding));
}

void choose_text_encoding(ViewerApp& app, TextEncoding encoding) {
  app.settings.text_encoding = encoding;
  Document& document = app.document;
  if (!document.chosen_encoding) return;
  document.chosen_encoding.reset();
  if (document.path) forget_file_encoding(app.options, *document.path);
}

// [SECTION] The encoding offer

std::optional<TextEncoding> likely_texts_encoding(const RecordTree& tree) {
  TextEncodingGuess guess;
  // The pool holds each distinct text once, so no text is decoded twice.
  for (TextId id = 0; id < tree.text_pool.size(); ++id) guess.add(tree.text_pool.raw_bytes(id));
  return guess.likely_encoding(encoding_of_charset_label(tree.declared_charset));
}

std::optional<TextEncoding> offered_encoding(const ViewerApp& app) {
  const Document& document = app.document;
  const std::optional<TextEncoding> looks_like = document.looks_like_encoding;
  if (document.declared_encoding || !looks_like || *looks_like == document_encoding(app)) return std::nullopt;
  return looks_like;
}

void accept_offered_encoding(ViewerApp& app) {
  const std::optional<TextEncoding> offered = offered_encoding(app);
  if (!offered) return;
  Document& document = app.document;
  document.chosen_encoding = offered;
  if (document.path) remember_file_encoding(app.options, *document.path, *offered);
}

std::string encoding_offer_text(TextEncoding offered, UiLanguage language) {
  return fill_text(text(Text::EncodingOffer, language), "encoding", text(encoding_short_text(offered), language));
}

}  // namespace morvane

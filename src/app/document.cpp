#include "app/document.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <variant>

#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "core/text_encoding_guess.h"
#include "core/branch_marks.h"
#include "platform/utf8_path.h"

namespace morvane {

std::string window_title(const Document& document) {
  if (!document.name) return "Morvane";
  std::string title = *document.name;
  if (document.unsaved) title += " •";
  return title + " — Morvane";
}

RecordShape record_shape(const Document& document) { return file_kind(document.kind).shape; }

bool changed_on_disk(const Document& document) {
  if (!document.path) return false;
  const std::optional<FileStamp> now = file_stamp(*document.path);
  return now && now != document.stamp;
}

// [SECTION] Changing the tree

namespace {

// What was worked out from the tree before the change and no longer holds.
void forget_derived_data(ViewerApp& app, const TreeChange& change) {
  forget_success_message(app.status);
  // New nodes and texts: an earlier search result list is incomplete.
  if (std::holds_alternative<MergeChange>(change)) search_again(app.search);
}

}  // namespace

bool change_tree(ViewerApp& app, const TreeChange& change, const std::function<void()>& after, Journaling journaling) {
  // A running search reads the tree (and its text pool) on its own thread, and so does the
  // planning of an import.
  settle_search(app);
  settle_added_games(app);
  if (!apply_tree_change(app.document.tree, change)) return false;
  if (after) after();
  forget_derived_data(app, change);
  app.document.unsaved = true;
  if (journaling == Journaling::On) journal_change(app, change);
  return true;
}

// [SECTION] Opening

namespace {

// The one place a record gives way to another: everything that named a node of the old
// tree goes with it.
void replace_record(ViewerApp& app, Document&& document) {
  // The search results and the questions waiting (a deletion, a branch to save) are about
  // the old tree.
  forget_search_results(app);
  forget_record_questions(app.questions);
  forget_branch_analysis(app.analysis);
  forget_added_games(app);
  forget_shown_game(app.explorer);
  // Its edits were saved or given up before another record could replace it.
  drop_journal(app);
  reset_navigation(app.nav);
  app.document = std::move(document);
}

}  // namespace

void install_empty_record(ViewerApp& app) { replace_record(app, Document{}); }

void install_loaded_record(ViewerApp& app, LoadedRecord&& loaded) {
  Document document;
  document.tree = std::move(loaded.tree);
  document.name = std::move(loaded.display_name);
  document.path = std::move(loaded.path);
  document.form = loaded.form;
  document.kind = loaded.kind;
  document.lib_version = loaded.lib_version;
  document.load_time = loaded.load_seconds;
  document.looks_like_encoding = likely_texts_encoding(document.tree);
  document.declared_encoding = declared_encoding(document.tree);
  document.stamp = document.path ? file_stamp(*document.path) : std::nullopt;
  if (!document.declared_encoding && document.path) {
    document.chosen_encoding = remembered_file_encoding(app.options, *document.path);
  }
  replace_record(app, std::move(document));
}

namespace {

// What the status line says of a file that was read: the first of what the reader noticed
// (first bytes unlike its kind's, which only a library without RenLib's signature has
// today; the node limit; a library or database that ends early), or how many nodes.
void report_opened(ViewerApp& app, const LoadedRecord& loaded) {
  const std::string& file = loaded.display_name;
  const std::uint64_t nodes = loaded.tree.node_count();
  const bool at_node_limit = nodes >= app.settings.max_nodes;
  if (loaded.content == Sniff::Unlike) {
    report_done(app, Text::OutcomeOpenedNoSignature, file);
  } else if (at_node_limit) {
    report_done(app, Text::OutcomeOpenedAtNodeLimit, file, nodes);
  } else if (loaded.ends_early) {
    report_done(app, Text::OutcomeOpenedEndsEarly, file, nodes);
  } else if (loaded.records.read < loaded.records.declared) {
    const std::string read = fill_number(text(Text::OutcomeOpenedPartly, app.settings.ui_language), "total",
                                        loaded.records.declared);
    report(app, fill_number(fill_text(read.c_str(), "file", file).c_str(), "count", loaded.records.read), false);
  } else {
    report_done(app, Text::OutcomeOpened, file, nodes);
  }
}

}  // namespace

Status open_record_file(ViewerApp& app, const std::filesystem::path& path) {
  // Whatever the file does to the reader (or the reader to memory), the record on screen
  // must survive it.
  Status opened = success();
  try {
    Result<LoadedRecord> loaded = load_record_file(path, app.settings.max_nodes, app.settings.text_encoding);
    if (loaded) {
      report_opened(app, loaded.value());
      install_loaded_record(app, std::move(loaded).value());
      remember_recent_file(app.options, utf8_from_path(path));
      return success();
    }
    opened = loaded.error();
  } catch (const std::exception&) {
    opened = IoError{ErrorKind::Io, "READ_FAILED"};
  }
  report_failure(app, Text::OutcomeOpenFailed, display_name_of(path), opened.error());
  return opened;
}

// [SECTION] Saving

namespace {

Status write_whole_tree(const ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  const RecordTree& tree = app.document.tree;
  return save_record_file(path, tree.nodes(), tree.text_pool(), document_encoding(app), tree.unlinked_positions(), form,
                          app.document.lib_version);
}

// A written database declares its texts as UTF-8; a library can't, so the encoding its
// texts were written in is remembered when the setting would read them otherwise.
void remember_written_encoding(ViewerApp& app, const std::filesystem::path& path) {
  if (file_kind(kind_of_path(path)).declares_encoding) return;
  const std::optional<TextEncoding> choice = choice_to_read_as(document_encoding(app), app.settings.text_encoding);
  if (choice) {
    remember_file_encoding(app.options, path, *choice);
  } else {
    forget_file_encoding(app.options, path);
  }
}

}  // namespace

SaveOutcome save(ViewerApp& app) {
  Document& document = app.document;
  if (!document.path) return SaveOutcome::NeedsSaveAs;
  const Status written = write_whole_tree(app, *document.path, document.form);
  const std::string file = display_name_of(*document.path);
  if (!written) {
    report_failure(app, Text::OutcomeSaveFailed, file, written.error());
    // No second try can write there: the edits need another file.
    const ErrorKind kind = written.error().kind;
    return kind == ErrorKind::ReadOnly || kind == ErrorKind::NotAFile ? SaveOutcome::NeedsSaveAs : SaveOutcome::Failed;
  }
  remember_written_encoding(app, *document.path);
  document.stamp = file_stamp(*document.path);
  document.unsaved = false;
  drop_journal(app);
  report_done(app, Text::OutcomeSaved, file, document.tree.node_count());
  return SaveOutcome::Saved;
}

Status save_as(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  Status written = write_whole_tree(app, path, form);
  if (!written) {
    report_failure(app, Text::OutcomeSaveFailed, display_name_of(path), written.error());
    return written;
  }
  remember_written_encoding(app, path);
  report_done(app, Text::OutcomeSaved, display_name_of(path), app.document.tree.node_count());
  Document& document = app.document;
  document.path = path;
  document.name = display_name_of(path);
  document.form = form_written(kind_of_path(path), form);
  document.stamp = file_stamp(path);
  document.unsaved = false;
  drop_journal(app);
  remember_recent_file(app.options, utf8_from_path(path));
  return success();
}

bool can_save_branch(const ViewerApp& app) {
  const std::optional<NodeIndex> node = shown_node(app);
  return node && app.document.tree.contains(*node);
}

Status save_branch(ViewerApp& app, NodeIndex branch, const std::filesystem::path& path, DatabaseForm form) {
  RecordTree& tree = app.document.tree;
  if (!tree.contains(branch)) {
    const IoError nothing{ErrorKind::Other, "NO_NODE"};
    report_failure(app, Text::OutcomeSaveFailed, display_name_of(path), nothing);
    return nothing;
  }
  // The marks change the moves of the live arena, which a running search reads. They are
  // put back when they go out of scope, so the tree is as it was after.
  settle_search(app);
  settle_added_games(app);
  Status written = success();
  {
    const BranchMarks marks(tree, branch);
    written = save_record_file(path, tree.nodes(), tree.text_pool(), document_encoding(app), {}, form,
                               app.document.lib_version);
  }
  if (!written) {
    report_failure(app, Text::OutcomeSaveFailed, display_name_of(path), written.error());
    return written;
  }
  remember_written_encoding(app, path);
  // The root and the line to the node, the node and what is below it.
  const std::uint64_t nodes = tree.ancestors(branch).size() + 1 + tree.below(branch);
  report_done(app, Text::OutcomeBranchSaved, display_name_of(path), nodes);
  return written;
}

// [SECTION] The save dialog's types

FileType document_file_type(const Document& document) {
  const FileKind kind = document.path ? kind_of_path(*document.path) : FileKind::Library;
  return FileType{kind, form_written(kind, document.form)};
}

std::vector<FileType> types_offering(FileType offered) {
  const std::span<const FileType> all = file_types();
  if (std::find(all.begin(), all.end(), offered) == all.end()) offered = all.front();
  std::vector<FileType> types = {offered};
  for (const FileType type : file_types()) {
    if (type != offered) types.push_back(type);
  }
  return types;
}

SaveTarget save_target(const std::filesystem::path& chosen, FileType offered, FileType selected) {
  if (selected == offered) {
    const std::optional<FileKind> named = kind_named_by(chosen);
    if (named && file_kind(*named).write) {
      return {chosen, *named == offered.kind ? offered.form : form_written(*named, DatabaseForm::Plain)};
    }
  }
  return {path_named_as(chosen, selected.kind), selected.form};
}

// [SECTION] The texts' encoding

TextsEncoding document_texts_encoding(const ViewerApp& app) {
  const Document& document = app.document;
  return texts_encoding(document.declared_encoding, document.chosen_encoding, app.settings.text_encoding);
}

TextEncoding document_encoding(const ViewerApp& app) { return document_texts_encoding(app).encoding; }

TextsEncoding file_texts_encoding(const ViewerApp& app, const std::filesystem::path& file,
                                  std::optional<TextEncoding> declared, std::optional<TextEncoding> read_as) {
  if (!read_as) read_as = remembered_file_encoding(app.options, file);
  return texts_encoding(declared, read_as, app.settings.text_encoding);
}

void read_texts_as(ViewerApp& app, TextEncoding encoding) {
  Document& document = app.document;
  document.chosen_encoding = encoding;
  if (document.path) remember_file_encoding(app.options, *document.path, encoding);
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
  for (TextId id = 0; id < tree.text_pool().size(); ++id) guess.add(tree.text_pool().raw_bytes(id));
  return guess.likely_encoding(encoding_of_charset_label(tree.declared_charset()));
}

std::optional<TextEncoding> offered_encoding(const ViewerApp& app) {
  const Document& document = app.document;
  const std::optional<TextEncoding> looks_like = document.looks_like_encoding;
  if (document.declared_encoding || !looks_like || *looks_like == document_encoding(app)) return std::nullopt;
  return looks_like;
}

void accept_offered_encoding(ViewerApp& app) {
  const std::optional<TextEncoding> offered = offered_encoding(app);
  if (offered) read_texts_as(app, *offered);
}

std::string encoding_offer_text(TextEncoding offered, UiLanguage language) {
  return fill_text(text(Text::EncodingOffer, language), "encoding", text(encoding_short_text(offered), language));
}

}  // namespace morvane

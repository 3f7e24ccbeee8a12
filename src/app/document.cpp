#include "app/document.h"

#include <algorithm>
#include <exception>
#include <span>
#include <memory>
#include <utility>
#include <variant>

#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "core/branch_marks.h"
#include "core/text_encoding_guess.h"
#include "formats/line_text.h"
#include "platform/atomic_write.h"
#include "platform/utf8_path.h"

namespace morvane {

std::string window_title(const Document& document, UiLanguage language) {
  if (!document.name && !document.unsaved) return "Morvane";
  std::string title = document.name ? *document.name : text(Text::TitleUntitled, language);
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
  // New nodes and texts, or nodes and texts gone: an earlier search result list is wrong.
  if (std::holds_alternative<MergeChange>(change) || std::holds_alternative<RestoreChange>(change)) {
    search_again(app.search);
  }
}

BoardAt board_now(const Navigation& nav) { return {nav.board.moves(), nav.current_node.value_or(kNoNode)}; }

// How a change comes, besides the user's making it now: made by Undo or Redo, or replayed
// from the journal, whose entry says where it belongs and where the board stood.
struct ChangeOrigin {
  std::optional<EditMark> mark;
  const JournalEntry* replayed = nullptr;
};

bool make_change(ViewerApp& app, TreeChange change, const std::function<void()>& after, ChangeOrigin origin) {
  // File work reads the tree off the frame, or replaces it once read: an edit now would be
  // written half, or lost.
  if (refused_for_file_work(app)) return false;
  // A running search reads the tree (and its text pool) on its own thread, and so does the
  // planning of an import.
  settle_search(app);
  settle_added_games(app);
  Document& document = app.document;
  const JournalEntry* replayed = origin.replayed;
  const BoardAt before = replayed ? replayed->before : document.history.board_before_next(board_now(app.nav));
  const EditMark mark = replayed ? replayed->mark : origin.mark.value_or(document.history.next_mark());
  std::optional<RestoreChange> restore = restore_before(document.tree, change);
  if (!apply_tree_change(document.tree, change)) {
    // Whatever part of it did apply goes again.
    if (restore) apply_tree_change(document.tree, *restore);
    return false;
  }
  if (after) after();
  forget_derived_data(app, change);
  const BoardAt board_after = replayed ? BoardAt{replayed->board, replayed->current_node} : board_now(app.nav);
  if (!replayed) journal_change(app, change, mark, before);
  // The history keeps the change itself: a merged library is not held twice.
  document.history.note(std::move(change), std::move(restore), mark, before, board_after);
  document.unsaved = !document.history.at_saved();
  return true;
}

}  // namespace

bool change_tree(ViewerApp& app, TreeChange change, const std::function<void()>& after, const JournalEntry* replayed) {
  return make_change(app, std::move(change), after, {std::nullopt, replayed});
}

EditAction::EditAction(ViewerApp& app, std::optional<std::uint64_t> typing) : app_(app) {
  app.document.history.begin_action(board_now(app.nav), typing);
}

EditAction::~EditAction() { app_.document.history.end_action(); }

// [SECTION] Undo and Redo

namespace {

std::string point_name(Point p) { return spaced_notation(std::span<const Point>(&p, 1)); }

std::string move_name(const RecordTree& tree, NodeIndex node) {
  if (!tree.contains(node)) return {};
  const Move mv = tree.nodes()[node].mv;
  return mv.on_board() ? point_name(Point::at(mv.x(), mv.y())) : std::string();
}

// What the step changed, in words, read from the tree while its nodes are there.
std::string step_words(const ViewerApp& app, const EditStep& step) {
  const UiLanguage language = app.settings.ui_language;
  std::size_t moves = 0;
  std::optional<AddMoveChange> move;
  bool comment = false;
  bool board_text = false;
  for (const TreeChange& change : step.changes) {
    if (const auto* deleted = std::get_if<DeleteSubtreeChange>(&change)) {
      return fill_text(text(Text::EditWhatDeletion, language), "move", move_name(app.document.tree, deleted->node));
    }
    if (std::holds_alternative<MergeChange>(change)) return text(Text::EditWhatMerge, language);
    if (const auto* added = std::get_if<AddMoveChange>(&change)) {
      ++moves;
      move = *added;
    }
    if (const auto* set = std::get_if<SetTextChange>(&change)) (set->board_text ? board_text : comment) = true;
  }
  if (board_text) return text(Text::EditWhatBoardText, language);
  if (comment) return text(Text::EditWhatComment, language);
  if (moves == 1) return fill_text(text(Text::EditWhatMove, language), "move", point_name(Point::at(move->x, move->y)));
  return fill_number(text(Text::EditWhatMoves, language), "count", moves);
}

void report_step(ViewerApp& app, Text done, const std::string& what) {
  report(app, fill_text(text(done, app.settings.ui_language), "what", what), false);
}

// A running branch analysis walks a queue of nodes the step may take away.
bool ready_to_walk_history(ViewerApp& app) {
  if (question_waiting(app.questions)) return false;
  cancel_branch_analysis(app);
  return true;
}

}  // namespace

bool can_undo_edit(const ViewerApp& app) {
  return app.document.history.to_undo() != nullptr && !question_waiting(app.questions);
}

bool can_redo_edit(const ViewerApp& app) {
  return app.document.history.to_redo() != nullptr && !question_waiting(app.questions);
}

void undo_edit(ViewerApp& app) {
  const EditHistory& history = app.document.history;
  if (history.to_undo() == nullptr) {
    report(app, text(Text::OutcomeNothingToUndo, app.settings.ui_language), false);
    return;
  }
  if (!ready_to_walk_history(app)) return;
  // Copied: noting the restore moves the step among the ones undone.
  const RestoreChange restore = history.to_undo()->restore;
  const BoardAt board = history.to_undo()->before;
  const auto show_before = [&] { show_board_as_it_was(app, board.moves, board.node); };
  if (!make_change(app, restore, show_before, {EditMark::Undoes, nullptr})) return;
  // Named now that the nodes a deletion took are back.
  report_step(app, Text::OutcomeUndone, step_words(app, *history.to_redo()));
}

void redo_edit(ViewerApp& app) {
  const EditHistory& history = app.document.history;
  if (history.to_redo() == nullptr) {
    report(app, text(Text::OutcomeNothingToRedo, app.settings.ui_language), false);
    return;
  }
  if (!ready_to_walk_history(app)) return;
  // Named before a deletion takes the nodes.
  const std::string what = step_words(app, *history.to_redo());
  const std::size_t count = history.to_redo()->changes.size();
  const BoardAt board = history.to_redo()->after;
  for (std::size_t i = 0; i < count; ++i) {
    // The first change made again takes the step back among those done.
    const EditStep& step = i == 0 ? *history.to_redo() : *history.to_undo();
    const TreeChange change = step.changes[i];  // copied: noting it moves the step
    const auto show_after = [&] {
      if (i + 1 == count) show_board_as_it_was(app, board.moves, board.node);
    };
    if (!make_change(app, change, show_after, {EditMark::Redoes, nullptr})) return;
  }
  report_step(app, Text::OutcomeRedone, what);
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

void install_loaded_record(ViewerApp& app, LoadedRecord&& loaded, std::optional<TextEncoding> looks_like) {
  Document document;
  document.tree = std::move(loaded.tree);
  document.name = std::move(loaded.display_name);
  document.path = std::move(loaded.path);
  document.form = loaded.form;
  document.kind = loaded.kind;
  document.lib_version = loaded.lib_version;
  document.load_time = loaded.load_seconds;
  document.looks_like_encoding = looks_like;
  document.declared_encoding = declared_encoding(document.tree);
  document.stamp = document.path ? file_stamp(*document.path) : std::nullopt;
  document.texts_from_file = static_cast<TextId>(document.tree.text_pool().size());
  document.keep_texts_utf8 = false;
  if (!document.declared_encoding && document.path) {
    document.chosen_encoding = remembered_file_encoding(app.options, *document.path);
  }
  replace_record(app, std::move(document));
}

namespace {

// What the status line says of a file that was read: the first of what the reader noticed
// (first bytes unlike its kind's, which only a library without RenLib's signature has
// today; the node limit; a library or database that ends early), or that it opened. The
// nodes are counted once, beside the file's name.
void report_opened(ViewerApp& app, const LoadedRecord& loaded) {
  const std::string& file = loaded.display_name;
  const std::uint64_t nodes = loaded.tree.node_count();
  const bool at_node_limit = nodes >= app.settings.max_nodes;
  if (loaded.content == Sniff::Unlike) {
    report_done(app, Text::OutcomeOpenedNoSignature, file);
  } else if (at_node_limit) {
    report_done(app, Text::OutcomeOpenedAtNodeLimit, file);
  } else if (loaded.ends_early) {
    report_done(app, Text::OutcomeOpenedEndsEarly, file);
  } else if (loaded.records.read < loaded.records.declared) {
    const std::string read = fill_number(text(Text::OutcomeOpenedPartly, app.settings.ui_language), "total",
                                        loaded.records.declared);
    report(app, fill_number(fill_text(read.c_str(), "file", file).c_str(), "count", loaded.records.read), false);
  } else {
    report_done(app, Text::OutcomeOpened, file);
  }
}

// What the work of an open hands to its end.
struct ReadRecord {
  Result<LoadedRecord> loaded = IoError::stopped();
  std::optional<TextEncoding> looks_like;
};

Status end_open(ViewerApp& app, const std::filesystem::path& path, ReadRecord& read, bool cancelled) {
  const std::string file = display_name_of(path);
  if (cancelled || (!read.loaded && read.loaded.error().kind == ErrorKind::Stopped)) {
    report_done(app, Text::OutcomeOpenCancelled, file);
    return IoError::stopped();
  }
  if (!read.loaded) {
    report_failure(app, Text::OutcomeOpenFailed, file, read.loaded.error());
    return read.loaded.error();
  }
  report_opened(app, read.loaded.value());
  install_loaded_record(app, std::move(read.loaded).value(), read.looks_like);
  remember_recent_file(app.options, utf8_from_path(path));
  return success();
}

}  // namespace

Status open_record_file(ViewerApp& app, const std::filesystem::path& path, FileCommandEnd then) {
  auto read = std::make_shared<ReadRecord>();
  const std::uint64_t max_nodes = app.settings.max_nodes;
  const TextEncoding encoding = app.settings.text_encoding;
  CommandEnding<Status> ending;
  FileJob job{FileWorkKind::Open, display_name_of(path),
              [read, path, max_nodes, encoding](const WorkProgress& progress) {
                // Whatever the file does to the reader (or the reader to memory), the record
                // on screen must survive it.
                try {
                  read->loaded = load_record_file(path, max_nodes, encoding, progress);
                  if (read->loaded) read->looks_like = likely_texts_encoding(read->loaded.value().tree);
                } catch (const std::exception&) {
                  read->loaded = IoError{ErrorKind::Io, "READ_FAILED"};
                }
              },
              [read, path, then, ending](ViewerApp& app, bool cancelled) {
                const Status opened = end_open(app, path, *read, cancelled);
                ending(opened);
                if (then) then(app, opened);
              }};
  if (!start_file_work(app, std::move(job))) return IoError{ErrorKind::Other, "BUSY"};
  return ending.ended().value_or(success());
}

// [SECTION] Saving

namespace {

// The texts as a file written at `path` holds them: the tree's own, or, for a library whose
// texts the user keeps in UTF-8, the same ids re-encoded.
struct WrittenTexts {
  std::optional<TextPool> recoded;
  TextEncoding encoding = TextEncoding::UTF8;
};

WrittenTexts written_texts(const ViewerApp& app, const std::filesystem::path& path) {
  const TextEncoding encoding = document_encoding(app);
  if (!app.document.keep_texts_utf8 || encoding == TextEncoding::UTF8 ||
      file_kind(kind_of_path(path)).declares_encoding) {
    return {std::nullopt, encoding};
  }
  return {app.document.tree.text_pool().recoded(encoding, TextEncoding::UTF8), TextEncoding::UTF8};
}

// The document's own file holds its texts in UTF-8 now: so does the tree, which reads
// them so from here on. Ids stay, so no node changes.
void take_written_texts(ViewerApp& app, WrittenTexts& texts) {
  if (!texts.recoded) return;
  settle_search(app);  // a running search reads the pool
  Document& document = app.document;
  document.tree = with_text_pool(std::move(document.tree), std::move(*texts.recoded));
  document.declared_encoding.reset();
  document.chosen_encoding = TextEncoding::UTF8;
  document.looks_like_encoding = likely_texts_encoding(document.tree);  // no offer of what they were
  document.keep_texts_utf8 = false;
  document.texts_from_file = static_cast<TextId>(document.tree.text_pool().size());
}

// A written database declares its texts as UTF-8; a library can't, so the encoding its
// texts were written in is remembered when the setting would read them otherwise.
void remember_written_encoding(ViewerApp& app, const std::filesystem::path& path, TextEncoding written) {
  if (file_kind(kind_of_path(path)).declares_encoding) return;
  const std::optional<TextEncoding> choice = choice_to_read_as(written, app.settings.text_encoding);
  if (choice) {
    remember_file_encoding(app.options, path, *choice);
  } else {
    forget_file_encoding(app.options, path);
  }
}

// The save's outcome, and what the file's kind could not hold.
void report_written(ViewerApp& app, Text done, std::string_view file, std::uint64_t nodes,
                    const TextsLeftOut& left_out) {
  report_done(app, done, file, nodes);
  if (left_out.board_texts == 0 || !app.status.message) return;
  const char* left = text(Text::OutcomeBoardTextsLeftOut, app.settings.ui_language);
  report(app, app.status.message->text + fill_number(left, "count", left_out.board_texts), false);
}

void report_unsaved(ViewerApp& app, const std::string& file, const IoError& error) {
  if (error.kind == ErrorKind::Stopped) {
    report_done(app, Text::OutcomeSaveCancelled, file);
  } else {
    report_failure(app, Text::OutcomeSaveFailed, file, error);
  }
}

// How a write ended: its status, the texts as written, and what the file's kind could not
// hold of them.
struct Written {
  Status status = IoError::stopped();
  WrittenTexts texts;
  TextsLeftOut left_out;
};

// Writes the tree to `path` off the frame (only the branch of `branch`, when given), then
// runs `ended` on the frame with how the write ended; none while it goes on. The tree is
// read while the work runs; file work lets nothing change it meanwhile. A target that
// can't be replaced fails at once, as the write would.
std::optional<Status> write_tree(ViewerApp& app, FileWorkKind kind, const std::filesystem::path& path, DatabaseForm form,
                                 std::optional<NodeIndex> branch, std::function<void(ViewerApp&, Written&)> ended) {
  if (Status replaceable = check_replaceable(path); !replaceable) {
    Written refused{replaceable, {}, {}};
    ended(app, refused);
    return replaceable;
  }
  const RecordTree& tree = app.document.tree;
  auto written = std::make_shared<Written>();
  // Re-encoded here, on the frame, where the pool may be read.
  written->texts = written_texts(app, path);
  const LibVersion lib_version = app.document.lib_version;
  CommandEnding<Status> ending;
  FileJob job{kind, display_name_of(path),
              [written, &tree, path, form, branch, lib_version](const WorkProgress& progress) {
                const TextPool& pool = written->texts.recoded ? *written->texts.recoded : tree.text_pool();
                const TextEncoding encoding = written->texts.encoding;
                try {
                  if (branch) {
                    const std::vector<bool> mask = branch_mask(tree, *branch);
                    written->status = save_record_file(path, tree.nodes(), pool, encoding, {}, form, lib_version,
                                                       progress, &mask, &written->left_out);
                  } else {
                    written->status = save_record_file(path, tree.nodes(), pool, encoding, tree.unlinked_positions(),
                                                       form, lib_version, progress, nullptr, &written->left_out);
                  }
                } catch (const std::exception&) {
                  // Out of memory, most likely: the old file stays, as after any failed write.
                  written->status = IoError{ErrorKind::Io, "WRITE_FAILED"};
                }
              },
              [written, ended = std::move(ended), ending](ViewerApp& app, bool) {
                // A write that was through when Cancel came is written: it says so.
                ending(written->status);
                ended(app, *written);
              }};
  if (!start_file_work(app, std::move(job))) return Status(IoError{ErrorKind::Other, "BUSY"});
  return ending.ended();
}

// No second try can write there: the edits need another file.
bool needs_another_file(const IoError& error) {
  return error.kind == ErrorKind::ReadOnly || error.kind == ErrorKind::NotAFile;
}

}  // namespace

SaveOutcome save(ViewerApp& app, FileCommandEnd then) {
  if (!app.document.path) return SaveOutcome::NeedsSaveAs;
  const std::filesystem::path path = *app.document.path;
  const std::optional<Status> written = write_tree(app, FileWorkKind::Save, path, app.document.form, std::nullopt,
                                                   [path, then](ViewerApp& app, Written& written) {
    const std::string file = display_name_of(path);
    if (written.status) {
      take_written_texts(app, written.texts);
      remember_written_encoding(app, path, written.texts.encoding);
      Document& document = app.document;
      document.stamp = file_stamp(path);
      document.history.mark_saved();
      document.unsaved = false;
      drop_journal(app);
      report_written(app, Text::OutcomeSaved, file, document.tree.node_count(), written.left_out);
    } else {
      report_unsaved(app, file, written.status.error());
    }
    if (then) then(app, written.status);
  });
  if (!written) return SaveOutcome::Working;
  if (!*written) return needs_another_file(written->error()) ? SaveOutcome::NeedsSaveAs : SaveOutcome::Failed;
  return SaveOutcome::Saved;
}

Status save_as(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form, FileCommandEnd then) {
  return write_tree(app, FileWorkKind::Save, path, form, std::nullopt,
                    [path, form, then](ViewerApp& app, Written& written) {
    if (written.status) {
      take_written_texts(app, written.texts);
      remember_written_encoding(app, path, written.texts.encoding);
      report_written(app, Text::OutcomeSaved, display_name_of(path), app.document.tree.node_count(),
                     written.left_out);
      Document& document = app.document;
      document.path = path;
      document.name = display_name_of(path);
      document.form = form_written(kind_of_path(path), form);
      document.stamp = file_stamp(path);
      document.history.mark_saved();
      document.unsaved = false;
      drop_journal(app);
      remember_recent_file(app.options, utf8_from_path(path));
    } else {
      report_unsaved(app, display_name_of(path), written.status.error());
    }
    if (then) then(app, written.status);
  }).value_or(success());
}

bool can_save_branch(const ViewerApp& app) {
  const std::optional<NodeIndex> node = shown_node(app);
  return node && app.document.tree.contains(*node);
}

Status save_branch(ViewerApp& app, NodeIndex branch, const std::filesystem::path& path, DatabaseForm form,
                   FileCommandEnd then) {
  if (!app.document.tree.contains(branch)) {
    const IoError nothing{ErrorKind::Other, "NO_NODE"};
    report_failure(app, Text::OutcomeSaveFailed, display_name_of(path), nothing);
    if (then) then(app, nothing);
    return nothing;
  }
  return write_tree(app, FileWorkKind::SaveBranch, path, form, branch,
                    [path, branch, then](ViewerApp& app, Written& written) {
    if (written.status) {
      remember_written_encoding(app, path, written.texts.encoding);
      // The root and the line to the node, the node and what is below it.
      RecordTree& tree = app.document.tree;
      const std::uint64_t nodes = tree.ancestors(branch).size() + 1 + tree.below(branch);
      report_written(app, Text::OutcomeBranchSaved, display_name_of(path), nodes, written.left_out);
    } else {
      report_unsaved(app, display_name_of(path), written.status.error());
    }
    if (then) then(app, written.status);
  }).value_or(success());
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

// [SECTION] Characters the encoding cannot hold

std::optional<TextEncoding> library_texts_encoding(const ViewerApp& app) {
  const TextEncoding encoding = document_encoding(app);
  if (encoding == TextEncoding::UTF8 || app.document.keep_texts_utf8) return std::nullopt;
  return encoding;
}

UnencodableTexts document_unencodable_texts(const ViewerApp& app) {
  const std::optional<TextEncoding> encoding = library_texts_encoding(app);
  if (!encoding) return {};
  return unencodable_texts(app.document.tree, *encoding, app.document.texts_from_file);
}

void keep_texts_in_utf8(ViewerApp& app) {
  app.document.keep_texts_utf8 = true;
  report(app, text(Text::OutcomeTextsKeptUtf8, app.settings.ui_language), false);
}

void take_out_unencodable(ViewerApp& app) {
  const std::optional<TextEncoding> encoding = library_texts_encoding(app);
  if (!encoding) return;
  const UnencodableTexts found = document_unencodable_texts(app);
  for (const SetTextChange& change : unencodable_taken_out(app.document.tree, *encoding, app.document.texts_from_file)) {
    change_tree(app, change);
  }
  report(app, taken_out_text(*encoding, found.texts, app.settings.ui_language), false);
}

std::string taken_out_text(TextEncoding encoding, std::uint64_t texts, UiLanguage language) {
  const std::string said = fill_text(text(Text::OutcomeUnencodableTakenOut, language), "encoding",
                                     text(encoding_short_text(encoding), language));
  return fill_number(said.c_str(), "count", texts);
}

}  // namespace morvane

// [SECTION] Opening and closing, asking first
// [SECTION] Dropped files
// [SECTION] Recent files
// [SECTION] Add library

#include "app/open_flow.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string_view>
#include <utility>

#include "app/questions.h"
#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "core/library_merge.h"
#include "platform/utf8_path.h"

namespace morvane {

// [SECTION] Opening and closing, asking first

namespace {

OpenOutcome open_now(ViewerApp& app, const std::filesystem::path& path) {
  return open_record_file(app, path) ? OpenOutcome::Opened : OpenOutcome::Failed;
}

// The question is answered: what waited for it happens.
void go_on(ViewerApp& app) {
  const std::optional<UnsavedQuestion> question = take_first<UnsavedQuestion>(app.questions);
  if (!question) return;
  if (question->then_open) {
    (void)open_now(app, *question->then_open);
  } else {
    app.open_flow.close_confirmed = true;
  }
}

// A save failed: the question stays, and says why.
void keep_asking(ViewerApp& app) {
  UnsavedQuestion* question = first_waiting<UnsavedQuestion>(app.questions);
  if (question != nullptr && app.status.message) question->save_failed = app.status.message->text;
}

bool unsaved_question_waits(const ViewerApp& app) { return first_waiting<UnsavedQuestion>(app.questions) != nullptr; }

}  // namespace

namespace {

OpenOutcome open_when_saved(ViewerApp& app, const std::filesystem::path& path) {
  if (!app.document.unsaved) return open_now(app, path);
  ask_instead(app.questions, UnsavedQuestion{path, std::nullopt});
  return OpenOutcome::Asking;
}

}  // namespace

OpenOutcome request_open(ViewerApp& app, const std::filesystem::path& path) {
  if (looks_unlike_its_kind(path)) {
    ask_instead(app.questions, NotLibraryQuestion{path});
    return OpenOutcome::Asking;
  }
  return open_when_saved(app, path);
}

OpenOutcome answer_open_anyway(ViewerApp& app) {
  const std::optional<NotLibraryQuestion> question = take_first<NotLibraryQuestion>(app.questions);
  if (!question) return OpenOutcome::Failed;
  return open_when_saved(app, question->path);
}

void answer_dont_open(ViewerApp& app) {
  const std::optional<NotLibraryQuestion> question = take_first<NotLibraryQuestion>(app.questions);
  if (question) report_done(app, Text::OutcomeOpenCancelled, display_name_of(question->path));
}

bool request_close(ViewerApp& app) {
  OpenFlow& flow = app.open_flow;
  if (app.document.unsaved && !flow.close_confirmed) {
    ask_instead(app.questions, UnsavedQuestion{});
    return false;
  }
  flow.close_confirmed = true;
  return true;
}

namespace {

SaveAnswer go_on_after(ViewerApp& app, RequestOutcome outcome) {
  switch (outcome) {
    case RequestOutcome::Done: go_on(app); break;
    case RequestOutcome::Failed: keep_asking(app); break;
    case RequestOutcome::NeedsSaveAs:
      // The file is there but can't be written (read-only): the question stays, saying why,
      // and offers Save As. Without a file at all a name is asked for at once.
      if (app.document.path) {
        keep_asking(app);
        break;
      }
      return SaveAnswer::NeedsSaveAs;
    case RequestOutcome::Asking: break;  // the save's own question, then continue_after_save
  }
  return SaveAnswer::Done;
}

}  // namespace

SaveAnswer answer_save(ViewerApp& app) {
  if (!unsaved_question_waits(app)) return SaveAnswer::Done;
  return go_on_after(app, request_save(app, RequestedBy::UnsavedQuestion));
}

void answer_save_as(ViewerApp& app, const std::optional<std::filesystem::path>& path, DatabaseForm form) {
  if (!unsaved_question_waits(app)) return;
  if (!path) {
    answer_cancel(app);
  } else {
    (void)go_on_after(app, request_save_as(app, *path, form, RequestedBy::UnsavedQuestion));
  }
}

void continue_after_save(ViewerApp& app, bool saved) {
  if (!unsaved_question_waits(app)) return;
  if (saved) {
    go_on(app);
  } else {
    keep_asking(app);
  }
}

void answer_discard(ViewerApp& app) {
  // The edits are given up: nothing is offered back next time.
  drop_journal(app);
  go_on(app);
}

void answer_cancel(ViewerApp& app) { (void)take_first<UnsavedQuestion>(app.questions); }

// [SECTION] Dropped files

bool is_record_file_name(const std::filesystem::path& path) {
  const std::optional<FileKind> kind = kind_named_by(path);
  return kind && file_kind(*kind).read;
}

namespace {

bool is_dropped_games(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return true;
  const std::optional<FileKind> kind = games_kind_named_by(path);
  return kind && !file_kind(*kind).common_extension;
}

}  // namespace

DropOutcome open_dropped_files(ViewerApp& app, std::span<const std::filesystem::path> paths) {
  const auto record_file = std::find_if(paths.begin(), paths.end(), is_record_file_name);
  if (record_file == paths.end()) {
    std::vector<std::filesystem::path> games;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(games), is_dropped_games);
    if (!games.empty()) {
      add_games(app, std::move(games));
      return DropOutcome::AddingGames;
    }
    if (!paths.empty()) {
      const std::string refused = fill_text(text(Text::DropRefused, app.settings.ui_language), "extensions",
                                            listed_extensions(record_extensions()));
      report(app, refused + display_name_of(paths.front()), true);
    }
    return DropOutcome::Refused;
  }
  switch (request_open(app, *record_file)) {
    case OpenOutcome::Opened: return DropOutcome::Opened;
    case OpenOutcome::Failed: return DropOutcome::Failed;
    case OpenOutcome::Asking: break;
  }
  return DropOutcome::Asking;
}

// [SECTION] Recent files

std::vector<RecentFile> recent_files(const Options& options) {
  std::vector<RecentFile> files;
  files.reserve(options.recent_files.size());
  for (const std::string& path : options.recent_files) {
    RecentFile entry{path, path_from_utf8(path), false};
    std::error_code error;
    entry.available = std::filesystem::is_regular_file(entry.file, error);
    files.push_back(std::move(entry));
  }
  return files;
}

// [SECTION] Add library

namespace {

Result<MergeCounts> merge_file(ViewerApp& app, const std::filesystem::path& path,
                               std::optional<TextEncoding> read_as) {
  // As with opening: whatever the file does to the reader, the open record survives it.
  try {
    Result<LoadedRecord> loaded = load_record_file(path, app.settings.max_nodes, app.settings.text_encoding);
    if (!loaded) return loaded.error();
    RecordTree other = std::move(loaded).value().tree;
    // Its texts are read as that file would be read when opened.
    const TextEncoding theirs = file_texts_encoding(app, path, declared_encoding(other), read_as).encoding;
    Result<LibraryMerge> merge =
        plan_library_merge(app.document.tree, document_encoding(app), std::move(other), theirs);
    if (!merge) return merge.error();
    const MergeCounts counts = merge.value().counts;
    // The change holds all it needs: the other tree went before our arena grows.
    if (counts.nodes_added > 0 || counts.texts_added > 0) change_tree(app, std::move(merge.value().change));
    // New nodes and texts: an earlier search result list is incomplete.
    search_again(app.search);
    return counts;
  } catch (const std::exception&) {
    return IoError{ErrorKind::Io, "READ_FAILED"};
  }
}

}  // namespace

Result<MergeCounts> merge_record_file(ViewerApp& app, const std::filesystem::path& path,
                                      std::optional<TextEncoding> read_as) {
  Result<MergeCounts> merged = merge_file(app, path, read_as);
  if (merged) {
    report(app, merge_report(merged.value(), app.settings.ui_language), false);
  } else {
    report_failure(app, Text::OutcomeMergeFailed, display_name_of(path), merged.error());
  }
  return merged;
}

std::string merge_report(const MergeCounts& counts, UiLanguage language) {
  const std::string nodes = fill_number(text(Text::MergeReport, language), "nodes", counts.nodes_added);
  return fill_number(nodes.c_str(), "texts", counts.texts_added);
}

}  // namespace morvane

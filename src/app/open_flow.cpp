// [SECTION] Opening and closing, asking first
// [SECTION] Dropped files
// [SECTION] Recent files
// [SECTION] Add library

#include "app/open_flow.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <iterator>
#include <string_view>
#include <utility>

#include "app/file_work.h"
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
  CommandEnding<bool> opened;
  if (!open_record_file(app, path, [opened](ViewerApp&, const Status& status) { opened(status.ok()); })) {
    return OpenOutcome::Failed;
  }
  const std::optional<bool> ended = opened.ended();
  if (!ended) return OpenOutcome::Working;
  return *ended ? OpenOutcome::Opened : OpenOutcome::Failed;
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
  if (refused_for_file_work(app)) return OpenOutcome::Failed;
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
  finish_file_work(app, true);
  OpenFlow& flow = app.open_flow;
  if (app.document.unsaved && !flow.close_confirmed) {
    ask_instead(app.questions, UnsavedQuestion{});
    return false;
  }
  flow.close_confirmed = true;
  return true;
}

namespace {

// A save that was written, or tried, went on with the question itself once it ended
// (continue_after_save), as does one that asks first after its answer; only a tree without
// a file has a name asked for at once. (A file that is there but can't be written, read-only,
// keeps the question, saying why, and it offers Save As.)
SaveAnswer go_on_after(ViewerApp& app, RequestOutcome outcome) {
  if (outcome == RequestOutcome::NeedsSaveAs && !app.document.path) return SaveAnswer::NeedsSaveAs;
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
    case OpenOutcome::Working: return DropOutcome::Working;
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

// What the work of a merge hands to its end.
struct PlannedMerge {
  Result<LibraryMerge> merge = IoError::stopped();
  std::optional<MergeDoubt> doubt;
};

// A merge of the file's tree into `tree`, worked out off the frame.
void plan_merge(PlannedMerge& planned, const RecordTree& tree, TextEncoding ours, const std::filesystem::path& path,
                std::uint64_t max_nodes, TextEncoding setting, std::optional<TextEncoding> read_as, bool check_texts,
                const WorkProgress& progress) {
  // As with opening: whatever the file does to the reader, the open record survives it.
  try {
    Result<LoadedRecord> loaded = load_record_file(path, max_nodes, setting, progress.stage(0.0, 0.7));
    if (!loaded) {
      planned.merge = loaded.error();
      return;
    }
    RecordTree other = std::move(loaded).value().tree;
    // Its texts are read as that file would be read when opened.
    const TextsEncoding theirs = texts_encoding(declared_encoding(other), read_as, setting);
    // A declared or chosen encoding counts as given.
    if (check_texts && !theirs.given && theirs.encoding != ours) {
      if (const std::optional<RecodingDoubt> doubt = recoding_doubt(other.text_pool(), theirs.encoding)) {
        planned.doubt = MergeDoubt{theirs.encoding, *doubt};
        return;
      }
    }
    if (progress.stop_asked()) return;
    progress.report(0.7);
    planned.merge = plan_library_merge(tree, ours, std::move(other), theirs.encoding);
  } catch (const std::exception&) {
    planned.merge = IoError{ErrorKind::Io, "READ_FAILED"};
  }
}

Result<MergeCounts> apply_merge(ViewerApp& app, PlannedMerge& planned) {
  if (!planned.merge) return planned.merge.error();
  const MergeCounts counts = planned.merge.value().counts;
  try {
    // The change holds all it needs: the other tree went before our arena grows.
    if (counts.nodes_added > 0 || counts.texts_added > 0) change_tree(app, std::move(planned.merge.value().change));
  } catch (const std::exception&) {
    return IoError{ErrorKind::Io, "READ_FAILED"};
  }
  // New nodes and texts: an earlier search result list is incomplete.
  search_again(app.search);
  return counts;
}

// What the report adds when merged texts hold characters this library's encoding can't hold.
std::string unencodable_merged_text(const UnencodableTexts& texts, TextEncoding encoding, UiLanguage language) {
  std::string said = fill_number(text(Text::MergeUnencodable, language), "count", texts.texts);
  said = fill_text(said.c_str(), "encoding", text(encoding_short_text(encoding), language));
  return fill_text(said.c_str(), "characters", texts.characters);
}

}  // namespace

Result<MergeCounts> merge_record_file(ViewerApp& app, const std::filesystem::path& path,
                                      std::optional<TextEncoding> read_as, MergeEnd then, bool check_texts) {
  auto planned = std::make_shared<PlannedMerge>();
  const RecordTree& tree = app.document.tree;
  const TextEncoding ours = document_encoding(app);
  const std::uint64_t max_nodes = app.settings.max_nodes;
  const TextEncoding setting = app.settings.text_encoding;
  if (!read_as) read_as = remembered_file_encoding(app.options, path);
  CommandEnding<Result<MergeCounts>> ending;
  FileJob job{FileWorkKind::Merge, display_name_of(path),
              [=, &tree](const WorkProgress& progress) {
                plan_merge(*planned, tree, ours, path, max_nodes, setting, read_as, check_texts, progress);
              },
              [planned, path, then, ending](ViewerApp& app, bool cancelled) {
                const std::string file = display_name_of(path);
                const bool stopped = cancelled || (!planned->doubt && !planned->merge &&
                                                   planned->merge.error().kind == ErrorKind::Stopped);
                Result<MergeCounts> merged = MergeCounts{};
                if (stopped) {
                  merged = IoError::stopped();
                  report_done(app, Text::OutcomeMergeCancelled, file);
                } else if (!planned->doubt) {
                  const auto texts_before = static_cast<TextId>(app.document.tree.text_pool().size());
                  merged = apply_merge(app, *planned);
                  if (merged) {
                    std::string said = merge_report(merged.value(), app.settings.ui_language);
                    // Added texts that this library's encoding can't hold wait, as typed ones
                    // do, for the user to choose when a library is written (document.h).
                    if (const std::optional<TextEncoding> encoding = library_texts_encoding(app)) {
                      const UnencodableTexts unheld = unencodable_texts(app.document.tree, *encoding, texts_before);
                      if (unheld.texts > 0) said += unencodable_merged_text(unheld, *encoding, app.settings.ui_language);
                    }
                    report(app, said, false);
                  } else {
                    report_failure(app, Text::OutcomeMergeFailed, file, merged.error());
                  }
                }
                ending(merged);
                if (then) then(app, merged, stopped ? std::nullopt : planned->doubt);
              }};
  if (!start_file_work(app, std::move(job))) return IoError{ErrorKind::Other, "BUSY"};
  return ending.ended().value_or(MergeCounts{});
}

std::string merge_report(const MergeCounts& counts, UiLanguage language) {
  const std::string nodes = fill_number(text(Text::MergeReport, language), "nodes", counts.nodes_added);
  return fill_number(nodes.c_str(), "texts", counts.texts_added);
}

}  // namespace morvane

// [SECTION] Opening and closing, asking first
// [SECTION] Dropped files
// [SECTION] Recent files
// [SECTION] Add library

#include "app/open_flow.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string_view>
#include <utility>

#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "platform/utf8_path.h"

namespace morvane {

// [SECTION] Opening and closing, asking first

namespace {

OpenOutcome open_now(ViewerApp& app, const std::filesystem::path& path) {
  return open_record_file(app, path) ? OpenOutcome::Opened : OpenOutcome::Failed;
}

// The question is answered: what waited for it happens.
void go_on(ViewerApp& app) {
  std::optional<UnsavedQuestion> question = std::move(app.open_flow.question);
  app.open_flow.question.reset();
  if (!question) return;
  if (question->then_open) {
    (void)open_now(app, *question->then_open);
  } else {
    app.open_flow.close_confirmed = true;
  }
}

// A save failed: the question stays, and says why.
void keep_asking(ViewerApp& app) {
  if (app.status.message) app.open_flow.question->save_failed = app.status.message->text;
}

}  // namespace

OpenOutcome request_open(ViewerApp& app, const std::filesystem::path& path) {
  if (!app.document.unsaved) return open_now(app, path);
  app.open_flow.question = UnsavedQuestion{path, std::nullopt};
  return OpenOutcome::Asking;
}

bool request_close(ViewerApp& app) {
  OpenFlow& flow = app.open_flow;
  if (app.document.unsaved && !flow.close_confirmed) {
    flow.question = UnsavedQuestion{};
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
    case RequestOutcome::NeedsSaveAs: return SaveAnswer::NeedsSaveAs;
    case RequestOutcome::Asking: break;  // the save's own question, then continue_after_save
  }
  return SaveAnswer::Done;
}

}  // namespace

SaveAnswer answer_save(ViewerApp& app) {
  if (!app.open_flow.question) return SaveAnswer::Done;
  return go_on_after(app, request_save(app));
}

void answer_save_as(ViewerApp& app, const std::optional<std::filesystem::path>& path, DatabaseForm form) {
  if (!app.open_flow.question) return;
  if (!path) {
    app.open_flow.question.reset();
  } else {
    (void)go_on_after(app, request_save_as(app, *path, form));
  }
}

void continue_after_save(ViewerApp& app, bool saved) {
  if (!app.open_flow.question) return;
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

void answer_cancel(ViewerApp& app) { app.open_flow.question.reset(); }

// [SECTION] Dropped files

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool is_record_file_name(const std::filesystem::path& path) {
  if (kind_of_path(path) == RecordFileKind::Database) return true;
  const std::string extension = utf8_from_path(path.extension());
  return equal_ignoring_case(extension, ".lib");
}

DropOutcome open_dropped_files(ViewerApp& app, std::span<const std::filesystem::path> paths) {
  const auto record_file = std::find_if(paths.begin(), paths.end(), is_record_file_name);
  if (record_file == paths.end()) {
    if (!paths.empty()) {
      report(app, text(Text::DropRefused, app.settings.ui_language) + display_name_of(paths.front()), true);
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
    MergeCounts counts;
    std::optional<MergeChange> merge;
    {
      RecordTree other = without_position_index(std::move(loaded).value().tree);
      // Its texts join ours in our encoding, read as that file would be read when opened.
      const std::optional<TextEncoding> remembered =
          declared_encoding(other) ? std::nullopt : remembered_file_encoding(app.options, path);
      const TextEncoding read_in =
          texts_encoding(other, read_as.value_or(remembered.value_or(app.settings.text_encoding)));
      other = recode_texts(std::move(other), read_in, document_encoding(app));
      merge = merge_change(app.document.tree, other, counts);
    }  // The change holds all it needs: the other tree goes before our arena grows.
    if (!merge) return IoError{ErrorKind::NodeLimit, "NODE_LIMIT_REACHED"};
    if (counts.nodes_added > 0 || counts.texts_added > 0) change_tree(app, std::move(*merge));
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

// The dialog side of opening and saving. A modal dialog can't run inside a frame, so each
// command queues its dialog to run between frames; the load or write itself belongs to
// the app layer (document.h, open_flow.h). A cancelled dialog does nothing.

#include <array>
#include <string_view>
#include <vector>

#include "app/add_games.h"
#include "app/document.h"
#include "app/explorer.h"
#include "app/open_flow.h"
#include "app/save_check.h"
#include "app/texts.h"
#include "formats/file_kinds.h"
#include "platform/utf8_path.h"
#include "ui/windows.h"

namespace morvane {

namespace {

// One filter for every kind that opens.
std::array<FileFilter, 1> open_filters(const ViewerApp& app) {
  const std::vector<std::string_view> extensions = record_extensions();
  return {FileFilter{text(Text::DialogRenjuFiles, app.settings.ui_language), {extensions.begin(), extensions.end()}}};
}

// One filter for every kind of game file.
std::array<FileFilter, 1> game_filters(const ViewerApp& app) {
  const std::vector<std::string_view> extensions = game_extensions();
  return {FileFilter{text(Text::DialogGameFiles, app.settings.ui_language), {extensions.begin(), extensions.end()}}};
}

// One filter per type, in the order given.
std::vector<FileFilter> save_filters(const ViewerApp& app, std::span<const FileType> types) {
  std::vector<FileFilter> filters;
  for (const FileType type : types) {
    const std::span<const std::string_view> extensions = file_kind(type.kind).extensions;
    filters.push_back(FileFilter{text(file_type_text(type), app.settings.ui_language),
                                 {extensions.begin(), extensions.end()}});
  }
  return filters;
}

// Dialogs start in the folder of the open file, if there is one.
std::filesystem::path document_folder(const ViewerApp& app) {
  return app.document.path ? app.document.path->parent_path() : std::filesystem::path();
}

// Save As offers the open file itself: its folder and its name.
std::string document_file_name(const ViewerApp& app) {
  return app.document.path ? utf8_from_path(app.document.path->filename()) : std::string();
}

// The save dialog, offering the document's own type first (see save_target). None when
// it was cancelled.
std::optional<SaveTarget> choose_save_target(const ViewerApp& app, UiContext& ui, std::string name,
                                             std::filesystem::path folder,
                                             std::optional<FileType> offered_first = std::nullopt) {
  FileType offered = offered_first.value_or(document_file_type(app.document));
  for (;;) {
    const std::vector<FileType> types = types_offering(offered);
    const std::optional<SaveChoice> chosen = ui.desktop.choose_file_to_save(save_filters(app, types), name, folder);
    if (!chosen) return std::nullopt;
    const FileType selected = chosen->filter < types.size() ? types[chosen->filter] : offered;
    SaveTarget target = save_target(chosen->path, offered, selected);
    std::error_code error;
    if (target.path == chosen->path || !std::filesystem::exists(target.path, error)) return target;
    // The dialog asked before writing over the name it gave, not over the one its type
    // renamed it to: it comes back with that name and type, so that the system asks.
    name = utf8_from_path(target.path.filename());
    folder = target.path.parent_path();
    offered = selected;
  }
}

void save_as_through_dialog(ViewerApp& app, UiContext& ui) {
  if (auto target = choose_save_target(app, ui, document_file_name(app), document_folder(app))) {
    (void)request_save_as(app, target->path, target->form);
  }
}

}  // namespace

void open_file_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    const auto filters = open_filters(app);
    ui.desktop.choose_file_to_open_then(filters, document_folder(app),
                                        [&app](const std::filesystem::path& path) { (void)request_open(app, path); });
  });
}

void open_recent_file(ViewerApp& app, UiContext& ui, const std::filesystem::path& file) {
  ui.between_frames.push_back([&app, file] { (void)request_open(app, file); });
}

void add_library_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    const auto filters = open_filters(app);
    ui.desktop.choose_file_to_open_then(filters, document_folder(app),
                                        [&app](const std::filesystem::path& path) { (void)request_merge(app, path); });
  });
}

void add_game_files_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    std::vector<std::filesystem::path> files = ui.desktop.choose_files_to_open(game_filters(app), document_folder(app));
    if (!files.empty()) add_games(app, std::move(files));
  });
}

void add_game_folder_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (auto folder = ui.desktop.choose_folder(document_folder(app))) add_games(app, {*folder});
  });
}

void add_base_files_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    const std::vector<std::filesystem::path> files = ui.desktop.choose_files_to_open(game_filters(app), {});
    if (!files.empty()) add_to_game_base(app, files);
  });
}

void add_base_folder_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (auto folder = ui.desktop.choose_folder({})) add_to_game_base(app, {*folder});
  });
}

void save_as_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] { save_as_through_dialog(app, ui); });
}

void save_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (request_save(app) == RequestOutcome::NeedsSaveAs) save_as_through_dialog(app, ui);
  });
}

void save_elsewhere_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (auto target = choose_save_target(app, ui, document_file_name(app), document_folder(app))) {
      (void)answer_save_elsewhere(app, target->path, target->form);
    } else {
      (void)answer_save_elsewhere(app, std::nullopt);
    }
  });
}

namespace {

// The unsaved-changes question's Save As: the dialog, then the answer.
void answer_save_as_through_dialog(ViewerApp& app, UiContext& ui) {
  if (auto target = choose_save_target(app, ui, document_file_name(app), document_folder(app))) {
    answer_save_as(app, target->path, target->form);
  } else {
    answer_save_as(app, std::nullopt);
  }
}

constexpr FileType kDatabase{FileKind::Database, DatabaseForm::Plain};

// The document's name as a database's: "定石.lib" is offered as "定石.db".
std::string database_file_name(const ViewerApp& app) {
  if (!app.document.path) return {};
  return utf8_from_path(path_named_as(app.document.path->filename(), FileKind::Database));
}

}  // namespace

void save_as_database_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (auto target = choose_save_target(app, ui, database_file_name(app), document_folder(app), kDatabase)) {
      (void)request_save_as(app, target->path, target->form);
    }
  });
}

void save_database_elsewhere_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (auto target = choose_save_target(app, ui, database_file_name(app), document_folder(app), kDatabase)) {
      (void)answer_save_elsewhere(app, target->path, target->form);
    } else {
      (void)answer_save_elsewhere(app, std::nullopt);
    }
  });
}

void answer_save_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (answer_save(app) == SaveAnswer::NeedsSaveAs) answer_save_as_through_dialog(app, ui);
  });
}

void answer_save_as_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] { answer_save_as_through_dialog(app, ui); });
}

void save_branch_with_dialog(ViewerApp& app, UiContext& ui) {
  if (!can_save_branch(app)) return;
  // The branch is the one shown when the user asked, wherever the board goes after.
  ui.between_frames.push_back([&app, &ui, branch = *shown_node(app)] {
    if (auto target = choose_save_target(app, ui, "", document_folder(app))) {
      (void)request_save_branch(app, branch, target->path, target->form);
    }
  });
}

}  // namespace morvane

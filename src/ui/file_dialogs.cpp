// The dialog side of opening and saving. A modal dialog can't run inside a frame, so each
// command queues its dialog to run between frames; the load or write itself belongs to
// the app layer (record_commands.h). A cancelled dialog does nothing.

#include <array>

#include "app/merge_command.h"
#include "app/record_commands.h"
#include "app/ui_text.h"
#include "ui/windows.h"

namespace morvane {

namespace {

std::array<FileFilter, 1> open_filters() { return {FileFilter{kRenjuFilesFilter, {"lib", "db"}}}; }

std::array<FileFilter, 2> save_filters() {
  return {FileFilter{kRenLibFilesFilter, {"lib"}}, FileFilter{kYixinDatabaseFilter, {"db"}}};
}

}  // namespace

void open_file_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    const auto filters = open_filters();
    if (auto path = ui.desktop.choose_file_to_open(filters)) (void)open_record_file(app, *path);
  });
}

void add_library_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    const auto filters = open_filters();
    if (auto path = ui.desktop.choose_file_to_open(filters)) (void)merge_record_file(app, *path);
  });
}

void save_as_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    const auto filters = save_filters();
    if (auto path = ui.desktop.choose_file_to_save(filters, "")) (void)save_as(app, *path);
  });
}

void save_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (save(app) == SaveOutcome::NeedsSaveAs) {
      const auto filters = save_filters();
      if (auto path = ui.desktop.choose_file_to_save(filters, "")) (void)save_as(app, *path);
    }
  });
}

void save_branch_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (!can_save_branch(app)) return;
    const auto filters = save_filters();
    if (auto path = ui.desktop.choose_file_to_save(filters, "")) (void)save_branch(app, *path);
  });
}

}  // namespace morvane

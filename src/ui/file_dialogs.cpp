// The dialog side of opening and saving. A modal dialog can't run inside a frame, so each
// command queues its dialog to run between frames; the load or write itself belongs to
// the app layer (document.h, open_flow.h). A cancelled dialog does nothing.

#include <array>

#include "app/document.h"
#include "app/open_flow.h"
#include "app/save_check.h"
#include "app/texts.h"
#include "platform/utf8_path.h"
#include "ui/windows.h"

namespace morvane {

namespace {

std::array<FileFilter, 1> open_filters(const ViewerApp& app) {
  return {FileFilter{text(Text::DialogRenjuFiles, app.settings.ui_language), {"lib", "db"}}};
}

// In this order: the form of a chosen database follows the filter's place in the list.
std::array<FileFilter, 3> save_filters(const ViewerApp& app) {
  const Texts text{app.settings.ui_language};
  return {FileFilter{text(Text::DialogRenLibFiles), {"lib"}}, FileFilter{text(Text::DialogYixinDatabase), {"db"}},
          FileFilter{text(Text::DialogCompressedDatabase), {"db"}}};
}

DatabaseForm form_of_filter(std::size_t filter) { return filter == 2 ? DatabaseForm::Lz4 : DatabaseForm::Plain; }

// Dialogs start in the folder of the open file, if there is one.
std::filesystem::path document_folder(const ViewerApp& app) {
  return app.document.path ? app.document.path->parent_path() : std::filesystem::path();
}

// Save As offers the open file itself: its folder and its name.
void save_as_through_dialog(ViewerApp& app, UiContext& ui) {
  const auto filters = save_filters(app);
  const std::string name = app.document.path ? utf8_from_path(app.document.path->filename()) : std::string();
  if (auto chosen = ui.desktop.choose_file_to_save(filters, name, document_folder(app))) {
    (void)request_save_as(app, chosen->path, form_of_filter(chosen->filter));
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
    const auto filters = save_filters(app);
    const std::string name = app.document.path ? utf8_from_path(app.document.path->filename()) : std::string();
    if (auto chosen = ui.desktop.choose_file_to_save(filters, name, document_folder(app))) {
      (void)answer_save_elsewhere(app, chosen->path, form_of_filter(chosen->filter));
    } else {
      (void)answer_save_elsewhere(app, std::nullopt);
    }
  });
}

void answer_save_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (answer_save(app) != SaveAnswer::NeedsSaveAs) return;
    const auto filters = save_filters(app);
    if (auto chosen = ui.desktop.choose_file_to_save(filters, "", {})) {
      answer_save_as(app, chosen->path, form_of_filter(chosen->filter));
    } else {
      answer_save_as(app, std::nullopt);
    }
  });
}

void save_branch_with_dialog(ViewerApp& app, UiContext& ui) {
  ui.between_frames.push_back([&app, &ui] {
    if (!can_save_branch(app)) return;
    const auto filters = save_filters(app);
    if (auto chosen = ui.desktop.choose_file_to_save(filters, "", document_folder(app))) {
      (void)request_save_branch(app, chosen->path, form_of_filter(chosen->filter));
    }
  });
}

}  // namespace morvane

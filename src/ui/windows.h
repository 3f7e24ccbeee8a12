// One function per area or window of the interface. Each reads ViewerApp and calls its
// commands directly; none keeps a copy of the tree or the settings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/ui_text.h"
#include "app/viewer_app.h"
#include "ui/ui_context.h"

namespace morvane {

// The whole frame, in its fixed order (frame.cpp).
void draw_frame(ViewerApp& app, UiContext& ui);

void draw_toolbar(ViewerApp& app, const UiText& text, UiContext& ui);
void draw_confirm_window(ViewerApp& app, const UiText& text, UiContext& ui);
void draw_unsaved_question_window(ViewerApp& app, UiContext& ui);
void draw_text_edit_window(ViewerApp& app, UiContext& ui);
void draw_settings_window(ViewerApp& app, const UiText& text, UiContext& ui);
void draw_about_window(ViewerApp& app, UiContext& ui);
void draw_search_window(ViewerApp& app, UiContext& ui);

// The content of the settings window; true in the frame "💾 Save" was clicked.
bool draw_settings_content(SettingsData& settings, Options& options, const UiText& text, UiContext& ui);

// The dialog side of opening and saving: queued to run between frames.
void open_file_with_dialog(ViewerApp& app, UiContext& ui);
void open_recent_file(ViewerApp& app, UiContext& ui, const std::filesystem::path& file);
void save_with_dialog(ViewerApp& app, UiContext& ui);
void save_as_with_dialog(ViewerApp& app, UiContext& ui);
void save_branch_with_dialog(ViewerApp& app, UiContext& ui);
// "Save" in the unsaved-changes question: a tree without a file asks where first.
void answer_save_with_dialog(ViewerApp& app, UiContext& ui);

// "Add library": the open dialog, then the chosen file merged into the open tree.
void add_library_with_dialog(ViewerApp& app, UiContext& ui);

// [SECTION] Small helpers the windows share (widgets.cpp)

// A window centred on the main window that can't be moved, resized or collapsed and has
// no close button; used by the confirmation and board-text windows.
bool begin_dialog_window(const char* title);
// The hover text of the last item, in ordinary text size.
void hover_text(const char* text, UiContext& ui);
// Text in the heading size.
void heading(const char* text, UiContext& ui);
// A link that opens the address in the system's browser.
void hyperlink(const char* label, const std::string& url, UiContext& ui);
// Names the last item for tests (see UiContext::control_rects).
void name_control(std::string_view name, UiContext& ui);
// A key press of this frame: a raw event, or what ImGui saw itself.
bool key_pressed(int raw_presses, ImGuiKey key);

}  // namespace morvane

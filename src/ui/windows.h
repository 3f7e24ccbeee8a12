// One function per area or window of the interface. Each reads ViewerApp and calls its
// commands directly; none keeps a copy of the tree or the settings.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/texts.h"
#include "app/viewer_app.h"
#include "ui/ui_context.h"

namespace morvane {

// The whole frame, in its fixed order (frame.cpp).
void draw_frame(ViewerApp& app, UiContext& ui);

void draw_toolbar(ViewerApp& app, const Texts& text, UiContext& ui);
// The keys that walk the record and the commands' shortcuts (keyboard.cpp).
void handle_keyboard(ViewerApp& app, UiContext& ui);
// The question shown first, in its kind's window (questions_window.cpp). Each window
// draws the question it is given and answers through its room's commands.
void draw_question(ViewerApp& app, UiContext& ui);
void draw_delete_window(ViewerApp& app, const DeleteQuestion& question, UiContext& ui);
void draw_open_flow_window(ViewerApp& app, const UnsavedQuestion& question, UiContext& ui);
void draw_not_a_library_window(ViewerApp& app, const NotLibraryQuestion& question, UiContext& ui);
void draw_save_check_window(ViewerApp& app, const SaveQuestion& question, UiContext& ui);
void draw_journal_window(ViewerApp& app, const JournalOffer& offer, UiContext& ui);
void draw_text_edit_window(ViewerApp& app, UiContext& ui);
void draw_settings_window(ViewerApp& app, const Texts& text, UiContext& ui);
void draw_about_window(ViewerApp& app, UiContext& ui);
void draw_search_window(ViewerApp& app, UiContext& ui);

// The content of the settings window; true in the frame "💾 Save" was clicked. An encoding
// chosen in it is handed out in `chosen_encoding` for the caller to apply; with the open
// file's encoding given (a file that declares none), the file's own is chosen there too,
// out of every encoding, and handed out in `chosen_file_encoding`.
bool draw_settings_content(SettingsData& settings, Options& options, const Texts& text, UiContext& ui,
                           std::optional<TextEncoding>& chosen_encoding, std::optional<TextEncoding> file_encoding,
                           std::optional<TextEncoding>& chosen_file_encoding);

// The dialog side of opening and saving: queued to run between frames.
void open_file_with_dialog(ViewerApp& app, UiContext& ui);
void open_recent_file(ViewerApp& app, UiContext& ui, const std::filesystem::path& file);
void save_with_dialog(ViewerApp& app, UiContext& ui);
void save_as_with_dialog(ViewerApp& app, UiContext& ui);
void save_branch_with_dialog(ViewerApp& app, UiContext& ui);
// "Save" in the unsaved-changes question: a tree without a file asks where first.
void answer_save_with_dialog(ViewerApp& app, UiContext& ui);
// "Save As", which the question offers once Save failed.
void answer_save_as_with_dialog(ViewerApp& app, UiContext& ui);

// "Save As" for a file changed on disk: the save dialog, then the answer (save_check.h).
void save_elsewhere_with_dialog(ViewerApp& app, UiContext& ui);

// "Add library": the open dialog, then the chosen file merged into the open tree.
void add_library_with_dialog(ViewerApp& app, UiContext& ui);
// "Add games…": game files (any number) or a folder of them, merged into the open tree.
void add_game_files_with_dialog(ViewerApp& app, UiContext& ui);
void add_game_folder_with_dialog(ViewerApp& app, UiContext& ui);
// The explorer's game base grows by game files or a folder.
void add_base_files_with_dialog(ViewerApp& app, UiContext& ui);
void add_base_folder_with_dialog(ViewerApp& app, UiContext& ui);

// The progress of games being added, with Cancel (add_games_window.cpp).
void draw_add_games_window(ViewerApp& app, UiContext& ui);

// [SECTION] What the questions' windows share (questions_window.cpp)

enum class AnswerKey { None, Enter, Escape };

// One answer to a question: its button's words and name, the key that gives it too, and
// what giving it does (a room's answer command, or that command queued between frames).
struct Answer {
  std::string label;
  const char* name = "";
  AnswerKey key = AnswerKey::None;
  std::function<void()> give;
};

// A question's window: its title (the window known as `name`), what `words` draws, then
// the answers as a row of buttons. Enter and Escape give the answers that carry them,
// unless the board-text window, which owns those keys while it is open, is shown too.
// An answer given is given once the window is drawn, since it may take the question
// `words` read out of the line.
void question_window(const ViewerApp& app, const char* title, const char* name, const std::function<void()>& words,
                     std::span<const Answer> answers, UiContext& ui);
// A question's words, wrapped at a width a dialog keeps readable.
void wrapped_text(const std::string& words, UiContext& ui);

// [SECTION] Small helpers the windows share (widgets.cpp)

// A window centred on the main window that can't be moved, resized or collapsed and has
// no close button; used by the confirmation and board-text windows.
bool begin_dialog_window(const char* title);
// The hover text of the last item, in ordinary text size.
void hover_text(const char* text, UiContext& ui);
// The label ImGui gets for a control that shows `shown` and is known as `name`: the shown
// text as ImGui must receive it, then "###" and the name, from which alone ImGui makes the
// control's ID. A control so labelled stays the same control in every language.
const char* labelled(std::string_view shown, std::string_view name, UiContext& ui);
// Text in the heading size.
void heading(const char* text, UiContext& ui);
// A link that opens the address in the system's browser.
void hyperlink(const char* label, const std::string& url, UiContext& ui);
// Names the last item for tests (see UiContext::control_rects), with the words it shows.
void name_control(std::string_view name, UiContext& ui, std::string_view shown = {});
// A button that shows `label` and is known as `name`, named for tests; true when clicked.
bool named_button(const char* label, const char* name, UiContext& ui);
// A key press of this frame: a raw event, or what ImGui saw itself.
bool key_pressed(int raw_presses, ImGuiKey key);
// Either Enter key, or Escape, pressed in this frame.
bool enter_pressed(const UiContext& ui);
bool escape_pressed(const UiContext& ui);

}  // namespace morvane

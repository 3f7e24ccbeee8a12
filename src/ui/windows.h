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
// The bar of the file work under way, at the foot of the board's area, with Cancel.
void draw_file_work_window(ViewerApp& app, UiContext& ui, ImVec2 area_min, ImVec2 area_size);

// Whether some font of the stack draws every character the language's texts have beyond
// the English ones (symbols and icons are the same in every language).
bool fonts_draw_language(UiLanguage language, FontStack& fonts);
// At start: an interface language that no font draws gives way to English for this run
// (the settings file keeps it), and the status line says why, in English
// (settings_window.cpp).
void keep_interface_language_readable(ViewerApp& app, FontStack& fonts);

// What was chosen in the settings window in this frame, for the window to apply.
struct SettingsChoices {
  std::optional<TextEncoding> encoding;
  std::optional<UiLanguage> language;
  std::optional<std::string> font;  // its path
  // The open file's own encoding, out of every encoding, for a file that declares none:
  // shown (given by the window) and chosen.
  std::optional<TextEncoding> shown_file_encoding;
  std::optional<TextEncoding> file_encoding;
};
// The content of the settings window, above its row of Save.
void draw_settings_content(SettingsData& settings, Options& options, const Texts& text, UiContext& ui,
                           SettingsChoices& chosen);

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
// "Save as database" for texts a library can't hold: the save dialog offering a database
// under the document's name, then Save As, or the answer to the save's question.
void save_as_database_with_dialog(ViewerApp& app, UiContext& ui);
void save_database_elsewhere_with_dialog(ViewerApp& app, UiContext& ui);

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
// no close button; used by the confirmation and board-text windows. Like every secondary
// window it fits the main window (fit_next_window).
bool begin_dialog_window(const char* title, UiContext& ui);

// [SECTION] Secondary windows fit the main window
//
// A small screen, or a large content scale, leaves the main window little room: each
// secondary window is kept inside it, no larger than it less a margin, so that all of it,
// its buttons above all, can be reached; what does not fit scrolls.

// Before Begin: the window's size stays within `min_size` and the main window.
void fit_next_window(const UiContext& ui, ImVec2 min_size = ImVec2(0.0f, 0.0f));
// After Begin: a window that reaches past the main window's edges (placed or dragged
// there, or the main window made smaller) comes back inside them.
void keep_window_inside(const UiContext& ui);
// The largest size a secondary window may take.
ImVec2 largest_window_size(const UiContext& ui);
// A region as large as what it held in the last frame, but no larger than `room`: beyond
// it, its content scrolls. For a window sized to its content whose buttons come after it.
void begin_fitted_region(const char* id, ImVec2 room);
void end_fitted_region();
// Where a window of that size goes so that it covers as little of `avoid` (the board) as
// the main window allows: beside it, below or above it, inside the main window.
ImVec2 place_beside(const ImRect& avoid, ImVec2 size, const UiContext& ui);
// Escape closes the window being drawn when it, or a window inside it, has the keyboard
// focus; not while one of its fields or drop-downs takes the key, nor while a question
// waits for its answer.
bool escape_closes_window(const ViewerApp& app, const UiContext& ui);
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

// What the notice beside a text field says of characters the library's encoding can't
// hold (app/text_edit.h).
std::string unencodable_notice_words(const ViewerApp& app, const std::string& characters);
// The notice under the field: its words wrapped to `width` (0: the window's) in the colour
// of a warning, then its choices as buttons, on as few rows as fit. A choice is given once
// the notice is drawn.
void notice_beside_field(const std::string& words, std::span<const Answer> choices, UiContext& ui,
                         float width = 0.0f);

}  // namespace morvane

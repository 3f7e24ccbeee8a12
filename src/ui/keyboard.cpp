// The keyboard: walking the record, and the shortcuts of the toolbar's commands. They act
// only while no text field has the keyboard, whose keys are the user's typing, and not
// while a question waits for its answer. (Delete and Ctrl+F are the frame's own.)
//
// Keys are the window system's numbers, which are also ImGui's indices into io.KeysDown:
// the named keys through ImGui's key map, letters and F1 as GLFW numbers them.

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <optional>

#include "app/add_games.h"
#include "app/analysis.h"
#include "app/document.h"
#include "app/file_work.h"
#include "app/navigation.h"
#include "app/questions.h"
#include "app/search.h"
#include "ui/windows.h"

namespace morvane {

namespace {

struct Chord {
  int key;
  bool ctrl = false;
  std::optional<bool> shift = false;  // none: either
};

bool held_with(const KeyPress& press, const Chord& chord) {
  return press.key == chord.key && press.ctrl == chord.ctrl && (!chord.shift || press.shift == *chord.shift);
}

// How often the chord was pressed in this frame, repeats while held included. The window
// system's reports count when there are any, since a press and release between two frames
// never reaches ImGui's key state; without them (a test, or a platform that sends none)
// ImGui's own view of the key decides.
int presses(const UiContext& ui, const Chord& chord) {
  const auto& reported = ui.keys.presses;
  if (std::any_of(reported.begin(), reported.end(), [&](const KeyPress& p) { return p.key == chord.key; })) {
    return static_cast<int>(
        std::count_if(reported.begin(), reported.end(), [&](const KeyPress& p) { return held_with(p, chord); }));
  }
  const ImGuiIO& io = ImGui::GetIO();
  const bool modifiers = io.KeyCtrl == chord.ctrl && (!chord.shift || io.KeyShift == *chord.shift);
  return modifiers && ImGui::IsKeyPressed(chord.key, false) ? 1 : 0;
}

int named(ImGuiKey key) { return ImGui::GetKeyIndex(key); }

// The keys wait with a question, whichever it is, and leave the board-text window its own.
// Games being added hold the board too: their window has the keys (Escape cancels).
bool keys_wait(const ViewerApp& app) {
  return question_waiting(app.questions) || app.text_edit.open || adding_games(app);
}

void walk_with_keys(ViewerApp& app, const UiContext& ui) {
  const auto any_shift = [](int key) { return Chord{key, false, std::nullopt}; };
  const int back = presses(ui, any_shift(named(ImGuiKey_LeftArrow))) + presses(ui, any_shift(named(ImGuiKey_Backspace)));
  for (int i = 0; i < back; ++i) undo_one(app);
  for (int i = presses(ui, any_shift(named(ImGuiKey_RightArrow))); i > 0; --i) step_forward(app);
  for (int i = presses(ui, any_shift(named(ImGuiKey_UpArrow))); i > 0; --i) step_to_sibling(app, -1);
  for (int i = presses(ui, any_shift(named(ImGuiKey_DownArrow))); i > 0; --i) step_to_sibling(app, +1);
  for (int i = presses(ui, any_shift(named(ImGuiKey_PageUp))); i > 0; --i) step_back_by(app, 10);
  for (int i = presses(ui, any_shift(named(ImGuiKey_PageDown))); i > 0; --i) step_forward_by(app, 10);
  if (presses(ui, any_shift(named(ImGuiKey_Home))) > 0) undo_all(app);
  if (presses(ui, any_shift(named(ImGuiKey_End))) > 0) walk_to_end(app);
}

// A held chord repeats, but one dialog is enough. The file commands wait for file work
// under way, as their buttons do.
void run_shortcuts(ViewerApp& app, UiContext& ui) {
  if (!file_work_running(app)) {
    if (presses(ui, {GLFW_KEY_O, true}) > 0) open_file_with_dialog(app, ui);
    if (presses(ui, {GLFW_KEY_S, true, false}) > 0) save_with_dialog(app, ui);
    if (presses(ui, {GLFW_KEY_S, true, true}) > 0) save_as_with_dialog(app, ui);
  }
  if (presses(ui, {GLFW_KEY_F1, false, std::nullopt}) > 0) open_about_window(app.windows);
  if (presses(ui, {GLFW_KEY_A, false, false}) > 0) toggle_analysis(app);
  if (presses(ui, {GLFW_KEY_G, true, false}) > 0) ui.add_games_menu_asked = true;
}

// Each press takes back (or makes again) one step, repeats while held included.
void walk_edit_history(ViewerApp& app, const UiContext& ui) {
  for (int i = presses(ui, {GLFW_KEY_Z, true, false}); i > 0; --i) undo_edit(app);
  const int redo = presses(ui, {GLFW_KEY_Y, true, std::nullopt}) + presses(ui, {GLFW_KEY_Z, true, true});
  for (int i = redo; i > 0; --i) redo_edit(app);
}

}  // namespace

void handle_keyboard(ViewerApp& app, UiContext& ui) {
  // Ctrl+F as everywhere else, even from a text field; the window takes the keyboard when
  // it appears.
  if (presses(ui, {GLFW_KEY_F, true, std::nullopt}) > 0) open_search(app);
  if (ImGui::GetIO().WantTextInput || keys_wait(app)) return;
  walk_with_keys(app, ui);
  walk_edit_history(app, ui);
  run_shortcuts(app, ui);
}

}  // namespace morvane

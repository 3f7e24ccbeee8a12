// The web page around the program: what the page's JavaScript (page.js) hands in between
// frames, and what the program asks of the page. The web forms of the platform services
// and the page's entry point (src/main_web.cpp) use it; nothing else knows of a page.
//
// The page keeps a file system in memory whose folders the page mirrors into the browser:
//   /settings   renju_settings.json and morvane_options.json, kept in the browser's storage
//   /settings/morvane_journal   the journals of unsaved edits, kept in IndexedDB
//   /files      the record files opened or saved in this browser (the recent files)
//   /downloads  pictures and GIFs, handed to the browser as downloads once written
//   /fonts      the interface font, and the full CJK fonts once a text needs them
// A file written under /files is saved back where the user picked it, when the browser
// allows that, and is otherwise downloaded; every such file is kept for the next visit.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace morvane {

inline constexpr const char* kPageSettingsFolder = "/settings";
inline constexpr const char* kPageRecordFolder = "/files";
inline constexpr const char* kPageDownloadFolder = "/downloads";

// A file the page has put into /files: chosen in its file picker (`picked`), dropped on
// the page, or named by the address (?open=URL).
struct ArrivedFile {
  std::filesystem::path path;
  bool picked = false;
};
std::vector<ArrivedFile> take_arrived_files();

// Asks the page for a file: its picker, with the given file name extensions; the choice
// comes back through take_arrived_files. Only in answer to the user's own click or key.
void pick_file(const std::vector<std::string>& extensions);

// The canvas: its size in CSS pixels and the device's pixels per CSS pixel.
struct CanvasSize {
  int css_width = 0;
  int css_height = 0;
  double pixel_ratio = 1.0;
};
CanvasSize canvas_size();

// The page's language as the browser states it ("ja", "zh-TW", ...).
std::string page_language();
void set_page_title(const std::string& title);
// While set, the browser asks before the tab is closed or the page left.
void set_unsaved_edits(bool unsaved);
// Runs when the page is hidden or left, while it still can: the last chance to save.
void on_page_hidden(std::function<void()> handler);

// The files the page could not save back where the user picked them (downloaded instead),
// by name, since the last call.
std::vector<std::string> take_write_back_failures();

// [SECTION] Touch
// The page tells a tap, a long press and a swipe apart; positions are canvas pixels.
struct TouchGesture {
  enum class Kind { Tap, LongPress, Swipe, Scroll, MouseBack };
  Kind kind = Kind::Tap;
  float x = 0.0f;
  float y = 0.0f;
  float amount = 0.0f;  // Swipe: +1 back, -1 forward; Scroll: lines, positive up
};
std::vector<TouchGesture> take_touch_gestures();

// [SECTION] Text the page hands in
// Characters typed on a phone's keyboard, which reaches the page as text, not as keys.
std::string take_typed_text();
// Whether the program takes typing now: the page then shows the phone's keyboard.
void set_wants_typing(bool wants);

// [SECTION] Fonts
// Fetches the font (same origin, once; the browser's cache keeps it) into `path`.
void fetch_font(const std::string& url, const std::string& path);
// Whether a font fetched with fetch_font has arrived since the last call.
bool take_arrived_fonts();

// [SECTION] The clipboard
// What was last pasted into the page or copied from it: a page may not read the system's
// clipboard whenever it likes, only when the user pastes.
std::string page_clipboard();
void copy_to_clipboard(const std::string& text);

// [SECTION] Engines
// Whether the page was built with an engine, and the address of its script.
std::string bundled_engine();

}  // namespace morvane

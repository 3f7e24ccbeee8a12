// [SECTION] What the program asks of the page (page.js's MorvanePage)
// [SECTION] What the page hands in, kept until the next frame takes it
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace morvane {

namespace {

// [SECTION] What the program asks of the page

EM_JS(void, page_pick_file, (const char* extensions), { MorvanePage.pickFile(UTF8ToString(extensions)); });
EM_JS(int, page_css_width, (), { return MorvanePage.canvasCssWidth(); });
EM_JS(int, page_css_height, (), { return MorvanePage.canvasCssHeight(); });
EM_JS(double, page_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(char*, page_language_text, (), { return MorvanePage.textForProgram(navigator.language || ""); });
EM_JS(void, page_set_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, page_set_unsaved, (int unsaved), { MorvanePage.unsavedEdits = unsaved != 0; });
EM_JS(void, page_wants_typing, (int wants), { MorvanePage.wantsTyping(wants != 0); });
EM_JS(void, page_fetch_font, (const char* url, const char* path),
      { MorvanePage.fetchFont(UTF8ToString(url), UTF8ToString(path)); });
EM_JS(void, page_copy, (const char* text), { MorvanePage.copyText(UTF8ToString(text)); });
EM_JS(char*, page_engine_text, (), { return MorvanePage.textForProgram(MorvanePage.engineScript || ""); });

std::string taken_string(char* memory) {
  std::string text = memory != nullptr ? memory : "";
  std::free(memory);
  return text;
}

// [SECTION] What the page hands in, kept until the next frame takes it

struct Inbox {
  std::vector<ArrivedFile> files;
  std::vector<std::string> write_back_failures;
  std::vector<TouchGesture> gestures;
  std::string typed;
  std::string clipboard;
  bool fonts_arrived = false;
  std::function<void()> hidden;
  bool wants_typing = false;
};
Inbox inbox;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void morvane_file_arrived(const char* path, int picked) {
  inbox.files.push_back({std::filesystem::path(path), picked != 0});
}
EMSCRIPTEN_KEEPALIVE void morvane_write_back_failed(const char* name) { inbox.write_back_failures.push_back(name); }
EMSCRIPTEN_KEEPALIVE void morvane_touch(int kind, float x, float y, float amount) {
  inbox.gestures.push_back({static_cast<TouchGesture::Kind>(kind), x, y, amount});
}
EMSCRIPTEN_KEEPALIVE void morvane_typed(const char* text) { inbox.typed += text; }
EMSCRIPTEN_KEEPALIVE void morvane_pasted(const char* text) { inbox.clipboard = text; }
EMSCRIPTEN_KEEPALIVE void morvane_font_arrived() { inbox.fonts_arrived = true; }
EMSCRIPTEN_KEEPALIVE void morvane_page_hidden() {
  if (inbox.hidden) inbox.hidden();
}

}  // extern "C"

std::vector<ArrivedFile> take_arrived_files() { return std::exchange(inbox.files, {}); }

std::vector<std::string> take_write_back_failures() { return std::exchange(inbox.write_back_failures, {}); }

void pick_file(const std::vector<std::string>& extensions) {
  std::string accept;
  for (const std::string& extension : extensions) accept += (accept.empty() ? "." : ",.") + extension;
  page_pick_file(accept.c_str());
}

CanvasSize canvas_size() { return CanvasSize{page_css_width(), page_css_height(), page_pixel_ratio()}; }

std::string page_language() { return taken_string(page_language_text()); }

void set_page_title(const std::string& title) { page_set_title(title.c_str()); }

void set_unsaved_edits(bool unsaved) { page_set_unsaved(unsaved ? 1 : 0); }

void on_page_hidden(std::function<void()> handler) { inbox.hidden = std::move(handler); }

std::vector<TouchGesture> take_touch_gestures() { return std::exchange(inbox.gestures, {}); }

std::string take_typed_text() { return std::exchange(inbox.typed, {}); }

void set_wants_typing(bool wants) {
  if (wants == inbox.wants_typing) return;
  inbox.wants_typing = wants;
  page_wants_typing(wants ? 1 : 0);
}

void fetch_font(const std::string& url, const std::string& path) { page_fetch_font(url.c_str(), path.c_str()); }

bool take_arrived_fonts() { return std::exchange(inbox.fonts_arrived, false); }

std::string page_clipboard() { return inbox.clipboard; }

void copy_to_clipboard(const std::string& text) {
  inbox.clipboard = text;
  page_copy(text.c_str());
}

std::string bundled_engine() { return taken_string(page_engine_text()); }

}  // namespace morvane

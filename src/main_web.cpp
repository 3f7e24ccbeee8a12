// Morvane as a web page: the canvas and its loop.
//
// [SECTION] The canvas: its pixels and its pixel ratio
// [SECTION] Touch: gestures played as the pointer ImGui knows
// [SECTION] Fonts fetched when a text first needs them
// [SECTION] The page's words for assistive technology
// [SECTION] The page
// [SECTION] The loop
//
// The same program as the desktop's (src/main.cpp), over emscripten's GLFW and WebGL 2.
// The browser calls the loop once per display frame; while nothing happens it returns at
// once without drawing, so an idle page costs next to nothing. Work that runs on threads
// on the desktop runs here in slices between frames (platform/background_work.h), and the
// platform services have their web forms (platform/web/web_page.h says which).

#include <emscripten.h>

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <stb_truetype.h>

#include <cfloat>
#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/analysis.h"
#include "app/continuation_marks.h"
#include "app/export_gif.h"
#include "app/file_work.h"
#include "app/journal.h"
#include "app/options.h"
#include "app/questions.h"
#include "app/rules_on_board.h"
#include "app/settings.h"
#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "platform/background_work.h"
#include "platform/desktop/font_discovery.h"
#include "platform/desktop/web_desktop.h"
#include "platform/web/web_page.h"
#include "ui/export_screenshot.h"
#include "ui/font_stack.h"
#include "ui/ui_context.h"
#include "ui/window_frame.h"
#include "ui/windows.h"

namespace morvane::assets {
std::span<const unsigned char> icon_font_ttf();
}  // namespace morvane::assets

namespace morvane {

namespace {

// Slices of background work get this much of each display frame.
constexpr double kSliceSeconds = 0.008;

// [SECTION] The canvas: its pixels and its pixel ratio

// The canvas draws at the device's pixels (sharp on a phone or a 200 % screen); the
// interface follows the pixel ratio as the desktop's follows the monitor's scale.
float follow_canvas(GLFWwindow* window) {
  const CanvasSize size = canvas_size();
  const int width = std::max(1, static_cast<int>(std::lround(size.css_width * size.pixel_ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(size.css_height * size.pixel_ratio)));
  int current_width = 0;
  int current_height = 0;
  glfwGetWindowSize(window, &current_width, &current_height);
  if (width != current_width || height != current_height) {
    glfwSetWindowSize(window, width, height);
    keep_drawing();
  }
  return static_cast<float>(size.pixel_ratio);
}

// [SECTION] Touch: gestures played as the pointer ImGui knows

// Each gesture becomes a few frames of pointer state: a tap is the primary button going
// down and up where the finger was, a long press the secondary button (a step back), a
// swipe a notch of the wheel (which walks the line over the board), a drag the wheel's
// scrolling. Between gestures the pointer is nowhere, so no hover text stays up where the
// finger last was, until a mouse moves again.
class TouchPlayback {
 public:
  void add(const TouchGesture& gesture, float font_size) {
    using Kind = TouchGesture::Kind;
    const ImVec2 at(gesture.x, gesture.y);
    switch (gesture.kind) {
      case Kind::MouseBack: touch_ = false; return;
      case Kind::Tap: steps_.insert(steps_.end(), {{at, 0, 0.0f}, {at, 1, 0.0f}, {at, 0, 0.0f}}); break;
      case Kind::LongPress: steps_.insert(steps_.end(), {{at, 0, 0.0f}, {at, 2, 0.0f}, {at, 0, 0.0f}}); break;
      case Kind::Swipe: steps_.push_back({at, 0, gesture.amount}); break;
      case Kind::Scroll:
        // ImGui scrolls five lines per notch.
        steps_.push_back({at, 0, gesture.amount / std::max(5.0f * font_size, 1.0f)});
        break;
    }
    touch_ = true;
  }

  bool active() const { return !steps_.empty(); }

  // After the backend has read the mouse, before ImGui's frame begins.
  void apply(ImGuiIO& io) {
    if (steps_.empty()) {
      if (touch_) {
        for (bool& down : io.MouseDown) down = false;
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
      }
      return;
    }
    for (bool& down : io.MouseDown) down = false;
    const Step step = steps_.front();
    steps_.pop_front();
    io.MousePos = step.at;
    if (step.button > 0) io.MouseDown[step.button - 1] = true;
    io.MouseWheel += step.wheel;
  }

 private:
  struct Step {
    ImVec2 at;
    int button;  // 0 none, 1 primary, 2 secondary
    float wheel;
  };
  std::deque<Step> steps_;
  bool touch_ = false;
};

// [SECTION] Fonts fetched when a text first needs them

// The page ships a cut of the CJK font with the interface's characters; the full
// collection (tens of MB) is fetched once a shown text has a character the cut lacks.
class LazyFonts {
 public:
  explicit LazyFonts(const std::string& cut_font_path) {
    std::ifstream file(cut_font_path, std::ios::binary);
    cut_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (cut_.empty() || stbtt_InitFont(&info_, cut_.data(), stbtt_GetFontOffsetForIndex(cut_.data(), 0)) == 0) {
      cut_.clear();
    }
  }

  // After each frame: asks for the full fonts when the glyphs shown so far need them.
  void follow(FontStack& fonts) {
    if (arrived_ || cut_.empty()) return;
    if (take_arrived_fonts()) {
      arrived_ = true;
      fonts.fallbacks_changed();
      return;
    }
    if (requested_ || fonts.glyphs().size() == checked_size_) return;
    checked_size_ = fonts.glyphs().size();
    const std::vector<ImWchar> ranges = fonts.glyphs().ranges();
    for (std::size_t i = 0; i + 1 < ranges.size() && !requested_; i += 2) {
      for (unsigned c = std::max<unsigned>(ranges[i], 0x100); c <= ranges[i + 1]; ++c) {
        if (c >= 0xE000 && c <= 0xF8FF) continue;  // the icons' own font draws these
        if (stbtt_FindGlyphIndex(&info_, static_cast<int>(c)) == 0) {
          const std::vector<std::string> fallbacks = fallback_interface_font_paths();
          const std::string& full = fallbacks.back();
          fetch_font("fonts/" + std::filesystem::path(full).filename().string(), full);
          requested_ = true;
          break;
        }
      }
    }
  }

 private:
  std::vector<unsigned char> cut_;
  stbtt_fontinfo info_{};
  std::size_t checked_size_ = 0;
  bool requested_ = false;
  bool arrived_ = false;
};

// [SECTION] The page's words for assistive technology

// A canvas is one picture to a screen reader. What the board and the lines under it say
// is kept as text in the page too (page.js puts it in a live region): the status line, the
// line played, what the rules say, the continuations with their labels and counts, the
// question waiting for an answer, the file work under way and the engine's best moves.
std::string point_name(unsigned x, unsigned y) { return std::string(1, static_cast<char>('A' + x)) + std::to_string(15 - y); }

std::string eval_text(const EngineEval& eval) {
  switch (eval.kind) {
    case EngineEval::Kind::Win: return "+M" + std::to_string(eval.moves);
    case EngineEval::Kind::Loss: return "-M" + std::to_string(eval.moves);
    case EngineEval::Kind::Chance: break;
  }
  return std::to_string(eval.percent) + "%";
}

std::string page_words(ViewerApp& app) {
  nlohmann::json words;
  words["status"] = app.status.message ? app.status.message->text : std::string();
  words["failure"] = app.status.message && app.status.message->failure;
  words["line"] = app.line_fields.notation;
  words["rules"] = rules_on_board(app).status;
  nlohmann::json marks = nlohmann::json::array();
  const ContinuationMarks shown = compute_continuation_marks(app, app.nav.board.moves().size());
  for (const ContinuationMark& mark : shown.marks) {
    marks.push_back({{"point", point_name(mark.x, mark.y)}, {"label", mark.label.value_or("")}, {"count", mark.count}});
  }
  words["marks"] = std::move(marks);
  const std::optional<FileWorkShown> work = shown_file_work(app, ImGui::GetTime());
  words["work"] = work ? fill_text(text(file_work_text(work->kind), app.settings.ui_language), "file", work->file)
                       : std::string();
  const JournalOffer* offer = first_waiting<JournalOffer>(app.questions);
  words["question"] = offer == nullptr ? std::string() : journal_offer_text(*offer, app.settings.ui_language);
  nlohmann::json best = nlohmann::json::array();
  if (const EngineVerdict* verdict = verdict_on_board(app)) {
    for (const EngineLine& line : verdict->lines) {
      best.push_back({{"move", point_name(line.move.x(), line.move.y())}, {"eval", eval_text(line.eval)},
                      {"depth", line.depth}});
    }
  }
  words["analysis"] = std::move(best);
  words["language"] = language_name(app.settings.ui_language);
  // Texts are bytes as the library stored them; what cannot be read as UTF-8 is replaced.
  return words.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

EM_JS(void, page_describe, (const char* words), { MorvanePage.describe(UTF8ToString(words)); });

// [SECTION] The page

SettingsData load_page_settings(const std::filesystem::path& file) {
  // The page's language speaks at the first visit, as the system's does on the desktop.
  return load_settings(file, discover_installed_fonts(), default_settings(default_interface_font_path(), page_language()));
}

struct Page {
  explicit Page(GLFWwindow* canvas_window)
      : window(canvas_window),
        settings_file(settings_file_path()),
        options_file(options_file_path()),
        fonts(assets::icon_font_ttf(), fallback_interface_font_paths()),
        lazy_fonts(default_interface_font_path()),
        app(load_page_settings(settings_file)),
        desktop(make_web_desktop()),
        ui(*desktop, fonts, settings_file) {
    fonts.install(app.settings.font_path);
    keep_interface_language_readable(app, fonts);
    wake_analysis_with(app.analysis, [] { keep_drawing(); });
    wake_on_gif_writer_end([] { keep_drawing(); });
    // File work runs in one slice between frames (the readers and writers go through a
    // file in one call), so the page waits for it; its bar shows at once, before the wait.
    run_file_work_in_background(app.file_work, [] { keep_drawing(); }, 0.0);
    app.options = load_options(options_file);
    // The engine the page was built with, unless the user named another.
    if (app.options.engine.path.empty()) app.options.engine.path = bundled_engine();
    remembered_recent = app.options.recent_files;
    start_journal(app, journal_folder());
    ui.screenshots = &screenshots;
    ui.toolbar_button_size = app.settings.wasm_button_size;
  }

  void save_settings_and_options() {
    // Nobody is left to tell of a failure: the stored files stay as they were.
    (void)save_settings(settings_file, app.settings);
    (void)save_options(options_file, app.options);
    remembered_recent = app.options.recent_files;
  }

  GLFWwindow* window;
  std::filesystem::path settings_file;
  std::filesystem::path options_file;
  FontStack fonts;
  LazyFonts lazy_fonts;
  ViewerApp app;
  std::unique_ptr<WebDesktop> desktop;
  UiContext ui;
  ScreenshotGrabber screenshots;
  TouchPlayback touch;
  std::string shown_title;
  std::vector<std::string> remembered_recent;  // the recent files as last stored
  std::string clipboard;                       // what ImGui was last handed
  std::string described;                       // the page's words as last handed over
  bool was_slicing = false;                    // background work was left after the last frame
};

Page* page = nullptr;

// ImGui's text fields paste and copy through the page's clipboard.
const char* clipboard_for_imgui(void*) {
  page->clipboard = page->desktop->clipboard_text();
  return page->clipboard.c_str();
}
void clipboard_from_imgui(void*, const char* text) { page->desktop->set_clipboard_text(text); }

// [SECTION] The loop

// Files the page put into its file system: the picker's answer to a waiting dialog, or a
// drop (?open= opens as a drop does).
void take_files(Page& p) {
  for (ArrivedFile& file : take_arrived_files()) {
    keep_drawing();
    if (file.picked && p.desktop->deliver_picked(file.path)) continue;
    input_watch.dropped_files.push_back(std::move(file.path));
  }
}

// A save the browser would not let back into its file was downloaded: the status line says so.
void report_write_backs(Page& p) {
  for (const std::string& name : take_write_back_failures()) {
    report(p.app, fill_text(text(Text::OutcomeWriteBackFailed, p.app.settings.ui_language), "file", name), true);
    keep_drawing();
  }
}

void follow_page_state(Page& p) {
  std::string title = window_title(p.app.document, p.app.settings.ui_language);
  if (title != p.shown_title) {
    set_page_title(title);
    p.shown_title = std::move(title);
  }
  set_unsaved_edits(p.app.document.unsaved);
  set_wants_typing(ImGui::GetIO().WantTextInput);
  std::string words = page_words(p.app);
  if (words != p.described) {
    page_describe(words.c_str());
    p.described = std::move(words);
  }
  // The recent files are the browser's memory of what was opened: stored as they change.
  if (p.app.options.recent_files != p.remembered_recent) {
    (void)save_options(p.options_file, p.app.options);
    p.remembered_recent = p.app.options.recent_files;
  }
}

void loop() {
  Page& p = *page;
  take_files(p);
  report_write_backs(p);
  for (const TouchGesture& gesture : take_touch_gestures()) {
    p.touch.add(gesture, ImGui::GetFontSize());
    keep_drawing();
  }
  if (const std::string typed = take_typed_text(); !typed.empty()) {
    ImGui::GetIO().AddInputCharactersUTF8(typed.c_str());
    keep_drawing();
  }
  // A gesture's last step is input like a mouse's: a few frames follow it.
  if (p.touch.active()) keep_drawing();
  const float pixel_ratio = follow_canvas(p.window);
  const bool slices_left = run_background_slices(kSliceSeconds);
  // The frame after the last slice shows what the work ended with.
  const bool slicing = slices_left || p.was_slicing;
  p.was_slicing = slices_left;

  const std::optional<double> timed_wait = app_wake_in(p.app, ImGui::GetTime());
  const bool busy = input_watch.frames_to_draw > 0 || p.fonts.wants_frames() || p.screenshots.wants_frames() ||
                    app_wants_frames(p.app) || p.touch.active() || slicing ||
                    (timed_wait && *timed_wait <= 0.0);
  if (!busy) return;
  p.screenshots.repaint_started();
  if (input_watch.frames_to_draw > 0) --input_watch.frames_to_draw;
  open_dropped(p.app);
  run_frame(p.window, p.app, p.ui, pixel_ratio, [&p] { p.touch.apply(ImGui::GetIO()); });
  follow_page_state(p);
  p.lazy_fonts.follow(p.fonts);
}

}  // namespace

// The page runs frames at once, inside the handler of a click, a tap or a key, so that what
// the frame asks for in answer (a file picker) is asked while the browser still counts the
// user's own gesture: some browsers open a picker for nothing else.
extern "C" EMSCRIPTEN_KEEPALIVE void morvane_frames_now(int count) {
  if (page == nullptr) return;
  for (int i = 0; i < count; ++i) loop();
}

namespace {

int start() {
  if (!glfwInit()) return 1;
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  const CanvasSize size = canvas_size();
  GLFWwindow* window =
      glfwCreateWindow(std::max(1, static_cast<int>(size.css_width * size.pixel_ratio)),
                       std::max(1, static_cast<int>(size.css_height * size.pixel_ratio)), "Morvane", nullptr, nullptr);
  if (window == nullptr) return 1;
  glfwMakeContextCurrent(window);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.ConfigInputTextCursorBlink = false;
  install_input_watch(window);
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 300 es");

  page = new Page(window);  // lives as long as the page
  io.GetClipboardTextFn = clipboard_for_imgui;
  io.SetClipboardTextFn = clipboard_from_imgui;
  on_page_hidden([] { page->save_settings_and_options(); });
  emscripten_set_main_loop(loop, 0, false);
  return 0;
}

}  // namespace

}  // namespace morvane

int main() { return morvane::start(); }

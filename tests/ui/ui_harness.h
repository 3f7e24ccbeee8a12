// Runs the interface with Dear ImGui and no window: a context with a display size and a
// baked font atlas, input fed through ImGuiIO, frames built and rendered to draw lists
// only. The desktop is a fake whose dialogs answer what the test queued.
#pragma once

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "app/viewer_app.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/font_discovery.h"
#include "platform/utf8_path.h"
#include "ui/font_stack.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace morvane::assets {
std::span<const unsigned char> icon_font_ttf();
}  // namespace morvane::assets

namespace morvane::testing {

struct DialogRequest {
  std::vector<FileFilter> filters;
  std::string default_name;
  bool saving = false;
  std::filesystem::path folder;
  bool several = false;  // files to open, any number
  bool folder_wanted = false;
};

class FakeDesktop final : public Desktop {
 public:
  std::deque<std::optional<std::filesystem::path>> answers;  // next dialog's answer; cancel when empty
  // The next dialog for several files answers with the next of these, else with `answers`.
  std::deque<std::vector<std::filesystem::path>> several_answers;
  // The filter each save dialog in turn reports as selected; the first, as a dialog left
  // as it opened, once none is left.
  std::deque<std::size_t> save_filters;
  std::vector<DialogRequest> requests;
  std::string clipboard;
  std::vector<std::string> opened_urls;

  std::optional<std::filesystem::path> choose_file_to_open(std::span<const FileFilter> filters,
                                                          const std::filesystem::path& folder) override {
    return answer({{filters.begin(), filters.end()}, "", false, folder});
  }
  std::optional<SaveChoice> choose_file_to_save(std::span<const FileFilter> filters, std::string_view default_name,
                                                const std::filesystem::path& folder) override {
    auto path = answer({{filters.begin(), filters.end()}, std::string(default_name), true, folder});
    if (!path) return std::nullopt;
    std::size_t filter = 0;
    if (!save_filters.empty()) {
      filter = save_filters.front();
      save_filters.pop_front();
    }
    return SaveChoice{std::move(*path), filter};
  }
  std::vector<std::filesystem::path> choose_files_to_open(std::span<const FileFilter> filters,
                                                          const std::filesystem::path& folder) override {
    if (!several_answers.empty()) {
      requests.push_back({{filters.begin(), filters.end()}, "", false, folder, true, false});
      auto next = std::move(several_answers.front());
      several_answers.pop_front();
      return next;
    }
    auto path = answer({{filters.begin(), filters.end()}, "", false, folder, true, false});
    if (!path) return {};
    return {std::move(*path)};
  }
  std::optional<std::filesystem::path> choose_folder(const std::filesystem::path& folder) override {
    return answer({{}, "", false, folder, false, true});
  }
  std::string clipboard_text() override { return clipboard; }
  void set_clipboard_text(const std::string& text) override { clipboard = text; }
  void open_url(const std::string& url) override { opened_urls.push_back(url); }

 private:
  std::optional<std::filesystem::path> answer(DialogRequest request) {
    requests.push_back(std::move(request));
    if (answers.empty()) return std::nullopt;
    auto next = answers.front();
    answers.pop_front();
    return next;
  }
};

class UiHarness {
 public:
  // Fonts without a system fallback unless asked: most tests need only the layout.
  explicit UiHarness(ImVec2 display = ImVec2(1000.0f, 800.0f), std::vector<std::string> fallback_fonts = {})
      : fonts(assets::icon_font_ttf(), std::move(fallback_fonts)),
        settings_dir(std::filesystem::temp_directory_path() /
                     ("morvane_ui_test_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
        ui(desktop, fonts, settings_dir / "renju_settings.json") {
    std::filesystem::create_directories(settings_dir);
    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60.0f;
    for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = key;
    ui.control_rects = &controls;
    ui.control_texts = &control_texts;
    app.settings.ui_language = UiLanguage::English;
    frame();  // the first frame bakes the fonts and lays everything out
  }
  ~UiHarness() {
    ImGui::DestroyContext(context);
    std::error_code ignored;
    std::filesystem::remove_all(settings_dir, ignored);
  }
  UiHarness(const UiHarness&) = delete;
  UiHarness& operator=(const UiHarness&) = delete;

  void frame() {
    ImGuiIO& io = ImGui::GetIO();
    for (ImWchar typed : io.InputQueueCharacters) fonts.note(typed);
    if (fonts.needs_rebuild()) fonts.rebuild(*io.Fonts);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::NewFrame();
    fonts.begin_frame();
    ui.keys = keys;
    keys = {};
    draw_frame(app, ui);
    ImGui::Render();
    ui.run_between_frames();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  // Moves onto the named control (named the same in every language) and clicks it with
  // the primary button.
  void click(const std::string& control) {
    frame();  // a window shown for the first time places its controls in its second frame
    ASSERT_TRUE(controls.contains(control)) << "no control named " << control;
    click_at(controls.at(control).GetCenter());
  }

  // A click as a person makes it: the button stays down for several frames (a tenth of a
  // second and more), long enough for anything that takes the active item away meanwhile
  // to spoil it, as it would for the user.
  void click_at(ImVec2 at, int button = ImGuiMouseButton_Left) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame();
    io.MouseDown[button] = true;
    frames(kClickFrames);
    io.MouseDown[button] = false;
    frame();
  }
  static constexpr int kClickFrames = 6;

  // One press of the key, seen by ImGui in one frame and released in the next.
  void press(ImGuiKey key) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[key] = true;
    frame();
    io.KeysDown[key] = false;
    frame();
  }

  void type(const char* utf8) {
    ImGui::GetIO().AddInputCharactersUTF8(utf8);
    frame();
  }

  bool window_visible(const char* name) const {
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window != nullptr && window->Active;  // as of the last frame
  }

  FakeDesktop desktop;
  FontStack fonts;
  std::filesystem::path settings_dir;
  UiContext ui;
  ViewerApp app;
  FrameKeys keys;  // raw presses handed to the next frame
  std::map<std::string, ImRect, std::less<>> controls;  // by the names the drawing code gives them
  std::map<std::string, std::string, std::less<>> control_texts;  // what each last said
  ImGuiContext* context = nullptr;
};

// The system's default interface font when its file is really there (Wine, for one, has no
// MS Gothic); empty otherwise.
inline std::string installed_default_font() {
  const std::string font = default_interface_font_path();
  std::error_code error;
  if (font.empty() || !std::filesystem::exists(path_from_utf8(font), error)) return {};
  return font;
}

// The system's Japanese, Korean and Chinese fonts whose files are really there (a bare Wine
// prefix has none, though the list still names the usual one).
inline std::vector<std::string> installed_fallback_fonts() {
  std::vector<std::string> fallbacks;
  for (const std::string& path : fallback_interface_font_paths()) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path_from_utf8(path), error)) fallbacks.push_back(path);
  }
  return fallbacks;
}

// The points of a line of moves, and the same line played through the app.
inline std::vector<Point> line(std::initializer_list<std::pair<int, int>> moves) {
  std::vector<Point> points;
  for (auto [x, y] : moves) points.push_back(Point::at(x, y));
  return points;
}
inline void play_line(ViewerApp& app, std::initializer_list<std::pair<int, int>> moves) {
  for (auto [x, y] : moves) play_move(app, x, y);
}

}  // namespace morvane::testing

// What the frame benchmarks share: the interface with Dear ImGui and no window or GPU,
// the real frame function from NewFrame to Render, and a desktop that answers nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <imgui.h>

#include "app/viewer_app.h"
#include "platform/desktop/desktop.h"
#include "ui/font_stack.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace morvane::assets {
std::span<const unsigned char> icon_font_ttf();
}  // namespace morvane::assets

namespace morvane::bench {

class QuietDesktop final : public Desktop {
 public:
  std::optional<std::filesystem::path> choose_file_to_open(std::span<const FileFilter>,
                                                          const std::filesystem::path&) override {
    return {};
  }
  std::optional<SaveChoice> choose_file_to_save(std::span<const FileFilter>, std::string_view,
                                                const std::filesystem::path&) override {
    return {};
  }
  std::string clipboard_text() override { return clipboard_; }
  void set_clipboard_text(const std::string& text) override { clipboard_ = text; }
  void open_url(const std::string&) override {}

 private:
  std::string clipboard_;
};

// One context for the whole run, at a desktop's window size, with the CJK fonts a Debian
// desktop has.
class HeadlessWindow {
 public:
  explicit HeadlessWindow(const char* settings_name)
      : fonts_(assets::icon_font_ttf(), {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}),
        ui_(desktop_, fonts_, std::filesystem::temp_directory_path() / settings_name) {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 860.0f);
    io.DeltaTime = 1.0f / 60.0f;
  }
  ~HeadlessWindow() { ImGui::DestroyContext(context_); }
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  // Fonts are baked between frames, as the window's loop does; after the first frames
  // every size and character is in the atlas and no rebuild happens while timing.
  void frame(ViewerApp& app) {
    ImGuiIO& io = ImGui::GetIO();
    if (fonts_.needs_rebuild()) {
      fonts_.rebuild(*io.Fonts);
      unsigned char* pixels = nullptr;
      int width = 0;
      int height = 0;
      io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ImGui::NewFrame();
    fonts_.begin_frame();
    draw_frame(app, ui_);
    ImGui::Render();
    ui_.run_between_frames();
  }

 private:
  QuietDesktop desktop_;
  FontStack fonts_;
  UiContext ui_;
  ImGuiContext* context_ = nullptr;
};

}  // namespace morvane::bench

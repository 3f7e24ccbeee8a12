#include "ui/export_screenshot.h"

#include <GL/gl.h>
#include <imgui.h>

#include <cstring>
#include <memory>
#include <utility>

#include "app/viewer_app.h"
#include "platform/utf8_path.h"

namespace morvane {

namespace {

// OpenGL's rows start at the bottom; the captured image's at the top.
CapturedImage read_back_buffer(int width, int height) {
  CapturedImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  const std::size_t row_bytes = std::size_t{image.width} * 4;
  std::vector<std::uint8_t> bottom_up(row_bytes * image.height);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  image.rgba.resize(bottom_up.size());
  for (std::uint32_t y = 0; y < image.height; ++y) {
    std::memcpy(image.rgba.data() + y * row_bytes, bottom_up.data() + (image.height - 1 - y) * row_bytes, row_bytes);
  }
  // The window is opaque whatever the framebuffer's alpha says.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0xFF;
  return image;
}

}  // namespace

ScreenshotGrabber::ScreenshotGrabber() : read_pixels_(read_back_buffer) {}

void ScreenshotGrabber::after_render(int framebuffer_width, int framebuffer_height) {
  if (armed_) {
    image_ = read_pixels_(framebuffer_width, framebuffer_height);
    armed_ = false;
  }
  if (requested_) {
    armed_ = true;
    requested_ = false;
  }
}

std::optional<CapturedImage> ScreenshotGrabber::take_image() { return std::exchange(image_, std::nullopt); }

SaveDialog desktop_save_dialog(Desktop& desktop, Options& options, std::filesystem::path document_folder) {
  return [&desktop, &options, document_folder](const SaveDialogRequest& request) -> std::optional<std::filesystem::path> {
    const FileFilter filter{std::string(request.filter_name), {std::string(request.extension)}};
    std::filesystem::path folder = path_from_utf8(options.picture_folder);
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) folder = document_folder;
    std::optional<SaveChoice> chosen =
        desktop.choose_file_to_save(std::span<const FileFilter>(&filter, 1), request.default_name, folder);
    if (!chosen) return std::nullopt;
    options.picture_folder = utf8_from_path(chosen->path.parent_path());
    return std::move(chosen->path);
  };
}

void hand_off_screenshot(ViewerApp& app, UiContext& ui, ScreenshotGrabber& grabber) {
  std::optional<CapturedImage> image = grabber.take_image();
  if (!image) return;
  const float pixels_per_point = ImGui::GetIO().DisplayFramebufferScale.x;
  std::optional<SaveRequest> save = on_screenshot(app, *image, pixels_per_point, grabber);
  if (!save) return;
  // The dialog is modal: it runs once the frame is finished. std::function needs a
  // copyable callable, so the frames travel in a shared pointer.
  auto pending = std::make_shared<SaveRequest>(std::move(*save));
  Desktop& desktop = ui.desktop;
  ui.between_frames.push_back([pending, &app, &desktop] {
    const std::filesystem::path folder = app.document.path ? app.document.path->parent_path() : std::filesystem::path();
    complete_save(app, std::move(*pending), desktop_save_dialog(desktop, app.options, folder));
  });
}

}  // namespace morvane

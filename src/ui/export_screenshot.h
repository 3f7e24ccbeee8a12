// The window's side of a picture or GIF capture: screenshots read back from the rendered
// frame, and the hand-off of each one to the export at the start of the next frame.
//
// A screenshot asked for while frame N is built shows frame N + 1: frame N may still
// carry the red outline of the selection that just finished (or the board before a GIF
// capture switched it to its first frame). Frame N + 1 is read back after it has been
// rendered, and its image is handed over at the start of frame N + 2.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "app/export_flow.h"
#include "ui/ui_context.h"

namespace morvane {

class ScreenshotGrabber final : public CaptureHost {
 public:
  // Reads the rendered frame of that framebuffer size; tests without a window stand in.
  using PixelReader = std::function<CapturedImage(int width, int height)>;

  ScreenshotGrabber();
  explicit ScreenshotGrabber(PixelReader reader) : read_pixels_(std::move(reader)) {}

  void request_screenshot() override { requested_ = true; }
  void request_repaint() override { repaint_ = true; }

  // After the frame has been rendered into the back buffer, before the buffers swap.
  // Reads the pixels (physical pixels, rows top to bottom, RGBA) when due.
  void after_render(int framebuffer_width, int framebuffer_height);

  // The image read after the last frame, if any; taken once.
  std::optional<CapturedImage> take_image();

  // Whether the loop must run another frame without waiting for input.
  bool wants_frames() const { return repaint_ || requested_ || armed_ || image_.has_value(); }
  // Forgets the repaint request once the loop has honoured it.
  void repaint_started() { repaint_ = false; }

 private:
  PixelReader read_pixels_;
  bool requested_ = false;  // asked for during the frame being built
  bool armed_ = false;      // read back after the next frame is rendered
  bool repaint_ = false;
  std::optional<CapturedImage> image_;
};

// The frame's first step: hands a screenshot that came in to the export, and queues the
// save dialog (PNG or GIF) that a finished capture needs to run between frames.
void hand_off_screenshot(ViewerApp& app, UiContext& ui, ScreenshotGrabber& grabber);

// The save dialog of an export, through the desktop's native dialog. It starts in the
// folder the last picture went to, else in `document_folder` (the open file's), and
// remembers the folder chosen.
SaveDialog desktop_save_dialog(Desktop& desktop, Options& options, std::filesystem::path document_folder);

}  // namespace morvane

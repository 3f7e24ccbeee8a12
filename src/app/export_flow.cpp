// [SECTION] Entry points
// [SECTION] Region selection
// [SECTION] The capture step
// [SECTION] Screenshots and GIF frames
// [SECTION] Saving

#include "app/export_flow.h"

#include <algorithm>
#include <utility>

#include "app/export_crop.h"
#include "app/export_image.h"
#include "app/export_png.h"
#include "app/status_line.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "formats/record_file.h"

namespace morvane {

using namespace export_states;

namespace {

std::uint64_t moves_on_board(const ViewerApp& app) { return app.nav.board.moves().size(); }

// Step "start" of a GIF: the first frame shows min(first move, moves) stones.
void start_gif_capture(ViewerApp& app, const ScreenRect& rect, CaptureHost& host) {
  const std::uint64_t counter = std::min(app.exports.gif.gif_first_move, moves_on_board(app));
  app.exports.state = GifCapture{counter, rect};
  host.request_repaint();
}

}  // namespace

// [SECTION] Entry points

void start_board_image(ViewerApp& app) { app.exports.state = ImageWholeBoard{}; }

void start_region_image(ViewerApp& app) { app.exports.state = ImageSelecting{}; }

void start_board_gif(ViewerApp& app) {
  app.exports.state = GifWholeBoard{};
  app.exports.gif_frames.clear();
}

void start_region_gif(ViewerApp& app) {
  app.exports.state = GifSelecting{};
  app.exports.gif_frames.clear();
}

void open_gif_settings(ViewerApp& app) {
  app.exports.gif.gif_last_move = moves_on_board(app);
  app.exports.gif.followed_moves = moves_on_board(app);
  app.exports.gif_window = true;
}

void follow_shown_line(ViewerApp& app) {
  GifSettings& gif = app.exports.gif;
  const std::uint64_t moves = moves_on_board(app);
  if (moves == gif.followed_moves) return;
  gif.gif_last_move = moves;
  gif.followed_moves = moves;
}

void close_gif_settings(ViewerApp& app) { app.exports.gif_window = false; }

bool exports_want_frames(const Exports& exports) {
  // A GIF being written needs no frames until it ends (its writer wakes the window then),
  // but one that ended says so at once.
  return capture_needs_frames(exports.state) || gif_writers_to_report();
}

// [SECTION] Region selection

namespace {

// The rectangle between two corners, whichever way it was dragged.
ScreenRect spanning(ScreenPoint a, ScreenPoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Where one frame of the drag leaves the selection.
struct SelectionStep {
  SelectionView view;
  bool cancelled = false;
  std::optional<ScreenRect> finished;
};

// Shared by the picture and the GIF selection, which differ only in how they finish.
template <class Selecting>
SelectionStep step_selection(Selecting& selecting, const PointerInput& input) {
  SelectionStep step;
  if (input.escape_pressed) {
    step.cancelled = true;
    return step;
  }
  if (input.primary_pressed && input.pointer) selecting.start = *input.pointer;
  if (!selecting.start) {
    step.view.crosshair = true;
    return step;
  }
  if (input.pointer) {
    const ScreenRect rect = spanning(*selecting.start, *input.pointer);
    step.view.outline = rect;
    if (input.primary_released) {
      step.finished = rect;
    } else {
      selecting.last_rect = rect;
    }
    return step;
  }
  // The pointer has left the window: a release there ends the drag with what was seen last.
  if (input.primary_released) {
    if (selecting.last_rect) {
      step.finished = selecting.last_rect;
    } else {
      step.cancelled = true;
    }
  }
  return step;
}

SelectionView run_region_selection(ViewerApp& app, const PointerInput& input, CaptureHost& host) {
  if (auto* image = std::get_if<ImageSelecting>(&app.exports.state)) {
    const SelectionStep step = step_selection(*image, input);
    if (step.cancelled) app.exports.state = Idle{};
    if (step.finished) app.exports.state = ImageCapture{*step.finished};
    return step.view;
  }
  auto& gif = std::get<GifSelecting>(app.exports.state);
  const SelectionStep step = step_selection(gif, input);
  if (step.cancelled) app.exports.state = Idle{};
  if (step.finished) start_gif_capture(app, *step.finished, host);
  return step.view;
}

}  // namespace

// [SECTION] The capture step

SelectionView run_capture_step(ViewerApp& app, const ScreenRect& board_square, const PointerInput& input,
                               CaptureHost& host) {
  SelectionView view;
  if (std::holds_alternative<ImageWholeBoard>(app.exports.state)) {
    app.exports.state = ImageCapture{board_square};
  } else if (std::holds_alternative<GifWholeBoard>(app.exports.state)) {
    start_gif_capture(app, board_square, host);
  } else if (is_selecting_region(app.exports.state)) {
    view = run_region_selection(app, input, host);
  }

  // Frames must keep coming until the screenshot is in, whether or not the user moves.
  if (is_gif_capturing(app.exports.state)) host.request_repaint();
  if (const auto* capture = std::get_if<GifCapture>(&app.exports.state)) {
    host.request_screenshot();
    app.exports.state = GifWaiting{capture->counter, capture->rect};
  } else if (const auto* capture = std::get_if<ImageCapture>(&app.exports.state)) {
    host.request_screenshot();
    app.exports.state = ImageWaiting{capture->rect};
  }
  return view;
}

// [SECTION] Screenshots and GIF frames

namespace {

// Step "frame": keep the frame (at the first frame's size) and go on with the next move
// count, or hand everything to the save when the last one is in.
std::optional<SaveRequest> add_gif_frame(ViewerApp& app, CapturedImage frame, std::uint64_t counter,
                                         const ScreenRect& rect, CaptureHost& host) {
  if (!app.exports.gif_frames.empty()) {
    const CapturedImage& first = app.exports.gif_frames.front();
    if (frame.width != first.width || frame.height != first.height) {
      frame = resize_nearest(frame, first.width, first.height);
    }
  }
  app.exports.gif_frames.push_back(std::move(frame));
  if (counter >= std::min(app.exports.gif.gif_last_move, moves_on_board(app))) {
    app.exports.state = Idle{};
    GifSave save;
    save.job.frames = std::exchange(app.exports.gif_frames, {});
    save.job.timing = {app.exports.gif.gif_interval, app.exports.gif.gif_first_hold,
                       app.exports.gif.gif_last_hold};
    return save;
  }
  app.exports.state = GifCapture{counter + 1, rect};
  host.request_repaint();
  return std::nullopt;
}

}  // namespace

std::optional<SaveRequest> on_screenshot(ViewerApp& app, const CapturedImage& image, float pixels_per_point,
                                         CaptureHost& host) {
  ScreenRect rect;
  std::optional<std::uint64_t> gif_counter;
  if (const auto* waiting = std::get_if<ImageWaiting>(&app.exports.state)) {
    rect = waiting->rect;
  } else if (const auto* waiting = std::get_if<GifWaiting>(&app.exports.state)) {
    rect = waiting->rect;
    gif_counter = waiting->counter;
  } else {
    return std::nullopt;
  }
  if (!is_well_formed(image)) return std::nullopt;
  const std::optional<PixelRect> pixels = crop_to_pixels(rect, pixels_per_point, image.width, image.height);
  if (!pixels) return std::nullopt;  // still waiting, as the user sees nothing happen
  CapturedImage cropped = crop_image(image, *pixels);
  if (gif_counter) return add_gif_frame(app, std::move(cropped), *gif_counter, rect, host);
  app.exports.state = Idle{};
  return PngSave{std::move(cropped)};
}

// [SECTION] Saving

void complete_save(ViewerApp& app, SaveRequest request, const SaveDialog& choose_path) {
  const UiLanguage language = app.settings.ui_language;
  if (auto* png = std::get_if<PngSave>(&request)) {
    const auto path = choose_path({text(Text::DialogPngImage, language), "png", "renju_board.png"});
    if (!path) return;
    const Status saved = save_image(*path, png->image);
    if (saved) {
      report_done(app, Text::OutcomePictureSaved, display_name_of(*path));
    } else {
      report_failure(app, Text::OutcomePictureFailed, display_name_of(*path), saved.error());
    }
    return;
  }
  auto& gif = std::get<GifSave>(request);
  const auto path = choose_path({text(Text::DialogGifImage, language), "gif", "renju_board.gif"});
  if (!path) return;
  gif.job.path = *path;
  report_done(app, Text::OutcomeGifWriting, display_name_of(*path));
  start_gif_writer(std::move(gif.job));
}

void report_written_gifs(ViewerApp& app) {
  for (const GifWritten& written : take_ended_gif_writers()) {
    if (written.error) {
      report_failure(app, Text::OutcomeGifFailed, display_name_of(written.path), *written.error);
    } else {
      report_done(app, Text::OutcomeGifSaved, display_name_of(written.path));
    }
  }
}

// [SECTION] The board during a GIF capture

std::optional<std::size_t> gif_capture_move_count(const ViewerApp& app) {
  std::uint64_t counter = 0;
  if (const auto* capture = std::get_if<GifCapture>(&app.exports.state)) {
    counter = capture->counter;
  } else if (const auto* waiting = std::get_if<GifWaiting>(&app.exports.state)) {
    counter = waiting->counter;
  } else {
    return std::nullopt;
  }
  return static_cast<std::size_t>(std::min(counter, moves_on_board(app)));
}

std::optional<std::uint64_t> gif_move_number(std::uint64_t n, const GifSettings& settings) {
  if (n < settings.gif_number_from_move) return std::nullopt;
  return n - settings.gif_number_from_move + settings.gif_first_number;
}

}  // namespace morvane

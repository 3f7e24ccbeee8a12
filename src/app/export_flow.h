// Exports: the capture of a picture or a GIF across frames, the entry points that start
// one, the step the board view runs once per frame, and what happens when a screenshot
// arrives.
//
// A screenshot is asked for in one frame and arrives in a later one, showing a frame
// rendered after the request; so `Exports::state` carries the capture from frame to frame.
// Nothing here draws: the board view passes in what the pointer did and paints what it
// is told (the selection outline, the crosshair), and the main loop takes screenshots.
//
// Sequence of a whole-board picture:
//   start_board_image -> run_capture_step (requests the screenshot) -> ... frames ...
//   -> on_screenshot (crops; returns a PngSave) -> complete_save (dialog, file)
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "app/export_gif.h"
#include "app/export_state.h"
#include "app/settings.h"

namespace morvane {

class ViewerApp;

// Kept for the run, never saved.
struct GifSettings {
  std::uint64_t gif_first_move = 1;
  std::uint64_t gif_last_move = 225;
  std::uint64_t gif_number_from_move = 1;
  std::uint64_t gif_first_number = 1;
  float gif_interval = 1.0f;    // seconds
  float gif_first_hold = 2.0f;  // seconds
  float gif_last_hold = 5.0f;   // seconds
  std::uint64_t followed_moves = 0;  // the moves on the board when the last move followed them
};

struct Exports {
  ExportState state;
  GifSettings gif;
  bool gif_window = false;                 // the GIF settings window is shown
  std::vector<CapturedImage> gif_frames;   // of the GIF being captured
};

// A capture that goes on by itself keeps the window drawing (see capture_needs_frames).
bool exports_want_frames(const Exports& exports);

// The window's part: both are requests that the main loop carries out.
class CaptureHost {
 public:
  virtual ~CaptureHost() = default;
  // The image is handed to on_screenshot in a later frame.
  virtual void request_screenshot() = 0;
  // Another frame soon, even without input.
  virtual void request_repaint() = 0;
};

// [SECTION] Entry points: each abandons any capture in progress.

void start_board_image(ViewerApp& app);   // "盤面全体を保存" of the toolbar
void start_region_image(ViewerApp& app);  // "範囲を指定して保存" of the toolbar
void start_board_gif(ViewerApp& app);     // the GIF window's buttons; both empty gif_frames
void start_region_gif(ViewerApp& app);
// "🎬": the animation ends, by default, at the last move on the board.
void open_gif_settings(ViewerApp& app);
void close_gif_settings(ViewerApp& app);
// While the GIF window is open, its last move follows the line the board shows: a move
// played or taken back makes the board's last move the animation's (the window keeps the
// first within the line). Run once a frame by the window.
void follow_shown_line(ViewerApp& app);

// [SECTION] Once per frame

// What the pointer and keyboard did in this frame; no pointer position when it is
// outside the window.
struct PointerInput {
  bool escape_pressed = false;
  bool primary_pressed = false;
  bool primary_released = false;
  std::optional<ScreenPoint> pointer;
};

// What the board view shows for a region selection in this frame.
struct SelectionView {
  bool crosshair = false;               // no start point yet
  std::optional<ScreenRect> outline;    // red, 2 points wide, above everything
};

// Run by the board view after drawing the board. `board_square` is the square the board
// is drawn in, margins and coordinate labels included.
SelectionView run_capture_step(ViewerApp& app, const ScreenRect& board_square, const PointerInput& input,
                               CaptureHost& host);

// [SECTION] When a screenshot arrives

struct PngSave {
  CapturedImage image;
};
struct GifSave {
  GifJob job;  // path still empty
};
using SaveRequest = std::variant<PngSave, GifSave>;

// `pixels_per_point`: physical pixels per GUI point of the window. Returns the save the
// finished capture needs (run it between frames: its dialog is modal). A screenshot that
// comes when nothing waits for one, or whose crop is empty, changes nothing.
std::optional<SaveRequest> on_screenshot(ViewerApp& app, const CapturedImage& image, float pixels_per_point,
                                         CaptureHost& host);

// The save dialog: one filter, a default file name; nullopt when cancelled.
struct SaveDialogRequest {
  std::string_view filter_name;  // "PNG Image"
  std::string_view extension;    // "png"
  std::string_view default_name;  // "renju_board.png"
};
using SaveDialog = std::function<std::optional<std::filesystem::path>(const SaveDialogRequest&)>;

// Asks for the path (the dialog's words in the interface language) and writes the
// picture, or starts the GIF writer thread; the status line says which, and how a
// picture's save ended. A cancelled dialog does nothing.
void complete_save(ViewerApp& app, SaveRequest request, const SaveDialog& choose_path);
// How the GIF writers that ended since the last call did, in the status line; run once a
// frame.
void report_written_gifs(ViewerApp& app);

// [SECTION] The board during a GIF capture

// How many moves the board shows: the frame's counter capped at the moves on the board;
// none when no GIF frame is being captured.
std::optional<std::size_t> gif_capture_move_count(const ViewerApp& app);
// The number drawn on the stone with 1-based index n in a GIF frame; none below
// gif_number_from_move.
std::optional<std::uint64_t> gif_move_number(std::uint64_t n, const GifSettings& settings);

}  // namespace morvane

// ExportState: where a picture or GIF capture stands between frames. A capture needs a
// screenshot that only arrives in a later frame, so its progress lives in the app, not
// on the call stack.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace morvane {

// In GUI points, the toolkit's logical coordinates of the window's content area.
struct ScreenPoint {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// RGBA, 8 bits per channel, rows top to bottom.
struct CapturedImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

namespace export_states {

struct Idle {
  friend bool operator==(const Idle&, const Idle&) = default;
};
struct ImageWholeBoard {
  friend bool operator==(const ImageWholeBoard&, const ImageWholeBoard&) = default;
};
struct ImageSelecting {
  std::optional<ScreenPoint> start;
  std::optional<ScreenRect> last_rect;
  friend bool operator==(const ImageSelecting&, const ImageSelecting&) = default;
};
struct ImageCapture {
  ScreenRect rect;
  friend bool operator==(const ImageCapture&, const ImageCapture&) = default;
};
struct ImageWaiting {
  ScreenRect rect;
  friend bool operator==(const ImageWaiting&, const ImageWaiting&) = default;
};
struct GifWholeBoard {
  friend bool operator==(const GifWholeBoard&, const GifWholeBoard&) = default;
};
struct GifSelecting {
  std::optional<ScreenPoint> start;
  std::optional<ScreenRect> last_rect;
  friend bool operator==(const GifSelecting&, const GifSelecting&) = default;
};
// The board is drawn with the first `counter` moves while this frame is captured.
struct GifCapture {
  std::uint64_t counter = 0;
  ScreenRect rect;
  friend bool operator==(const GifCapture&, const GifCapture&) = default;
};
struct GifWaiting {
  std::uint64_t counter = 0;
  ScreenRect rect;
  friend bool operator==(const GifWaiting&, const GifWaiting&) = default;
};

}  // namespace export_states

// The alternatives keep this order: index() is the state's number.
using ExportState = std::variant<export_states::Idle, export_states::ImageWholeBoard,
                                 export_states::ImageSelecting, export_states::ImageCapture,
                                 export_states::ImageWaiting, export_states::GifWholeBoard,
                                 export_states::GifSelecting, export_states::GifCapture,
                                 export_states::GifWaiting>;

// The states in which the board shows a prefix of the line and ignores the pointer.
inline bool is_gif_capturing(const ExportState& state) {
  return std::holds_alternative<export_states::GifCapture>(state) ||
         std::holds_alternative<export_states::GifWaiting>(state);
}
inline bool is_selecting_region(const ExportState& state) {
  return std::holds_alternative<export_states::ImageSelecting>(state) ||
         std::holds_alternative<export_states::GifSelecting>(state);
}
// Whether the capture goes on by itself, so the window must keep drawing without input.
// A selection changes only when the user presses, drags, releases or presses Escape,
// each of which wakes the window anyway: while it waits, the window may sleep.
inline bool capture_needs_frames(const ExportState& state) {
  return !std::holds_alternative<export_states::Idle>(state) && !is_selecting_region(state);
}

}  // namespace morvane

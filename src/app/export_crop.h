// Cutting a rectangle given in GUI points out of a screenshot taken in physical pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "app/export_state.h"

namespace morvane {

// Columns x0..x1-1 and rows y0..y1-1 of an image.
struct PixelRect {
  std::uint32_t x0 = 0;
  std::uint32_t y0 = 0;
  std::uint32_t x1 = 0;
  std::uint32_t y1 = 0;
  std::uint32_t width() const { return x1 - x0; }
  std::uint32_t height() const { return y1 - y0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Rounds to the nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
double round_half_away(double value);

// The pixels the rectangle covers at `pixels_per_point`, cut at the image's edges; none
// when nothing is left (a click without a drag, a rectangle beside the window).
std::optional<PixelRect> crop_to_pixels(const ScreenRect& rect, float pixels_per_point,
                                        std::uint32_t image_width, std::uint32_t image_height);

// A copy of those pixels; the rectangle must lie inside the image.
CapturedImage crop_image(const CapturedImage& image, const PixelRect& rect);

}  // namespace morvane

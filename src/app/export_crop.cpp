#include "app/export_crop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace morvane {

namespace {

// Negative values and NaN give 0, values past the type's range its largest value.
std::uint32_t saturate_to_u32(double value) {
  if (!(value > 0.0)) return 0;
  constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
  return value >= kMax ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(value);
}

// The point coordinate scaled the way the toolkit computes it: in single precision.
double scaled(float points, float pixels_per_point) {
  return round_half_away(static_cast<double>(points * pixels_per_point));
}

}  // namespace

double round_half_away(double value) { return std::round(value); }

std::optional<PixelRect> crop_to_pixels(const ScreenRect& rect, float pixels_per_point,
                                        std::uint32_t image_width, std::uint32_t image_height) {
  PixelRect pixels;
  pixels.x0 = saturate_to_u32(std::max(scaled(rect.left, pixels_per_point), 0.0));
  pixels.y0 = saturate_to_u32(std::max(scaled(rect.top, pixels_per_point), 0.0));
  pixels.x1 = saturate_to_u32(std::min(scaled(rect.right, pixels_per_point), static_cast<double>(image_width)));
  pixels.y1 = saturate_to_u32(std::min(scaled(rect.bottom, pixels_per_point), static_cast<double>(image_height)));
  if (pixels.x1 <= pixels.x0 || pixels.y1 <= pixels.y0) return std::nullopt;
  return pixels;
}

CapturedImage crop_image(const CapturedImage& image, const PixelRect& rect) {
  CapturedImage out;
  out.width = rect.width();
  out.height = rect.height();
  out.rgba.resize(std::size_t{out.width} * out.height * 4);
  const std::size_t row_bytes = std::size_t{out.width} * 4;
  for (std::uint32_t y = 0; y < out.height; ++y) {
    const std::uint8_t* from = image.rgba.data() + (std::size_t{rect.y0 + y} * image.width + rect.x0) * 4;
    std::memcpy(out.rgba.data() + y * row_bytes, from, row_bytes);
  }
  return out;
}

}  // namespace morvane

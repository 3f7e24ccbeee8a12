#include "app/export_image.h"

#include <cstring>

namespace morvane {

bool is_well_formed(const CapturedImage& image) {
  return image.rgba.size() == std::size_t{image.width} * image.height * 4;
}

CapturedImage resize_nearest(const CapturedImage& source, std::uint32_t width, std::uint32_t height) {
  CapturedImage out;
  out.width = width;
  out.height = height;
  out.rgba.assign(std::size_t{width} * height * 4, 0);
  if (source.width == 0 || source.height == 0 || !is_well_formed(source)) {
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 0xFF;
    return out;
  }
  // Centre of target pixel x is (x + 0.5) * sw / tw in source pixels; kept in integers.
  const auto source_index = [](std::uint64_t target, std::uint64_t source_size, std::uint64_t target_size) {
    return static_cast<std::size_t>((2 * target + 1) * source_size / (2 * target_size));
  };
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::size_t sy = source_index(y, source.height, height);
    const std::uint8_t* source_row = source.rgba.data() + sy * source.width * 4;
    std::uint8_t* row = out.rgba.data() + std::size_t{y} * width * 4;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t sx = source_index(x, source.width, width);
      std::memcpy(row + std::size_t{x} * 4, source_row + sx * 4, 4);
    }
  }
  return out;
}

}  // namespace morvane

// Small pictures for the export tests, built in code so each test shows what it feeds in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "app/export_state.h"

namespace morvane::test_images {

struct Rgb {
  std::uint8_t r, g, b;
};

// Every pixel from a function of its position; alpha is opaque.
inline CapturedImage make_image(std::uint32_t width, std::uint32_t height,
                                const std::function<Rgb(std::uint32_t, std::uint32_t)>& colour_at) {
  CapturedImage image;
  image.width = width;
  image.height = height;
  image.rgba.reserve(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Rgb c = colour_at(x, y);
      image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, 0xFF});
    }
  }
  return image;
}

// A pixel whose colour encodes its position, so a crop or a resize shows where each pixel
// came from.
inline CapturedImage position_coded(std::uint32_t width, std::uint32_t height) {
  return make_image(width, height, [](std::uint32_t x, std::uint32_t y) {
    return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7};
  });
}

inline Rgb pixel(const CapturedImage& image, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = image.rgba.data() + (std::size_t{y} * image.width + x) * 4;
  return {p[0], p[1], p[2]};
}

// Something like a rendered board: wood with a gentle gradient, grid lines, shaded stones
// with anti-aliased rims; many more than 256 colours, most of them close together.
inline CapturedImage board_like(std::uint32_t size, int stones) {
  return make_image(size, size, [size, stones](std::uint32_t x, std::uint32_t y) -> Rgb {
    const std::uint32_t cell = std::max<std::uint32_t>(size / 16, 4);
    for (int s = 0; s < stones; ++s) {
      const int cx = static_cast<int>(cell * (2 + (s * 7) % 13));
      const int cy = static_cast<int>(cell * (2 + (s * 5) % 13));
      const int dx = static_cast<int>(x) - cx;
      const int dy = static_cast<int>(y) - cy;
      const int d2 = dx * dx + dy * dy;
      const int r = static_cast<int>(cell) * 9 / 20;
      const int base = s % 2 == 0 ? 20 : 200;
      if (d2 < r * r) {
        // Shaded stones: a light from the upper left, so neighbouring pixels differ.
        const int light = std::clamp(40 - dx * 2 - dy * 3 + (dx * dx - dy * dy) / 4, 0, 55);
        const int tint = std::clamp(dx - dy, -10, 10);
        return Rgb{static_cast<std::uint8_t>(base + light), static_cast<std::uint8_t>(base + light - tint / 2),
                   static_cast<std::uint8_t>(base + tint + 10)};
      }
      if (d2 < (r + 1) * (r + 1)) {
        // The anti-aliased rim: stone and wood mixed by coverage.
        const int inside = ((r + 1) * (r + 1) - d2) * 256 / (2 * r + 1);
        const auto mix = [inside](int stone, int wood) {
          return static_cast<std::uint8_t>((stone * inside + wood * (256 - inside)) / 256);
        };
        return Rgb{mix(base, 222), mix(base, 184), mix(base + 10, 135)};
      }
    }
    if (x % cell == 0 || y % cell == 0) return Rgb{40, 30, 20};
    // Anti-aliased neighbours of the grid lines.
    if (x % cell == 1 || y % cell == 1) return Rgb{static_cast<std::uint8_t>(120 + (x + y) % 17), 95, 50};
    // Wood lit a little unevenly.
    return Rgb{static_cast<std::uint8_t>(222 - y * 20 / size), static_cast<std::uint8_t>(184 - x * 16 / size),
               static_cast<std::uint8_t>(135 - (x + y) * 10 / (2 * size))};
  });
}

}  // namespace morvane::test_images

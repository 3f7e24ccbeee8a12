/*
 * Builds a colour quantizer from the RGBA bytes of generated pictures and measures how far colours
 * land from their palette entries. The path is picture, NeuQuant, index_of, palette, then
 * distance. The first two tests bound the loss on picture colours, the third compares the lookup
 * with a full scan of the palette, and the last feeds in very small and empty pictures.
 */
#include "app/neuquant.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>

#include "app/export_test_images.h"

namespace morvane {
namespace {

using test_images::board_like;
using test_images::make_image;
using test_images::Rgb;

// Sums the absolute differences of the three channels: (40, 30, 20) against (41, 28, 20) gives 3.
// The limits below are in this unit.
int distance(PaletteColor a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(NeuQuant, KeepsABoardCloseToItsColours) {
  const CapturedImage board = board_like(160, 12);
  const NeuQuant quantizer(board.rgba, 1);
  // The grid lines are few pixels but one colour: they must not be blurred into the wood.
  const PaletteColor line = quantizer.palette()[quantizer.index_of(40, 30, 20)];
  EXPECT_LE(distance(line, Rgb{40, 30, 20}), 3);
  long total = 0;
  for (std::size_t p = 0; p < board.rgba.size(); p += 4) {
    const Rgb c{board.rgba[p], board.rgba[p + 1], board.rgba[p + 2]};
    total += distance(quantizer.palette()[quantizer.index_of(c.r, c.g, c.b)], c);
  }
  EXPECT_LT(static_cast<double>(total) / (160 * 160), 3.0);
}

TEST(NeuQuant, SpreadsOverASmoothGradient) {
  // 64 x 64 pixels of 4096 colours: every pixel should find a palette colour nearby.
  const CapturedImage gradient = make_image(64, 64, [](std::uint32_t x, std::uint32_t y) {
    // With x and y at most 63, the products stop at 252 and the casts lose nothing.
    return Rgb{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), static_cast<std::uint8_t>(128)};
  });
  const NeuQuant quantizer(gradient.rgba, 1);
  int worst = 0;
  long total = 0;
  for (std::size_t p = 0; p < gradient.rgba.size(); p += 4) {
    const Rgb c{gradient.rgba[p], gradient.rgba[p + 1], gradient.rgba[p + 2]};
    const int error = distance(quantizer.palette()[quantizer.index_of(c.r, c.g, c.b)], c);
    worst = std::max(worst, error);
    total += error;
  }
  // A perfect split into 256 squares of 4 x 4 grid colours would average 8.
  EXPECT_LT(static_cast<double>(total) / (64 * 64), 16.0);
  // In that perfect split a corner colour lies 6 from the centre in both red and green, 12 in all,
  // so this allows four times that.
  EXPECT_LT(worst, 48);
}

TEST(NeuQuant, LookupIsTheTrueNearestPaletteColour) {
  const CapturedImage board = board_like(128, 9);
  const NeuQuant quantizer(board.rgba, 1);
  std::mt19937 random(12345);
  for (int i = 0; i < 5000; ++i) {
    const Rgb c{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                static_cast<std::uint8_t>(random())};
    int best = INT_MAX;
    for (const PaletteColor& entry : quantizer.palette()) best = std::min(best, distance(entry, c));
    const std::uint8_t found = quantizer.index_of(c.r, c.g, c.b);
    // Distances are compared, not indices, because two palette entries can be equally near.
    ASSERT_EQ(distance(quantizer.palette()[found], c), best) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(NeuQuant, HandlesPicturesSmallerThanItsStride) {
  for (std::uint32_t side : {0u, 1u, 3u, 22u}) {
    SCOPED_TRACE(side);
    const CapturedImage tiny = make_image(side, side, [](std::uint32_t x, std::uint32_t y) {
      return Rgb{static_cast<std::uint8_t>(x * 11), static_cast<std::uint8_t>(y * 7), 50};
    });
    const NeuQuant quantizer(tiny.rgba, 1);
    // An empty picture only has to survive construction; it has no corner colour to look up.
    if (side == 0) continue;
    const PaletteColor corner = quantizer.palette()[quantizer.index_of(0, 0, 50)];
    EXPECT_LE(distance(corner, Rgb{0, 0, 50}), 60);
  }
}

}  // namespace
}  // namespace morvane

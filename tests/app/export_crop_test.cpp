#include <gtest/gtest.h>

#include "app/export_crop.h"
#include "app/export_image.h"
#include "app/export_test_images.h"

namespace morvane {
namespace {

using test_images::pixel;
using test_images::position_coded;

TEST(CropToPixels, ScalesRoundsAndClamps) {
  struct Case {
    const char* what;
    ScreenRect rect;
    float scale;
    std::uint32_t width, height;
    std::optional<PixelRect> expected;
  };
  const Case cases[] = {
      {"a 400-point square at (10, 50) on a 1.5 display", {10, 50, 410, 450}, 1.5f, 1000, 1000, PixelRect{15, 75, 615, 675}},
      {"halves round away from zero", {2, 6, 10, 14}, 1.25f, 100, 100, PixelRect{3, 8, 13, 18}},
      {"2.5 goes up, 2.4 down", {2.5f, 2.4f, 10, 10}, 1.0f, 100, 100, PixelRect{3, 2, 10, 10}},
      {"cut at the right and bottom edges", {50, 60, 500, 700}, 1.0f, 200, 100, PixelRect{50, 60, 200, 100}},
      {"negative corner starts at 0", {-30, -1, 20, 20}, 2.0f, 100, 100, PixelRect{0, 0, 40, 40}},
      {"a click without a drag", {40, 40, 40, 40}, 1.0f, 100, 100, std::nullopt},
      {"thinner than half a pixel", {40, 40, 40.2f, 80}, 1.0f, 100, 100, std::nullopt},
      {"beside the window", {120, 10, 150, 50}, 1.0f, 100, 100, std::nullopt},
      {"above the window", {10, -50, 50, -10}, 1.0f, 100, 100, std::nullopt},
      {"an empty screenshot", {0, 0, 10, 10}, 1.0f, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(crop_to_pixels(c.rect, c.scale, c.width, c.height), c.expected);
  }
}

TEST(CropImage, CopiesTheRowsAndColumnsOfTheRectangle) {
  const CapturedImage image = position_coded(20, 10);
  const CapturedImage cut = crop_image(image, PixelRect{3, 2, 8, 9});
  ASSERT_EQ(cut.width, 5u);
  ASSERT_EQ(cut.height, 7u);
  ASSERT_TRUE(is_well_formed(cut));
  for (std::uint32_t y = 0; y < cut.height; ++y) {
    for (std::uint32_t x = 0; x < cut.width; ++x) {
      EXPECT_EQ(pixel(cut, x, y).r, x + 3);
      EXPECT_EQ(pixel(cut, x, y).g, y + 2);
    }
  }
}

TEST(ResizeNearest, TakesThePixelUnderEachCentre) {
  struct Case {
    const char* what;
    std::uint32_t from_w, from_h, to_w, to_h;
    std::vector<std::uint32_t> source_x;  // the source column of each target column
    std::vector<std::uint32_t> source_y;
  };
  const Case cases[] = {
      {"doubling repeats each pixel", 2, 3, 4, 6, {0, 0, 1, 1}, {0, 0, 1, 1, 2, 2}},
      {"halving keeps the second of each pair", 4, 4, 2, 2, {1, 3}, {1, 3}},
      {"same size is a copy", 3, 2, 3, 2, {0, 1, 2}, {0, 1}},
      {"uneven scale", 5, 1, 3, 1, {0, 2, 4}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CapturedImage resized = resize_nearest(position_coded(c.from_w, c.from_h), c.to_w, c.to_h);
    ASSERT_EQ(resized.width, c.to_w);
    ASSERT_EQ(resized.height, c.to_h);
    ASSERT_TRUE(is_well_formed(resized));
    for (std::uint32_t y = 0; y < c.to_h; ++y) {
      for (std::uint32_t x = 0; x < c.to_w; ++x) {
        EXPECT_EQ(pixel(resized, x, y).r, c.source_x[x]) << x << "," << y;
        EXPECT_EQ(pixel(resized, x, y).g, c.source_y[y]) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace morvane

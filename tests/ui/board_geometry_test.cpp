#include "ui/board_geometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(BoardGeometry, SideIsMostOfTheSmallerExtentButNeverBelowTheMinimum) {
  struct Case {
    float w, h, side;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {1000.0f, 800.0f, 760.0f},
      {400.0f, 900.0f, 380.0f},
      {150.0f, 900.0f, 200.0f},  // the square then reaches past the area
      {0.0f, 0.0f, 200.0f},
      {nan, 600.0f, 570.0f},     // no width: the height alone decides
      {600.0f, nan, 570.0f},     // nor a height: a minimum ignores it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    EXPECT_FLOAT_EQ(board_side(c.w, c.h), c.side);
  }
}

TEST(BoardGeometry, PointsSitOneCellInsideTheSquare) {
  const BoardSquare square{100.0f, 50.0f, 320.0f};  // cell 20
  EXPECT_FLOAT_EQ(square.cell(), 20.0f);
  EXPECT_EQ(point_centre(square, 0, 0), (ScreenPoint{120.0f, 70.0f}));
  EXPECT_EQ(point_centre(square, 14, 14), (ScreenPoint{400.0f, 350.0f}));
  EXPECT_EQ(point_centre(square, 7, 3), (ScreenPoint{260.0f, 130.0f}));
}

TEST(BoardGeometry, PointerGoesToTheNearestLineWithHalvesToTheLargerIndex) {
  const BoardSquare square{0.0f, 0.0f, 320.0f};  // cell 20: line i at 20 * (i + 1)
  struct Case {
    const char* name;
    float px, py;
    std::optional<BoardCoord> point;
  };
  const Case cases[] = {
      {"on a point", 160.0f, 160.0f, BoardCoord{7, 7}},
      {"just short of halfway", 169.9f, 160.0f, BoardCoord{7, 7}},
      {"exactly halfway right", 170.0f, 160.0f, BoardCoord{8, 7}},
      {"exactly halfway down", 160.0f, 170.0f, BoardCoord{7, 8}},
      {"margin within half a cell of the first lines", 10.0f, 10.0f, BoardCoord{0, 0}},
      {"margin within half a cell of the last lines", 309.9f, 309.9f, BoardCoord{14, 14}},
      {"half a cell beyond the last line", 310.0f, 160.0f, std::nullopt},
      {"more than half a cell before the first line", 9.9f, 160.0f, std::nullopt},
      {"far outside", -5000.0f, 1.0e12f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(point_under_pointer(square, c.px, c.py), c.point);
  }
}

TEST(BoardGeometry, IndicesSaturateLikeACheckedCast) {
  EXPECT_EQ(saturate_to_int32(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(saturate_to_int32(3.0e9f), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(saturate_to_int32(-3.0e9f), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(saturate_to_int32(std::numeric_limits<float>::infinity()), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(saturate_to_int32(-7.0f), -7);
  // A pointer position that is not a number lands on column 0 rather than nowhere.
  const BoardSquare square{0.0f, 0.0f, 320.0f};
  EXPECT_EQ(point_under_pointer(square, std::numeric_limits<float>::quiet_NaN(), 20.0f), (BoardCoord{0, 0}));
}

TEST(BoardGeometry, BackgroundColourIsClampedAndTruncated) {
  EXPECT_EQ(background_colour({250.0f / 255.0f, 230.0f / 255.0f, 166.0f / 255.0f}), (Rgba{250, 230, 166, 255}));
  EXPECT_EQ(background_colour({1.5f, -0.2f, 0.999f}), (Rgba{255, 0, 254, 255}));
}

TEST(BoardGeometry, ShadedStonesRunFromTheFullDiscToALightPointUpAndLeft) {
  struct Case {
    int k;
    Color colour;
    float offset, radius;
    std::uint8_t grey;
  };
  const Case cases[] = {
      {0, Color::Black, 0.0f, 10.0f, 0},    {30, Color::Black, 2.5f, 0.0f, 102},
      {0, Color::White, 0.0f, 10.0f, 204},  {30, Color::White, 2.5f, 0.0f, 255},
      {15, Color::White, 1.25f, 5.0f, 240},  // 204 + 51 * sqrt(0.5) = 240.06
      {15, Color::Black, 1.25f, 5.0f, 72},   // 102 * sqrt(0.5) = 72.12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "k " << c.k);
    const StoneDisc disc = shaded_stone_disc(c.k, 10.0f, c.colour);
    EXPECT_NEAR(disc.offset, c.offset, 1e-5);
    EXPECT_NEAR(disc.radius, c.radius, 1e-5);
    EXPECT_EQ(disc.grey, c.grey);
  }
}

TEST(BoardGeometry, CountTextDotAdvancesOnlyThirtyPercentOfItsWidth) {
  // Every character 10 wide; cell 100, so the gaps are 1.
  const TextWidth width = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
  const std::vector<TextPiece> split = count_text_pieces("1.1k", 100.0f, width);
  ASSERT_EQ(split.size(), 3u);
  // Total 10 + 1 + 3 + 1 + 20 = 35, centred on 0.
  EXPECT_EQ(split[0].text, "1");
  EXPECT_FLOAT_EQ(split[0].left, -17.5f);
  EXPECT_EQ(split[1].text, ".");
  EXPECT_FLOAT_EQ(split[1].left, -6.5f);
  EXPECT_EQ(split[2].text, "1k");
  EXPECT_FLOAT_EQ(split[2].left, -2.5f);

  struct Whole {
    const char* text;
    float left;
  };
  for (const Whole& w : {Whole{"999", -15.0f}, Whole{"1k", -10.0f}, Whole{"1.2.3", -25.0f}}) {
    SCOPED_TRACE(w.text);
    const std::vector<TextPiece> pieces = count_text_pieces(w.text, 100.0f, width);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].text, w.text);
    EXPECT_FLOAT_EQ(pieces[0].left, w.left);
  }
}

}  // namespace
}  // namespace morvane

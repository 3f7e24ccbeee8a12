#include "app/export_neuquant.h"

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
    ASSERT_EQ(distance(quantizer.palette()[found], c), best) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

// The whole palette of one small picture, pinned: a wrong learning constant, shift or
// rounding anywhere in the learning would change it, where the quality checks above might
// still pass. The values were checked once against an independent transcription of the
// published algorithm (its integer arithmetic and truncating divisions, and a picture this
// small visited pixel by pixel); ours differs only in its last step, which rounds each
// colour from its 4 extra bits where the published code truncates.
TEST(NeuQuant, LearnsThePublishedPaletteOfASmallPicture) {
  const CapturedImage picture = make_image(16, 16, [](std::uint32_t x, std::uint32_t y) {
    return Rgb{static_cast<std::uint8_t>(x * 17), static_cast<std::uint8_t>(y * 17),
               static_cast<std::uint8_t>((x + y) * 8)};
  });
  const std::uint32_t expected[NeuQuant::kNetSize] = {
      0x04371C, 0x053A1E, 0x053F20, 0x054322, 0x064624, 0x074B27, 0x075029, 0x09562C,
      0x0A592E, 0x0C6736, 0x0E783F, 0x11AE5A, 0x148046, 0x187241, 0x1C5B38, 0x1C5435,
      0x1E4E33, 0x204731, 0x234531, 0x264331, 0x284131, 0x2A4132, 0x2C4133, 0x2E4335,
      0x304436, 0x324538, 0x344639, 0x364B3D, 0x395241, 0x3A5A46, 0x3B624A, 0x3C644B,
      0x3E604A, 0x415647, 0x474B45, 0x494844, 0x4B4745, 0x4D4645, 0x4F4445, 0x524146,
      0x564248, 0x594349, 0x5C434B, 0x5E434C, 0x61434D, 0x64434E, 0x66424F, 0x694150,
      0x6C4151, 0x6F4052, 0x723F54, 0x763E55, 0x7A3D56, 0x7D3B57, 0x803B58, 0x833A59,
      0x85395A, 0x88395B, 0x8B385C, 0x8F375D, 0x92365E, 0x96345F, 0x983360, 0x9B3261,
      0x9E3162, 0xA22F63, 0xA62D64, 0xA82D64, 0xAA2C65, 0xAD2C66, 0xB02B67, 0xB62A6A,
      0xC02A6E, 0xCC2A74, 0xD92C7B, 0xE32D80, 0xEA3085, 0xEE3388, 0xF2378C, 0xF43C8F,
      0xF64293, 0xF64895, 0xF64C97, 0xF44F98, 0xF35C9E, 0xF26CA4, 0xF071A6, 0xEC6FA4,
      0xE5659B, 0xD95B91, 0xD4588D, 0xCF598B, 0xCA5989, 0xC55A87, 0xC05B85, 0xBB5C83,
      0xB45C80, 0xAF5D7E, 0xAA5D7C, 0xA45C79, 0x9E5B75, 0x975B73, 0x915A6F, 0x895B6C,
      0x815D69, 0x7A5F67, 0x756166, 0x6E6565, 0x676B65, 0x637065, 0x5D7A67, 0x5A846A,
      0x51B17A, 0x668672, 0x6F7973, 0x737373, 0x747474, 0x757575, 0x777775, 0x797976,
      0x7A7A77, 0x7B7A78, 0x7B7A79, 0x7C7B7B, 0x7D7C7C, 0x7F7D7D, 0x817D7E, 0x827E7F,
      0x847F80, 0x848081, 0x848182, 0x838483, 0x828884, 0x838985, 0x858986, 0x888987,
      0x8A8987, 0x8B8988, 0x8B8A89, 0x8C8B8B, 0x8C8E8C, 0x8A958D, 0x8F8F8E, 0x928E8F,
      0x938F90, 0x939091, 0x939192, 0x939393, 0x949494, 0x959595, 0x989696, 0x9A9697,
      0x9C9698, 0x9D9799, 0x9D9A9A, 0x9C9C9B, 0x90B69E, 0x9D9D9D, 0xA19D9E, 0xA59D9F,
      0xA99DA1, 0xAA9EA2, 0xA7A0A2, 0xA3A3A3, 0xA4A4A4, 0xA5A5A5, 0xA6A6A6, 0xA7A7A7,
      0xA7AAA8, 0xAAAAA9, 0xABAAA9, 0xACABAA, 0xACACAC, 0xADADAD, 0xADB1AE, 0xB2AEAF,
      0xB5AEB0, 0xB4B0B1, 0xB2B2B2, 0xB3B3B3, 0xB4B4B4, 0xB5B5B5, 0xB6B6B6, 0xB4BCB7,
      0xBBB7B8, 0xB9B9B9, 0xBABBBA, 0xBCBBBA, 0xBCBCBC, 0xBDBDBD, 0xBEBEBE, 0xBDC3BF,
      0xC4BEC0, 0xC1C1C1, 0xC2C2C2, 0xC3C3C3, 0xC4C4C4, 0xC5C5C5, 0xC6C6C6, 0xC6CAC7,
      0xCDC6C8, 0xC9C9C9, 0xCACACA, 0xCBCCCB, 0xCDCCCB, 0xCDCDCD, 0xCECECE, 0xCED1CF,
      0xD4CFD0, 0xD1D1D1, 0xD2D2D2, 0xD3D3D3, 0xD4D4D4, 0xD5D5D5, 0xD6D6D6, 0xD7D8D7,
      0xDAD8D8, 0xD9D9D9, 0xDADADA, 0xDBDBDB, 0xDCDDDC, 0xDEDDDC, 0xDEDEDE, 0xDFE0DF,
      0xE1E0E0, 0xE1E1E1, 0xE2E2E2, 0xE3E3E3, 0xE4E4E4, 0xE5E5E5, 0xE6E6E6, 0xE7E7E7,
      0xE8E8E8, 0xE9E9E9, 0xEAEAEA, 0xEBEBEB, 0xECECEC, 0xEDEEED, 0xEFEEEE, 0xEFEFEF,
      0xF0F0F0, 0xF1F1F1, 0xF2F2F2, 0xF3F3F3, 0xF4F4F4, 0xF5F5F5, 0xF6F6F6, 0xF7F7F7,
      0xF8F8F8, 0xF9F9F9, 0xFAFAFA, 0xFBFBFB, 0xFCFCFC, 0xFDFDFD, 0xFEFEFE, 0xFFFFFF,
  };
  const NeuQuant quantizer(picture.rgba, 1);
  for (int i = 0; i < NeuQuant::kNetSize; ++i) {
    const PaletteColor c = quantizer.palette()[i];
    const std::uint32_t rgb = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    EXPECT_EQ(rgb, expected[i]) << "entry " << i;
  }
}

TEST(NeuQuant, HandlesPicturesSmallerThanItsStride) {
  for (std::uint32_t side : {0u, 1u, 3u, 22u}) {
    SCOPED_TRACE(side);
    const CapturedImage tiny = make_image(side, side, [](std::uint32_t x, std::uint32_t y) {
      return Rgb{static_cast<std::uint8_t>(x * 11), static_cast<std::uint8_t>(y * 7), 50};
    });
    const NeuQuant quantizer(tiny.rgba, 1);
    if (side == 0) continue;
    const PaletteColor corner = quantizer.palette()[quantizer.index_of(0, 0, 50)];
    EXPECT_LE(distance(corner, Rgb{0, 0, 50}), 60);
  }
}

}  // namespace
}  // namespace morvane

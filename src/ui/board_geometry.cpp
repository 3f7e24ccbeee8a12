#include "ui/board_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvane {

float board_side(float available_width, float available_height) {
  const float smaller = std::isnan(available_width) ? available_height : std::min(available_width, available_height);
  const float side = kBoardSideShare * smaller;
  // A height that is not a number fails the comparison and so gives the smallest board too.
  return side > kMinBoardSide ? side : kMinBoardSide;
}

BoardSquare on_whole_pixels(const BoardSquare& square, float pixels_per_point) {
  const float scale = std::isfinite(pixels_per_point) && pixels_per_point > 0.0f ? pixels_per_point : 1.0f;
  // On a step of whole points that is also whole pixels (4 points at 125 %, 2 at 150 %)
  // every product with the scale is exact in floats, and the clip and the crop meet
  // whatever the size; a scale without such a step keeps the nearest pixels.
  for (int points = 1; points <= 8; ++points) {
    const float pixels = static_cast<float>(points) * scale;
    if (std::abs(pixels - std::round(pixels)) > 1e-4f) continue;
    const auto step = static_cast<float>(points);
    return {std::round(square.left / step) * step, std::round(square.top / step) * step,
            std::floor(square.side / step) * step};
  }
  return {std::round(square.left * scale) / scale, std::round(square.top * scale) / scale,
          std::floor(square.side * scale) / scale};
}

ScreenPoint point_centre(const BoardSquare& square, int x, int y) {
  const float c = square.cell();
  return {square.left + static_cast<float>(x + 1) * c, square.top + static_cast<float>(y + 1) * c};
}

std::int32_t saturate_to_int32(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kLimit = 2147483648.0f;  // 2^31, exact in a float
  if (value >= kLimit) return std::numeric_limits<std::int32_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::optional<BoardCoord> point_under_pointer(const BoardSquare& square, float px, float py) {
  const float c = square.cell();
  const std::int32_t x = saturate_to_int32(std::floor((px - (square.left + c)) / c + 0.5f));
  const std::int32_t y = saturate_to_int32(std::floor((py - (square.top + c)) / c + 0.5f));
  if (!Point::on_board(x, y)) return std::nullopt;
  return BoardCoord{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
}

namespace {

std::uint8_t clamped_byte(float value) {
  if (!(value > 0.0f)) return 0;
  return static_cast<std::uint8_t>(std::min(value, 255.0f));
}

}  // namespace

Rgba background_colour(const std::array<float, 3>& board_color) {
  return {clamped_byte(board_color[0] * 255.0f), clamped_byte(board_color[1] * 255.0f),
          clamped_byte(board_color[2] * 255.0f), 255};
}

StoneDisc shaded_stone_disc(int k, float stone_radius, Color colour) {
  const float t = static_cast<float>(k) / static_cast<float>(kShadedStoneDiscs - 1);
  // White runs from light grey to white, Black from black to dark grey.
  const float grey = colour == Color::White ? 204.0f + 51.0f * std::sqrt(t) : 102.0f * std::sqrt(t);
  return {0.25f * stone_radius * t, (1.0f - t) * stone_radius, clamped_byte(grey)};
}

std::vector<TextPiece> count_text_pieces(std::string_view text, float cell, const TextWidth& width) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos || text.find('.', dot + 1) != std::string_view::npos) {
    return {{std::string(text), -0.5f * width(text)}};
  }
  const std::string_view before = text.substr(0, dot);
  const std::string_view after = text.substr(dot + 1);
  const float gap = 0.01f * cell;
  const float dot_advance = 0.3f * width(".");
  const float total = width(before) + gap + dot_advance + gap + width(after);
  const float before_left = -0.5f * total;
  const float dot_left = before_left + width(before) + gap;
  const float after_left = dot_left + dot_advance + gap;
  return {{std::string(before), before_left}, {".", dot_left}, {std::string(after), after_left}};
}

}  // namespace morvane

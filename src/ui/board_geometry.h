// Where the board lies on screen, in GUI points, and the few computations of the board's
// drawing that need no toolkit: which point the pointer means, how a shaded stone is
// built from discs, how a count text such as "1.1k" is spaced around its narrow dot.
// Kept apart from the drawing so each can be checked with plain numbers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/export_state.h"
#include "app/viewer_app.h"
#include "core/point.h"

namespace morvane {

inline constexpr float kBoardTopSpace = 10.0f;    // above the square
inline constexpr float kBoardSideShare = 0.95f;   // of the smaller available extent
inline constexpr float kMinBoardSide = 200.0f;

// The square the board is drawn in: 15 lines with one cell of margin on every side.
struct BoardSquare {
  float left = 0.0f;
  float top = 0.0f;
  float side = 0.0f;

  float right() const { return left + side; }
  float bottom() const { return top + side; }
  float cell() const { return side * 0.0625f; }
};

// The side for the space (w, h) left in the area; never below kMinBoardSide, even if the
// square then reaches past the area. A width that is not a number leaves h alone.
float board_side(float available_width, float available_height);

// The square moved and shrunk onto whole pixels at `pixels_per_point`. The toolkit clips
// drawing at whole pixels by truncating, while a picture's crop rounds: only on whole
// pixels do the two agree, so that a picture holds the board and nothing beside it.
BoardSquare on_whole_pixels(const BoardSquare& square, float pixels_per_point);

// Centre of point (x, y): column x from the left, row y from the top.
ScreenPoint point_centre(const BoardSquare& square, int x, int y);

// A float index as a 32-bit int the way a saturating cast does it: not a number gives 0,
// values beyond the range give its ends.
std::int32_t saturate_to_int32(float value);

// The intersection nearest the pointer, halves going to the larger index; none when that
// is off the 15x15 grid (so the margin counts only within half a cell of the outer lines).
std::optional<BoardCoord> point_under_pointer(const BoardSquare& square, float px, float py);

// [SECTION] Colours, 8-bit RGBA

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// `board_color` scaled to bytes, each clamped and truncated.
Rgba background_colour(const std::array<float, 3>& board_color);

// [SECTION] Stones

inline constexpr int kShadedStoneDiscs = 31;
inline constexpr float kStoneRadiusShare = 0.4f;  // of the cell

// One disc of a shaded stone: k = 0 is the full stone, k = 30 a point of light up and to
// the left of the centre.
struct StoneDisc {
  float offset = 0.0f;  // subtracted from the centre on both axes
  float radius = 0.0f;
  std::uint8_t grey = 0;
};
StoneDisc shaded_stone_disc(int k, float stone_radius, Color colour);

// [SECTION] Count texts

// One separately laid-out part of a count text, placed by its left edge relative to the
// anchor's x.
struct TextPiece {
  std::string text;
  float left = 0.0f;
};
using TextWidth = std::function<float(std::string_view)>;

// The pieces of a count text centred on x = 0: "1.1k" becomes "1", "." and "1k", with the
// dot advancing only 30 % of its own width; any other text is one piece.
std::vector<TextPiece> count_text_pieces(std::string_view text, float cell, const TextWidth& width);

}  // namespace morvane

// The 26 canonical Renju openings, named by the first three moves.
//
// Black's first stone is on the centre and White's second next to it, either directly
// (on the same row or column: the 13 direct openings) or diagonally (the 13 indirect ones);
// Black's third stone, within two lines of the centre, names the opening. Every opening is
// the same under the eight board symmetries, so a line is matched in all of them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/point.h"
#include "core/position_keys.h"

namespace morvane {

enum class OpeningKind : std::uint8_t { Direct = 0, Indirect = 1 };

struct Opening {
  OpeningKind kind = OpeningKind::Direct;
  std::uint8_t number = 0;    // 1..13 within its kind, as players number them (D4, I6)
  const char* japanese = "";  // the usual name, "花月"
  const char* english = "";   // its usual transcription, "Kagetsu"
  Coord third{};              // Black's third stone from the centre (x right, y down), with
                              // White's second directly above (direct) or above right
  friend bool operator==(const Opening& a, const Opening& b) { return a.kind == b.kind && a.number == b.number; }
};

inline constexpr int kOpeningCount = 26;

// Direct 1..13, then indirect 1..13.
const std::array<Opening, kOpeningCount>& canonical_openings();

// The opening of a line by its first three moves, in any of the eight symmetries; nullopt
// for a line of fewer than three moves or one that starts otherwise.
std::optional<Opening> find_opening(std::span<const Point> moves);

// The three moves of an opening in the orientation of the table: centre, then White's
// stone above it (direct) or above and to the right (indirect), then Black's third.
std::array<Point, 3> opening_moves(const Opening& opening);

}  // namespace morvane

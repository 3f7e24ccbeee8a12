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
  std::uint8_t number = 0;  // 1..13 within its kind, as players number them (D4, I6)
  const char* name = "";    // its usual name in the Latin alphabet, "Kagetsu"
  Coord third{};            // Black's third stone from the centre (x right, y down), with
                            // White's second directly above (direct) or above right
  friend bool operator==(const Opening& a, const Opening& b) { return a.kind == b.kind && a.number == b.number; }
};

inline constexpr int kOpeningCount = 26;

// The opening of a line by its first three moves, in any of the eight symmetries; nullopt
// for a line of fewer than three moves or one that starts otherwise.
std::optional<Opening> find_opening(std::span<const Point> moves);

}  // namespace morvane

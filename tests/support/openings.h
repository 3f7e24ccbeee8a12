// The 26 openings as find_opening names them, for tests that go through all of them.
#pragma once

#include <array>

#include "core/openings.h"

namespace morvane {

// Direct 1..13, then indirect 1..13: every opening find_opening gives for a third stone
// within two lines of the centre.
const std::array<Opening, kOpeningCount>& canonical_openings();

// The three moves of an opening in the orientation of its table entry: centre, then
// White's stone above it (direct) or above and to the right (indirect), then Black's third.
std::array<Point, 3> opening_moves(const Opening& opening);

}  // namespace morvane

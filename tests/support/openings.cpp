#include "tests/support/openings.h"

#include <optional>

namespace morvane {
namespace {

constexpr int kCentre = kBoardSize / 2;

Point from_centre(Coord offset) { return Point::at(kCentre + offset.x, kCentre + offset.y); }

Coord second_offset(OpeningKind kind) { return kind == OpeningKind::Direct ? Coord{0, -1} : Coord{1, -1}; }

std::array<Opening, kOpeningCount> find_all_openings() {
  std::array<Opening, kOpeningCount> all{};
  for (const OpeningKind kind : {OpeningKind::Direct, OpeningKind::Indirect}) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const Point line[] = {from_centre({0, 0}), from_centre(second_offset(kind)), from_centre({dx, dy})};
        const std::optional<Opening> opening = find_opening(line);
        // A mirror image names the same opening; the table keeps the third stone it lists.
        if (!opening || opening->third != Coord{dx, dy}) continue;
        const int slot = (kind == OpeningKind::Direct ? 0 : kOpeningCount / 2) + opening->number - 1;
        if (slot >= 0 && slot < kOpeningCount) all[slot] = *opening;
      }
    }
  }
  return all;
}

}  // namespace

const std::array<Opening, kOpeningCount>& canonical_openings() {
  static const std::array<Opening, kOpeningCount> all = find_all_openings();
  return all;
}

std::array<Point, 3> opening_moves(const Opening& opening) {
  return {from_centre({0, 0}), from_centre(second_offset(opening.kind)), from_centre(opening.third)};
}

}  // namespace morvane

#include "core/openings.h"

namespace morvane {
namespace {

constexpr int kCentre = kBoardSize / 2;
constexpr Coord kDirectSecond{0, -1};
constexpr Coord kIndirectSecond{1, -1};

// Numbered row by row from the top, as the diagrams players learn from number them. Each
// third stone stands for itself and its mirror image in the line through the first two.
constexpr std::array<Opening, kOpeningCount> kOpenings = {{
    {OpeningKind::Direct, 1, "Kansei", {0, -2}},
    {OpeningKind::Direct, 2, "Keigetsu", {1, -2}},
    {OpeningKind::Direct, 3, "Sosei", {2, -2}},
    {OpeningKind::Direct, 4, "Kagetsu", {1, -1}},
    {OpeningKind::Direct, 5, "Zangetsu", {2, -1}},
    {OpeningKind::Direct, 6, "Ugetsu", {1, 0}},
    {OpeningKind::Direct, 7, "Kinsei", {2, 0}},
    {OpeningKind::Direct, 8, "Shogetsu", {0, 1}},
    {OpeningKind::Direct, 9, "Kyugetsu", {1, 1}},
    {OpeningKind::Direct, 10, "Shingetsu", {2, 1}},
    {OpeningKind::Direct, 11, "Zuisei", {0, 2}},
    {OpeningKind::Direct, 12, "Sangetsu", {1, 2}},
    {OpeningKind::Direct, 13, "Yusei", {2, 2}},
    {OpeningKind::Indirect, 1, "Chosei", {2, -2}},
    {OpeningKind::Indirect, 2, "Kyogetsu", {1, -2}},
    {OpeningKind::Indirect, 3, "Kosei", {0, -2}},
    {OpeningKind::Indirect, 4, "Suigetsu", {-1, -2}},
    {OpeningKind::Indirect, 5, "Ryusei", {-2, -2}},
    {OpeningKind::Indirect, 6, "Ungetsu", {0, -1}},
    {OpeningKind::Indirect, 7, "Hogetsu", {-1, -1}},
    {OpeningKind::Indirect, 8, "Rangetsu", {-2, -1}},
    {OpeningKind::Indirect, 9, "Gingetsu", {-1, 0}},
    {OpeningKind::Indirect, 10, "Myojo", {-2, 0}},
    {OpeningKind::Indirect, 11, "Shagetsu", {-1, 1}},
    {OpeningKind::Indirect, 12, "Meigetsu", {-2, 1}},
    {OpeningKind::Indirect, 13, "Suisei", {-2, 2}},
}};

Point from_centre(Coord offset) { return Point::at(kCentre + offset.x, kCentre + offset.y); }

}  // namespace

std::optional<Opening> find_opening(std::span<const Point> moves) {
  if (moves.size() < 3 || moves[0] != from_centre({0, 0})) return std::nullopt;
  for (Symmetry t = 0; t < kSymmetryCount; ++t) {
    const Coord second = transform(t, moves[1].x(), moves[1].y());
    const Coord third = transform(t, moves[2].x(), moves[2].y());
    const Coord second_offset{second.x - kCentre, second.y - kCentre};
    const Coord third_offset{third.x - kCentre, third.y - kCentre};
    OpeningKind kind;
    if (second_offset == kDirectSecond) {
      kind = OpeningKind::Direct;
    } else if (second_offset == kIndirectSecond) {
      kind = OpeningKind::Indirect;
    } else {
      continue;
    }
    for (const Opening& opening : kOpenings) {
      if (opening.kind == kind && opening.third == third_offset) return opening;
    }
  }
  return std::nullopt;
}

}  // namespace morvane

#include "core/openings.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/position_keys.h"
#include "tests/core/board_notation.h"
#include "tests/support/openings.h"

namespace morvane {
namespace {

using namespace testing_notation;

std::vector<Point> transformed(const std::vector<Point>& moves, Symmetry t) {
  std::vector<Point> out;
  for (const Point p : moves) {
    const Coord c = transform(t, p.x(), p.y());
    out.push_back(Point::at(c.x, c.y));
  }
  return out;
}

std::string label(const Opening& o) {
  std::string text(o.kind == OpeningKind::Direct ? "D" : "I");
  text.append(std::to_string(o.number)).append(" ").append(o.name);
  return text;
}

TEST(Openings, NamedAsPlayersKnowThem) {
  struct Case {
    const char* moves;
    const char* name;
  };
  const Case cases[] = {
      {"h8 h9 h10", "D1 Kansei"},     {"h8 h9 i9", "D4 Kagetsu"},     {"h8 h9 i8", "D6 Ugetsu"},
      {"h8 h9 j8", "D7 Kinsei"},      {"h8 h9 h7", "D8 Shogetsu"},    {"h8 h9 i7", "D9 Kyugetsu"},
      {"h8 h9 j7", "D10 Shingetsu"},  {"h8 h9 h6", "D11 Zuisei"},     {"h8 h9 j6", "D13 Yusei"},
      {"h8 i9 j10", "I1 Chosei"},     {"h8 i9 h9", "I6 Ungetsu"},     {"h8 i9 g9", "I7 Hogetsu"},
      {"h8 i9 g7", "I11 Shagetsu"},   {"h8 i9 f6", "I13 Suisei"},
      // The same openings turned and mirrored, and with later moves after them.
      {"h8 g8 g9", "D4 Kagetsu"},     {"h8 h7 g8", "D6 Ugetsu"},      {"h8 g7 g8", "I6 Ungetsu"},
      {"h8 g9 j6", "I13 Suisei"},     {"h8 i9 j6", "I5 Ryusei"},      {"h8 g9 j10", "I5 Ryusei"},
      {"h8 g8 i8", "D8 Shogetsu"},    {"h8 h7 g9", "D9 Kyugetsu"},    {"h8 i8 g6", "D10 Shingetsu"},
      {"h8 h9 i9 a1 a2", "D4 Kagetsu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    const std::optional<Opening> opening = find_opening(points_named(c.moves));
    ASSERT_TRUE(opening.has_value());
    EXPECT_EQ(label(*opening), c.name);
  }
}

TEST(Openings, OtherLinesHaveNoName) {
  for (const char* moves : {"", "h8", "h8 h9", "h8 h10 i9", "h8 h9 k8", "h8 h9 h12", "g8 g9 h9", "a1 a2 a3",
                            "h8 i10 i9", "h9 h8 i9"}) {
    SCOPED_TRACE(moves);
    EXPECT_FALSE(find_opening(points_named(moves)).has_value());
  }
}

// Each opening, in each of the eight symmetries, is found under its own name.
TEST(Openings, EveryOpeningInEverySymmetry) {
  for (const Opening& opening : canonical_openings()) {
    const std::array<Point, 3> moves = opening_moves(opening);
    for (Symmetry t = 0; t < kSymmetryCount; ++t) {
      SCOPED_TRACE(label(opening) + " symmetry " + std::to_string(t));
      const std::optional<Opening> found = find_opening(transformed({moves.begin(), moves.end()}, t));
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, opening);
    }
  }
}

// With the first two stones in place, the 23 free points within two lines of the centre
// are the 13 openings of that kind and their mirror images: nothing missing, nothing twice.
TEST(Openings, ThirdMovesCoverTheSquareAroundTheCentre) {
  for (const char* second : {"h9", "i9", "g8", "g7", "h7", "i7", "i8", "g9"}) {
    SCOPED_TRACE(second);
    std::set<std::string> names;
    int named = 0;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const Point third = Point::at(7 + dx, 7 + dy);
        if (third == point_named("h8") || third == point_named(second)) continue;
        const std::vector<Point> line = {point_named("h8"), point_named(second), third};
        const std::optional<Opening> o = find_opening(line);
        ASSERT_TRUE(o.has_value()) << name_of(third);
        names.insert(label(*o));
        ++named;
      }
    }
    EXPECT_EQ(named, 23);
    EXPECT_EQ(names.size(), 13u);
  }
}

}  // namespace
}  // namespace morvane

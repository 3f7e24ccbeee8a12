#include "core/position_keys.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace morvane {
namespace {

std::uint64_t lcg_step(std::uint64_t s) { return s * 0x5851F42D4C957F2DULL + 1; }

TEST(ZobristKeys, BaseTableFollowsTheGeneratorInPointColourOrder) {
  const auto& z = ZobristKeys::instance();
  std::uint64_t s = 0x123456789ABCDEF0ULL;
  const std::uint64_t s1 = s = lcg_step(s);
  const std::uint64_t s2 = s = lcg_step(s);
  const std::uint64_t s3 = s = lcg_step(s);
  EXPECT_EQ(z.symmetric(0, 0, Color::Black), s1);
  EXPECT_EQ(z.symmetric(0, 0, Color::White), s2);
  EXPECT_EQ(z.symmetric(1, 0, Color::Black), s3);
  // The last entry is s450.
  s = 0x123456789ABCDEF0ULL;
  for (int i = 0; i < 450; ++i) s = lcg_step(s);
  EXPECT_EQ(z.symmetric(224, 0, Color::White), s);
  // Pinned value so that a change of generator or order can never pass unnoticed.
  EXPECT_EQ(z.symmetric(0, 0, Color::Black), 0x123456789ABCDEF0ULL * 0x5851F42D4C957F2DULL + 1);
}

TEST(ZobristKeys, SymmetricEntryIsTheBaseKeyOfTheImagePoint) {
  const auto& z = ZobristKeys::instance();
  for (int p = 0; p < kPointCount; p += 7) {
    for (Symmetry t = 0; t < 8; ++t) {
      const Coord q = transform(t, p % 15, p / 15);
      EXPECT_EQ(z.symmetric(p, t, Color::White), z.symmetric(q.x + 15 * q.y, 0, Color::White));
    }
  }
}

TEST(ZobristKeys, ConcurrentFirstUseSeesOneTable) {
  std::vector<const ZobristKeys*> seen(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { seen[i] = &ZobristKeys::instance(); });
  for (auto& t : threads) t.join();
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(Symmetry, TransformsMatchTheirDefinitions) {
  struct Case {
    Symmetry t;
    Coord image;  // of (1, 2)
  };
  const Case cases[] = {{0, {1, 2}}, {1, {2, 13}}, {2, {13, 12}}, {3, {12, 1}},
                        {4, {1, 12}}, {5, {2, 1}},  {6, {13, 2}},  {7, {12, 13}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.t));
    EXPECT_EQ(transform(c.t, 1, 2), c.image);
  }
}

TEST(Symmetry, InverseAndComposeAgreeWithApplyingTransforms) {
  for (Symmetry a = 0; a < 8; ++a) {
    EXPECT_EQ(compose(inverse(a), a), 0) << int(a);
    const Coord back = transform(inverse(a), transform(a, 3, 9).x, transform(a, 3, 9).y);
    EXPECT_EQ(back, (Coord{3, 9}));
    for (Symmetry b = 0; b < 8; ++b) {
      const Symmetry ab = compose(a, b);
      for (int p = 0; p < kPointCount; p += 11) {
        const Coord after_b = transform(b, p % 15, p / 15);
        EXPECT_EQ(transform(ab, p % 15, p / 15), transform(a, after_b.x, after_b.y));
      }
    }
  }
}

std::vector<Point> line(std::initializer_list<std::pair<int, int>> xy) {
  std::vector<Point> out;
  for (auto [x, y] : xy) out.push_back(Point::at(x, y));
  return out;
}

TEST(PositionKey, SamePositionBySymmetryOrMoveOrderHasTheSameKey) {
  const auto original = line({{7, 7}, {8, 6}, {6, 8}, {10, 3}});
  const auto reordered = line({{6, 8}, {10, 3}, {7, 7}, {8, 6}});
  EXPECT_EQ(canonical_key(original), canonical_key(reordered));
  for (Symmetry t = 0; t < 8; ++t) {
    std::vector<Point> image;
    for (Point p : original) {
      const Coord q = transform(t, p.x(), p.y());
      image.push_back(Point::at(q.x, q.y));
    }
    EXPECT_EQ(canonical_key(image), canonical_key(original)) << int(t);
  }
  // Colours exchanged: a different position.
  const auto swapped = line({{8, 6}, {7, 7}, {10, 3}, {6, 8}});
  EXPECT_NE(canonical_key(swapped), canonical_key(original));
}

TEST(PositionKey, EmptyBoardIsZeroAndIncrementalUpdatesMatchRecomputation) {
  EXPECT_EQ(canonical_key({}), 0u);
  std::mt19937 rng(7);
  std::vector<Point> moves;
  SymmetricKeys running{};
  for (int i = 0; i < 60; ++i) {
    const Point p{static_cast<std::uint8_t>(rng() % kPointCount)};
    bool taken = false;
    for (Point q : moves) taken |= q == p;
    if (taken) continue;
    add_stone(running, p.x(), p.y(), static_cast<Color>(moves.size() & 1));
    moves.push_back(p);
    EXPECT_EQ(running, position_keys(moves));
  }
  while (!moves.empty()) {
    const Point p = moves.back();
    moves.pop_back();
    // XOR: the same stone added again is taken out.
    add_stone(running, p.x(), p.y(), static_cast<Color>(moves.size() & 1));
    EXPECT_EQ(running, position_keys(moves));
  }
  EXPECT_EQ(running, SymmetricKeys{});
}

TEST(PositionKey, StonesOffTheBoardAreNeverHashed) {
  SymmetricKeys keys{};
  add_stone(keys, 15, 3, Color::Black);
  add_stone(keys, 3, 15, Color::White);
  EXPECT_EQ(keys, SymmetricKeys{});
}

}  // namespace
}  // namespace morvane

#include "core/position_index.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace morvane {
namespace {

TEST(PositionIndex, KeyZeroIsAnOrdinaryKey) {
  PositionIndex index;
  EXPECT_EQ(index.find(0), kNoNode);
  index.set(0, 0);
  EXPECT_EQ(index.find(0), 0u);
  index.set(0, 7);
  EXPECT_EQ(index.find(0), 7u);
  EXPECT_EQ(index.size(), 1u);
  index.erase(0);
  EXPECT_EQ(index.find(0), kNoNode);
  EXPECT_EQ(index.size(), 0u);
}

// Random inserts, overwrites and erases against a reference map, with keys crowded into
// few home slots so that erasing inside long probe runs is exercised.
TEST(PositionIndex, AgreesWithAReferenceMapUnderChurn) {
  for (bool crowded : {false, true}) {
    SCOPED_TRACE(crowded);
    PositionIndex index;
    std::unordered_map<std::uint64_t, NodeIndex> reference;
    std::mt19937_64 rng(crowded ? 3 : 4);
    for (int step = 0; step < 200000; ++step) {
      std::uint64_t key = rng();
      if (crowded) key = (key % 512) << 50;  // many keys share their top bits
      const int op = static_cast<int>(rng() % 3);
      if (op < 2) {
        const auto node = static_cast<NodeIndex>(rng() % 1000000);
        index.set(key, node);
        reference[key] = node;
      } else {
        index.erase(key);
        reference.erase(key);
      }
      if (step % 1000 == 0) {
        ASSERT_EQ(index.size(), reference.size());
        for (const auto& [k, v] : reference) ASSERT_EQ(index.find(k), v);
      }
    }
    for (const auto& [k, v] : reference) ASSERT_EQ(index.find(k), v);
  }
}

TEST(PositionIndex, ReserveKeepsContents) {
  PositionIndex index;
  for (std::uint64_t k = 1; k <= 100; ++k) index.set(k * 0x9E3779B97F4A7C15ULL, static_cast<NodeIndex>(k));
  index.reserve(100000);
  for (std::uint64_t k = 1; k <= 100; ++k) EXPECT_EQ(index.find(k * 0x9E3779B97F4A7C15ULL), k);
}

}  // namespace
}  // namespace morvane

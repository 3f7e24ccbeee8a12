#include "core/flat_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// Sends every key to one of three hashes, so probe runs are long and keys with equal
// tags meet all the time.
struct ThreeHashes {
  std::size_t operator()(std::uint64_t key) const { return key % 3; }
};

TEST(FlatMap, FindsWhatWasStoredAndOverwrites) {
  FlatMap<std::uint64_t, std::uint32_t> map;
  EXPECT_EQ(map.find(0), nullptr);
  EXPECT_TRUE(map.empty());
  // 0 is also what a free slot's key holds: it must still be an ordinary key.
  map[0] = 5;
  map[42] = 7;
  ASSERT_NE(map.find(0), nullptr);
  EXPECT_EQ(*map.find(0), 5u);
  EXPECT_EQ(*map.find(42), 7u);
  EXPECT_EQ(map.find(1), nullptr);
  map[42] = 8;
  *map.find(0) = 6;
  EXPECT_EQ(*map.find(42), 8u);
  EXPECT_EQ(*map.find(0), 6u);
  EXPECT_EQ(map.size(), 2u);
  // A key met for the first time through operator[] reads as a default value.
  EXPECT_EQ(map[9], 0u);
  EXPECT_EQ(map.size(), 3u);
}

// Many keys against a reference map, through every growth of the table, both with a hash
// that spreads keys and with one that crowds them into three probe runs.
template <class Hash>
void check_against_reference(int key_count, std::uint64_t seed) {
  FlatMap<std::uint64_t, std::uint64_t, Hash> map;
  std::map<std::uint64_t, std::uint64_t> reference;
  std::mt19937_64 rng(seed);
  for (int step = 0; step < key_count * 2; ++step) {
    // Half the steps overwrite an earlier key.
    const std::uint64_t key = rng() % static_cast<std::uint64_t>(key_count);
    const std::uint64_t value = rng();
    map[key] = value;
    reference[key] = value;
    ASSERT_EQ(map.size(), reference.size());
  }
  for (const auto& [key, value] : reference) {
    const std::uint64_t* found = map.find(key);
    ASSERT_NE(found, nullptr) << key;
    ASSERT_EQ(*found, value) << key;
  }
  for (std::uint64_t absent = key_count; absent < static_cast<std::uint64_t>(key_count) + 100; ++absent) {
    ASSERT_EQ(map.find(absent), nullptr) << absent;
  }
}

TEST(FlatMap, AgreesWithAReferenceMapThroughGrowth) {
  check_against_reference<std::hash<std::uint64_t>>(100000, 1);
  check_against_reference<ThreeHashes>(3000, 2);
}

TEST(FlatMap, ForEachVisitsEveryEntryOnceAndClearEmpties) {
  FlatMap<std::uint32_t, std::vector<int>, ThreeHashes> map;
  for (std::uint32_t key = 0; key < 50; ++key) map[key].push_back(static_cast<int>(key) * 2);
  std::map<std::uint32_t, int> seen;
  map.for_each([&](std::uint32_t key, const std::vector<int>& values) {
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], static_cast<int>(key) * 2);
    ++seen[key];
  });
  EXPECT_EQ(seen.size(), 50u);
  for (const auto& [key, times] : seen) EXPECT_EQ(times, 1) << key;

  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find(7), nullptr);
  map.for_each([](std::uint32_t, const std::vector<int>&) { ADD_FAILURE() << "visited after clear()"; });
  // Usable again, with values built afresh rather than left over.
  EXPECT_TRUE(map[7].empty());
  EXPECT_EQ(map.size(), 1u);
}

// Views found by content, whatever storage they point at: the database writer looks up
// a scratch buffer's view and stores one into its own copy of the key.
TEST(FlatMap, StringViewKeysCompareByContent) {
  const std::vector<std::string> stored = {"", "a", "ab", "abcdefgh", "abcdefghi", std::string("\0x", 2)};
  FlatMap<std::string_view, std::size_t> map;
  for (std::size_t i = 0; i < stored.size(); ++i) map[std::string_view(stored[i])] = i;
  EXPECT_EQ(map.size(), stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const std::string copy = stored[i];
    const std::size_t* found = map.find(std::string_view(copy));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(*found, i);
  }
  const std::string_view absent_keys[] = {"b", "abc", "abcdefgh ", std::string_view("\0", 1)};
  for (std::string_view absent : absent_keys) {
    EXPECT_EQ(map.find(absent), nullptr) << absent;
  }
}

}  // namespace
}  // namespace morvane

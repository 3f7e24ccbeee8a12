#include "formats/position_indexer.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace morvane {
namespace {

// A tree whose arena holds `count` nodes with the given keys, the root (key 0) indexed.
RecordTreeBuilder tree_with_keys(const std::vector<PositionKey>& keys) {
  RecordTreeBuilder tree(RecordTree::root_only());
  tree.nodes().reserve(keys.size() + 1);
  for (PositionKey key : keys) {
    RecordNode node;
    node.key = key;
    tree.nodes().push_back(node);
  }
  return tree;
}

// Indexes every node but the root, in order, the way the mode says.
RecordTree index_all(const std::vector<PositionKey>& keys, PositionIndexer::Mode mode,
                     std::size_t announced) {
  RecordTreeBuilder tree = tree_with_keys(keys);
  PositionIndexer indexer(tree, announced, mode);
  for (NodeIndex n = 1; n < tree.nodes().size(); ++n) indexer.add(n, tree.nodes()[n].key);
  indexer.finish();
  return std::move(tree).finish();
}

// Node by node as added: the index gives each node the one it replaced.
RecordTree reference_index(const std::vector<PositionKey>& keys) {
  RecordTreeBuilder tree = tree_with_keys(keys);
  for (NodeIndex n = 1; n < tree.nodes().size(); ++n) {
    tree.nodes()[n].same_position_next = tree.position_index().exchange(tree.nodes()[n].key, n);
  }
  return std::move(tree).finish();
}

void expect_same_index(const RecordTree& actual, const RecordTree& expected, const std::vector<PositionKey>& keys) {
  ASSERT_EQ(actual.nodes().size(), expected.nodes().size());
  std::size_t differing_links = 0;
  for (NodeIndex n = 0; n < actual.nodes().size(); ++n) {
    differing_links += actual.nodes()[n].same_position_next != expected.nodes()[n].same_position_next ? 1 : 0;
  }
  EXPECT_EQ(differing_links, 0u);
  EXPECT_EQ(actual.position_index().size(), expected.position_index().size());
  std::size_t differing_heads = 0;
  for (PositionKey key : keys) differing_heads += actual.position_index().find(key) != expected.position_index().find(key);
  EXPECT_EQ(differing_heads, 0u);
  EXPECT_EQ(actual.position_index().find(0), expected.position_index().find(0));
}

// Keys drawn from `distinct` values, so that chains grow long when `distinct` is small;
// about one in fifty is the empty board's key, whose chain starts at the root.
std::vector<PositionKey> random_keys(std::size_t count, std::size_t distinct, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<PositionKey> values(distinct);
  for (PositionKey& v : values) v = random();
  std::vector<PositionKey> keys(count);
  for (PositionKey& k : keys) k = random() % 50 == 0 ? 0 : values[random() % distinct];
  return keys;
}

TEST(PositionIndexer, BulkLoadingGivesTheSameChainsAsIndexingNodeByNode) {
  struct Case {
    const char* name;
    std::size_t nodes;
    std::size_t distinct;
    std::size_t announced;
    PositionIndexer::Mode mode;
  };
  const Case cases[] = {
      {"small table, two ranges, long chains", 3'000, 40, 3'000, PositionIndexer::Mode::Bulk},
      {"small table filled with distinct keys", 5'000, 5'000, 5'000, PositionIndexer::Mode::Bulk},
      {"more nodes than announced", 12'000, 9'000, 2'000, PositionIndexer::Mode::Bulk},
      {"large enough for the second thread", 400'000, 300'000, 400'000, PositionIndexer::Mode::BySize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PositionKey> keys = random_keys(c.nodes, c.distinct, c.nodes);
    expect_same_index(index_all(keys, c.mode, c.announced), reference_index(keys), keys);
  }
}

TEST(PositionIndexer, KeysCrowdingTheEndOfARangeProbeOnIntoTheNext) {
  // Every key starts probing in the last slots of the first range, or of the table, so
  // their probes must go on into the next range or wrap around to the first slot.
  const std::size_t announced = 4'000;
  PositionIndex sizing;
  sizing.reserve(announced);
  const int slot_bits = sizing.slot_bits();
  const std::size_t slots = sizing.slot_count();
  std::mt19937_64 random(7);
  std::vector<PositionKey> crowded;
  while (crowded.size() < 300) {
    const PositionKey key = random();
    const std::size_t home = PositionIndex::range_of(key, slot_bits);
    if (home + 4 >= slots / 2 && home < slots / 2) crowded.push_back(key);
    if (home + 4 >= slots) crowded.push_back(key);
  }
  std::vector<PositionKey> keys;
  for (int round = 0; round < 3; ++round) keys.insert(keys.end(), crowded.begin(), crowded.end());
  expect_same_index(index_all(keys, PositionIndexer::Mode::Bulk, announced), reference_index(keys), keys);
}

TEST(PositionIndexer, AnIndexerLeftUnfinishedStopsItsThread) {
  const std::vector<PositionKey> keys = random_keys(300'000, 1'000, 3);
  RecordTreeBuilder tree = tree_with_keys(keys);
  {
    PositionIndexer indexer(tree, keys.size(), PositionIndexer::Mode::BySize);
    for (NodeIndex n = 1; n < 1'000; ++n) indexer.add(n, tree.nodes()[n].key);
  }
  SUCCEED();
}

}  // namespace
}  // namespace morvane

// Loading the position index in bulk must give the same index and chains as indexing the
// nodes one by one, whatever the keys and however far the announced count is off. Keys
// come from a few hashes crowded around the places where probes cross a range or wrap
// around the table, so that those paths run often.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "formats/position_indexer.h"

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;  // the index's hash multiplier

// The multiplicative inverse modulo 2^64, by Newton's iteration.
constexpr std::uint64_t inverse(std::uint64_t a) {
  std::uint64_t x = a;
  for (int i = 0; i < 6; ++i) x *= 2 - a * x;
  return x;
}
static_assert(inverse(kGolden) * kGolden == 1);

// The key whose hash is `hash`.
std::uint64_t key_with_hash(std::uint64_t hash) { return hash * inverse(kGolden); }

// Byte b: its low two bits pick a crowding point (the table's start, the middle where two
// ranges meet, a quarter, or the end), its other bits how far before that point.
std::uint64_t crowded_key(std::uint8_t b) {
  static constexpr std::uint64_t kPoints[] = {0, std::uint64_t{1} << 63, std::uint64_t{1} << 62, 0};
  const std::uint64_t before = (static_cast<std::uint64_t>(b >> 2) + 1) << 47;
  return key_with_hash(kPoints[b & 3] - before);
}

void fail(const char* what) {
  std::fputs(what, stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t announced = std::size_t{data[0]} * 64 + data[1];
  morvane::RecordTreeBuilder bulk(morvane::RecordTree::root_only());
  morvane::RecordTreeBuilder reference(morvane::RecordTree::root_only());
  for (std::size_t i = 2; i < size; ++i) {
    morvane::RecordNode node;
    node.key = data[i] == 0xFF ? 0 : crowded_key(data[i]);
    bulk.nodes().push_back(node);
    reference.nodes().push_back(node);
  }
  {
    morvane::PositionIndexer indexer(bulk, announced, morvane::PositionIndexer::Mode::Bulk);
    for (morvane::NodeIndex n = 1; n < bulk.nodes().size(); ++n) indexer.add(n, bulk.nodes()[n].key);
    indexer.finish();
  }
  for (morvane::NodeIndex n = 1; n < reference.nodes().size(); ++n) {
    reference.nodes()[n].same_position_next = reference.position_index().exchange(reference.nodes()[n].key, n);
  }
  if (bulk.position_index().size() != reference.position_index().size()) fail("index sizes differ\n");
  for (morvane::NodeIndex n = 0; n < bulk.nodes().size(); ++n) {
    if (bulk.nodes()[n].same_position_next != reference.nodes()[n].same_position_next) fail("chain links differ\n");
    const std::uint64_t key = bulk.nodes()[n].key;
    if (bulk.position_index().find(key) != reference.position_index().find(key)) fail("chain heads differ\n");
  }
  return 0;
}

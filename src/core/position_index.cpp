#include "core/position_index.h"

#include <algorithm>
#include <bit>

namespace morvane {

namespace {
// Linear probing stays short up to about 70 % fill.
constexpr std::size_t kMaxLoadNumerator = 7;
constexpr std::size_t kMaxLoadDenominator = 10;
constexpr std::size_t kMinCapacity = 16;
}  // namespace

void PositionIndex::set(std::uint64_t key, NodeIndex node) {
  if ((size_ + 1) * kMaxLoadDenominator > slots_.size() * kMaxLoadNumerator) {
    rehash(slots_.empty() ? kMinCapacity : slots_.size() * 2);
  }
  for (std::size_t i = home(key);; i = (i + 1) & mask_) {
    Slot& s = slots_[i];
    if (s.node == kNoNode) {
      s = {key, node};
      ++size_;
      return;
    }
    if (s.key == key) {
      s.node = node;
      return;
    }
  }
}

void PositionIndex::erase(std::uint64_t key) {
  if (slots_.empty()) return;
  std::size_t i = home(key);
  for (;; i = (i + 1) & mask_) {
    if (slots_[i].node == kNoNode) return;
    if (slots_[i].key == key) break;
  }
  // Backward-shift deletion: move later members of the probe run into the hole so no
  // tombstones are needed and lookups stay exact.
  std::size_t hole = i;
  for (std::size_t j = (hole + 1) & mask_;; j = (j + 1) & mask_) {
    if (slots_[j].node == kNoNode) break;
    const std::size_t want = home(slots_[j].key);
    // The slot may move into the hole unless its home lies cyclically in (hole, j].
    const bool home_between = hole <= j ? (want > hole && want <= j) : (want > hole || want <= j);
    if (!home_between) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole].node = kNoNode;
  --size_;
}

void PositionIndex::reserve(std::size_t count) {
  const std::size_t needed = count * kMaxLoadDenominator / kMaxLoadNumerator + 1;
  if (needed > slots_.size()) rehash(std::bit_ceil(std::max(needed, kMinCapacity)));
}

void PositionIndex::clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  mask_ = 0;
  shift_ = 64;
  size_ = 0;
}

void PositionIndex::rehash(std::size_t capacity) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{0, kNoNode});
  mask_ = capacity - 1;
  shift_ = 64 - std::countr_zero(capacity);
  size_ = 0;
  for (const Slot& s : old) {
    if (s.node != kNoNode) set(s.key, s.node);
  }
}

}  // namespace morvane

#include "core/position_index.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>

namespace morvane {

namespace {
// Linear probing stays short up to about 70 % fill.
constexpr std::size_t kMaxLoadNumerator = 7;
constexpr std::size_t kMaxLoadDenominator = 10;
constexpr std::size_t kMinCapacity = 16;
}  // namespace

void PositionIndex::SlotsDeleter::operator()(Slot* slots) const { std::free(slots); }

void PositionIndex::set(std::uint64_t key, NodeIndex node) {
  if ((size_ + 1) * kMaxLoadDenominator > capacity_ * kMaxLoadNumerator) {
    rehash(capacity_ == 0 ? kMinCapacity : capacity_ * 2);
  }
  NodeIndex previous = kNoNode;
  if (probe(key, node, home(key), previous)) ++size_;
}

void PositionIndex::erase(std::uint64_t key) {
  if (capacity_ == 0) return;
  std::size_t i = home(key);
  for (;; i = (i + 1) & mask_) {
    if (slots_[i].stored == kEmpty) return;
    if (slots_[i].key() == key) break;
  }
  // Backward-shift deletion: move later members of the probe run into the hole so no
  // tombstones are needed and lookups stay exact.
  std::size_t hole = i;
  for (std::size_t j = (hole + 1) & mask_;; j = (j + 1) & mask_) {
    if (slots_[j].stored == kEmpty) break;
    const std::size_t want = home(slots_[j].key());
    // The slot may move into the hole unless its home lies cyclically in (hole, j].
    const bool home_between = hole <= j ? (want > hole && want <= j) : (want > hole || want <= j);
    if (!home_between) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole].stored = kEmpty;
  --size_;
}

void PositionIndex::reserve(std::size_t count) {
  const std::size_t needed = count * kMaxLoadDenominator / kMaxLoadNumerator + 1;
  if (needed > capacity_) rehash(std::bit_ceil(std::max(needed, kMinCapacity)));
}

void PositionIndex::clear() {
  slots_.reset();
  capacity_ = 0;
  mask_ = 0;
  shift_ = 64;
  size_ = 0;
}

void PositionIndex::rehash(std::size_t capacity) {
  auto old = std::move(slots_);
  const std::size_t old_capacity = capacity_;
  // calloc: a large table is a fresh mapping, zero already, so it is not written twice.
  Slot* fresh = static_cast<Slot*>(std::calloc(capacity, sizeof(Slot)));
  if (fresh == nullptr) throw std::bad_alloc();
  slots_.reset(fresh);
  capacity_ = capacity;
  mask_ = capacity - 1;
  shift_ = 64 - std::countr_zero(capacity);
  size_ = 0;
  for (std::size_t i = 0; i < old_capacity; ++i) {
    if (old[i].stored != kEmpty) set(old[i].key(), old[i].stored - 1);
  }
}

}  // namespace morvane

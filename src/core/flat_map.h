// FlatMap: the hash map for the tree's memo of subtree sizes, the text pool's index and
// the side tables of the database reader and writer. None of them erases single entries
// or needs stable addresses, so a small open-addressing table serves them all.
//
// Linear probing over a power-of-two array of slots, grown by doubling at 70 % fill, as
// in PositionIndex. Beside the slots lies one tag byte per slot: 0 for a free slot, else
// seven bits of the key's hash with the top bit set. A probe walks the tags, which pack
// 64 slots to a cache line, and compares keys only where a tag matches, so a string key
// is seldom compared byte by byte and a free slot needs no reserved key. Free slots hold
// default-constructed keys and values, so both must be default-constructible.
//
// The hash is multiplied by 2^64 / phi before use and its top bits pick the home slot:
// std::hash of an integer is the integer itself, and node indices counting up one by one
// would otherwise crowd into neighbouring slots.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace morvane {

template <class Key, class Value, class Hash = std::hash<Key>>
class FlatMap {
 public:
  // The value stored for the key, or null. Valid until the next insertion or clear().
  const Value* find(const Key& key) const {
    if (size_ == 0) return nullptr;
    const std::size_t i = probe(key, mixed_hash(key));
    return tags_[i] == kFree ? nullptr : &slots_[i].value;
  }
  Value* find(const Key& key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

  // The value stored for the key, default-constructed first if the key is new.
  Value& operator[](const Key& key) {
    if ((size_ + 1) * kMaxLoadDenominator > slots_.size() * kMaxLoadNumerator) grow();
    const std::uint64_t mixed = mixed_hash(key);
    const std::size_t i = probe(key, mixed);
    if (tags_[i] == kFree) {
      tags_[i] = tag_of(mixed);
      slots_[i].key = key;
      ++size_;
    }
    return slots_[i].value;
  }

  // Calls visit(key, value) for every entry, in no particular order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (tags_[i] != kFree) visit(slots_[i].key, slots_[i].value);
    }
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Forgets every entry and gives back the memory.
  void clear() { *this = FlatMap(); }

 private:
  struct Slot {
    Key key{};
    Value value{};
  };
  static constexpr std::uint8_t kFree = 0;
  static constexpr std::size_t kMaxLoadNumerator = 7;
  static constexpr std::size_t kMaxLoadDenominator = 10;
  static constexpr std::size_t kMinCapacity = 16;

  static std::uint64_t mixed_hash(const Key& key) {
    return static_cast<std::uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ULL;
  }
  std::size_t home_of(std::uint64_t mixed) const { return static_cast<std::size_t>(mixed >> shift_); }
  // The seven bits just below those that pick the home slot: keys sharing a home slot
  // still differ there.
  std::uint8_t tag_of(std::uint64_t mixed) const {
    return static_cast<std::uint8_t>(0x80 | ((mixed >> (shift_ - 7)) & 0x7F));
  }

  // The slot holding the key, or the free slot that ends its probe.
  std::size_t probe(const Key& key, std::uint64_t mixed) const {
    const std::uint8_t tag = tag_of(mixed);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home_of(mixed);; i = (i + 1) & mask) {
      if (tags_[i] == kFree || (tags_[i] == tag && slots_[i].key == key)) return i;
    }
  }

  void grow() {
    const std::size_t capacity = slots_.empty() ? kMinCapacity : slots_.size() * 2;
    std::vector<std::uint8_t> old_tags = std::exchange(tags_, std::vector<std::uint8_t>(capacity, kFree));
    std::vector<Slot> old_slots = std::exchange(slots_, std::vector<Slot>(capacity));
    shift_ = 64 - std::countr_zero(capacity);
    for (std::size_t j = 0; j < old_slots.size(); ++j) {
      if (old_tags[j] == kFree) continue;
      // The keys are distinct, so the first free slot of the probe is the key's.
      const std::uint64_t mixed = mixed_hash(old_slots[j].key);
      std::size_t i = home_of(mixed);
      while (tags_[i] != kFree) i = (i + 1) & (capacity - 1);
      tags_[i] = tag_of(mixed);
      slots_[i] = std::move(old_slots[j]);
    }
  }

  std::vector<std::uint8_t> tags_;
  std::vector<Slot> slots_;
  int shift_ = 64;  // 64 - log2 of the slot count
  std::size_t size_ = 0;
};

}  // namespace morvane

// PositionIndex: position key -> newest node of that position.
//
// Libraries reach tens of millions of nodes and the reader inserts one key per node, so
// this is an open-addressing table with linear probing over one flat array of 12-byte
// (key, node) slots: one cache line per lookup in the common case. Keys are Zobrist
// hashes, already uniformly spread, so a cheap multiply suffices to pick the slot. Key 0
// (the empty board) is a valid key; a slot holds its node plus one, so that an all-zero
// slot is empty and a new table needs no writing before use.
//
// Bulk loading: the top bits of a key's hash pick its home slot, so the keys whose hashes
// share their top `bits` bits all start probing inside one slot range of the table.
// Loading keys range by range keeps every probe in the cache, and threads may load
// disjoint ranges at once with exchange_below(), which never probes past its range.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace morvane {

using NodeIndex = std::uint32_t;
inline constexpr NodeIndex kNoNode = 0xFFFFFFFF;

class PositionIndex {
 public:
  PositionIndex() = default;
  PositionIndex(PositionIndex&&) noexcept = default;
  PositionIndex& operator=(PositionIndex&&) noexcept = default;

  // The newest node with this key, or kNoNode.
  NodeIndex find(std::uint64_t key) const {
    if (capacity_ == 0) return kNoNode;
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.stored == kEmpty) return kNoNode;
      if (s.key() == key) return s.stored - 1;
    }
  }
  bool contains(std::uint64_t key) const { return find(key) != kNoNode; }
  // Starts loading the key's first slot into the cache, for a find() a little later:
  // lookups of keys known ahead can then wait for memory together.
  void prefetch(std::uint64_t key) const {
#if defined(__GNUC__) || defined(__clang__)
    if (capacity_ != 0) __builtin_prefetch(&slots_[home(key)]);
#else
    (void)key;
#endif
  }

  void set(std::uint64_t key, NodeIndex node);  // node must not be kNoNode
  // set() that also returns the node it replaced (kNoNode for a new key), in one probe.
  NodeIndex exchange(std::uint64_t key, NodeIndex node) {
    if ((size_ + 1) * 10 > capacity_ * 7) {  // at set()'s 70 % fill: let it grow the table
      const NodeIndex previous = find(key);
      set(key, node);
      return previous;
    }
    NodeIndex previous = kNoNode;
    if (probe(key, node, home(key), previous)) ++size_;
    return previous;
  }
  void erase(std::uint64_t key);
  void reserve(std::size_t count);
  void clear();
  std::size_t size() const { return size_; }

  // Bulk loading, after reserve() made room for every key to come.
  std::size_t slot_count() const { return capacity_; }
  // log2 of slot_count(): the most range bits there can be.
  int slot_bits() const { return 64 - shift_; }
  // The range of the key among 2^bits equal ranges of slots, 0 < bits <= slot_bits().
  static std::size_t range_of(std::uint64_t key, int bits) {
    return static_cast<std::size_t>(hash(key) >> (64 - bits));
  }
  // exchange() for a key whose probe may not reach slot `end` or wrap around: false, and
  // nothing changed, when it would have to. A new key is not counted; report how many
  // were added with count_loaded() once every loader is done.
  bool exchange_below(std::uint64_t key, NodeIndex node, std::size_t end, NodeIndex& previous, bool& added) {
    std::size_t i = home(key);
    previous = kNoNode;
    for (; i < end; ++i) {
      Slot& s = slots_[i];
      if (s.stored == kEmpty) {
        s.assign(key, node);
        added = true;
        return true;
      }
      if (s.key() == key) {
        previous = s.stored - 1;
        s.stored = node + 1;
        added = false;
        return true;
      }
    }
    return false;
  }
  void count_loaded(std::size_t added_keys) { size_ += added_keys; }
  // Starts loading slots [first, end) into the cache, in order: far cheaper than meeting
  // them one miss at a time in the random order of the keys.
  void prefetch_slots(std::size_t first, std::size_t end) const {
#if defined(__GNUC__) || defined(__clang__)
    const char* from = reinterpret_cast<const char*>(slots_.get() + first);
    const char* to = reinterpret_cast<const char*>(slots_.get() + end);
    for (; from < to; from += 64) __builtin_prefetch(from, 1);
#else
    (void)first;
    (void)end;
#endif
  }
  // The table's memory, for whoever wants its pages ready before loading.
  void* slot_memory() const { return slots_.get(); }
  std::size_t slot_bytes() const { return capacity_ * sizeof(Slot); }

 private:
  struct Slot {
    std::uint32_t key_low;
    std::uint32_t key_high;
    std::uint32_t stored;  // node + 1; kEmpty for a free slot

    std::uint64_t key() const { return key_low | (std::uint64_t{key_high} << 32); }
    void assign(std::uint64_t key, NodeIndex node) {
      key_low = static_cast<std::uint32_t>(key);
      key_high = static_cast<std::uint32_t>(key >> 32);
      stored = node + 1;
    }
  };
  static_assert(sizeof(Slot) == 12, "slots are packed: the table is the index's whole memory");
  static constexpr std::uint32_t kEmpty = 0;

  static std::uint64_t hash(std::uint64_t key) { return key * 0x9E3779B97F4A7C15ULL; }
  std::size_t home(std::uint64_t key) const { return static_cast<std::size_t>(hash(key) >> shift_); }
  // Places the node for the key, starting at slot i and wrapping; true when the key is new.
  bool probe(std::uint64_t key, NodeIndex node, std::size_t i, NodeIndex& previous) {
    for (;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.stored == kEmpty) {
        s.assign(key, node);
        return true;
      }
      if (s.key() == key) {
        previous = s.stored - 1;
        s.stored = node + 1;
        return false;
      }
    }
  }
  void rehash(std::size_t capacity);

  struct SlotsDeleter {
    void operator()(Slot* slots) const;
  };
  std::unique_ptr<Slot[], SlotsDeleter> slots_;
  std::size_t capacity_ = 0;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t size_ = 0;
};

}  // namespace morvane

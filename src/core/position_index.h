// PositionIndex: position key -> newest node of that position.
//
// Libraries reach tens of millions of nodes and the reader inserts one key per node, so
// this is an open-addressing table with linear probing over one flat array of
// (key, node) slots: one cache line per lookup in the common case. Keys are Zobrist
// hashes, already uniformly spread, so a cheap multiply suffices to pick the slot. Key 0
// (the empty board) is a valid key; an empty slot is marked by its node being none.
#pragma once

#include <cstdint>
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
      if (s.node == kNoNode) return kNoNode;
      if (s.key == key) return s.node;
    }
  }
  bool contains(std::uint64_t key) const { return find(key) != kNoNode; }

  void set(std::uint64_t key, NodeIndex node);  // node must not be kNoNode
  // set() that also returns the node it replaced (kNoNode for a new key), in one probe:
  // the library reader chains every node it reads this way.
  NodeIndex exchange(std::uint64_t key, NodeIndex node) {
    if ((size_ + 1) * 10 > capacity_ * 7) {  // at set()'s 70 % fill: let it grow the table
      const NodeIndex previous = find(key);
      set(key, node);
      return previous;
    }
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.node == kNoNode) {
        s = {key, node};
        ++size_;
        return kNoNode;
      }
      if (s.key == key) {
        const NodeIndex previous = s.node;
        s.node = node;
        return previous;
      }
    }
  }
  // Starts loading the key's home slot into the cache; a reader that knows its next keys
  // early hides most of the table's cache misses this way.
  void prefetch(std::uint64_t key) const {
#if defined(__GNUC__) || defined(__clang__)
    if (capacity_ != 0) __builtin_prefetch(&slots_[home(key)], 1);
#else
    (void)key;
#endif
  }
  void erase(std::uint64_t key);
  void reserve(std::size_t count);
  void clear();
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::uint64_t key;
    NodeIndex node;
  };

  std::size_t home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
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

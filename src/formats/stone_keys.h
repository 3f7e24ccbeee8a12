// The eight symmetric position keys of a reader's position, as stones come and go.
//
// Readers hash every stone of every record, so this is their innermost loop: the eight
// keys of each point and colour lie side by side in one row, and placing or removing a
// stone is eight XORs over that row, two 128-bit lanes at a time where the processor has
// them. The rows of all points take 28 KiB, so they stay in the first-level cache.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/point.h"
#include "core/position_keys.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define MORVANE_STONE_KEYS_SSE2 1
#endif

namespace morvane {

using KeyRow = std::array<std::uint64_t, kSymmetryCount>;

struct KeyRows {
  alignas(64) std::array<KeyRow, kPointCount * 2> rows;

  const KeyRow& row(int point, Color color) const { return rows[point * 2 + static_cast<int>(color)]; }

  static const KeyRows& instance() {
    static const KeyRows key_rows;
    return key_rows;
  }

 private:
  KeyRows() {
    const ZobristKeys& zobrist = ZobristKeys::instance();
    for (int point = 0; point < kPointCount; ++point) {
      for (int color = 0; color < 2; ++color) {
        for (Symmetry t = 0; t < kSymmetryCount; ++t) {
          rows[point * 2 + color][t] = zobrist.symmetric(point, t, static_cast<Color>(color));
        }
      }
    }
  }
};

class RunningKeys {
 public:
  void toggle(const KeyRow& row) {
#if defined(MORVANE_STONE_KEYS_SSE2)
    for (int i = 0; i < 4; ++i) {
      const __m128i stone = _mm_load_si128(reinterpret_cast<const __m128i*>(row.data()) + i);
      lanes_[i] = _mm_xor_si128(lanes_[i], stone);
    }
#else
    for (int t = 0; t < kSymmetryCount; ++t) keys_[t] ^= row[t];
#endif
  }

  // The keys of the stones of both.
  friend RunningKeys operator^(const RunningKeys& a, const RunningKeys& b) {
    RunningKeys out;
#if defined(MORVANE_STONE_KEYS_SSE2)
    for (int i = 0; i < 4; ++i) out.lanes_[i] = _mm_xor_si128(a.lanes_[i], b.lanes_[i]);
#else
    for (int t = 0; t < kSymmetryCount; ++t) out.keys_[t] = a.keys_[t] ^ b.keys_[t];
#endif
    return out;
  }

  // Whether one of the eight keys is `key`.
  bool holds(std::uint64_t key) const {
#if defined(MORVANE_STONE_KEYS_SSE2)
    const __m128i wanted = _mm_set1_epi64x(static_cast<long long>(key));
    __m128i found = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i) {
      const __m128i halves = _mm_cmpeq_epi32(lanes_[i], wanted);
      // A key is equal when both of its 32-bit halves are.
      found = _mm_or_si128(found, _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1))));
    }
    return _mm_movemask_epi8(found) != 0;
#else
    for (int t = 0; t < kSymmetryCount; ++t) {
      if (keys_[t] == key) return true;
    }
    return false;
#endif
  }

  SymmetricKeys keys() const {
    SymmetricKeys out;
#if defined(MORVANE_STONE_KEYS_SSE2)
    alignas(16) std::uint64_t keys[kSymmetryCount];
    for (int i = 0; i < 4; ++i) _mm_store_si128(reinterpret_cast<__m128i*>(keys) + i, lanes_[i]);
    std::copy(keys, keys + kSymmetryCount, out.begin());
#else
    std::copy(keys_, keys_ + kSymmetryCount, out.begin());
#endif
    return out;
  }

  PositionKey canonical() const {
#if defined(MORVANE_STONE_KEYS_SSE2)
    alignas(16) std::uint64_t keys[kSymmetryCount];
    for (int i = 0; i < 4; ++i) _mm_store_si128(reinterpret_cast<__m128i*>(keys) + i, lanes_[i]);
#else
    const std::uint64_t* keys = keys_;
#endif
    const std::uint64_t a = std::min(std::min(keys[0], keys[1]), std::min(keys[2], keys[3]));
    const std::uint64_t b = std::min(std::min(keys[4], keys[5]), std::min(keys[6], keys[7]));
    return std::min(a, b);
  }

 private:
#if defined(MORVANE_STONE_KEYS_SSE2)
  __m128i lanes_[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
#else
  std::uint64_t keys_[kSymmetryCount] = {};
#endif
};

}  // namespace morvane

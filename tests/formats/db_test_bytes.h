// Database files built byte by byte in the tests, and ways to find a position's nodes in
// a tree that a reader made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/position_keys.h"
#include "core/record_tree.h"

namespace morvane::testing {

using Stones = std::vector<std::pair<int, int>>;

struct DbRecord {
  Stones black;
  Stones white;
  std::uint8_t result = 0;
  std::int16_t evaluation = 0;
  std::string text;
  bool has_value = true;  // false: value length 0
};

inline void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

inline void put_bytes(std::vector<std::uint8_t>& out, std::string_view bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Key 02 0F 0F, black pairs, white pairs; value: result, evaluation, two zero bytes, text.
inline void put_record(std::vector<std::uint8_t>& out, const DbRecord& r) {
  put_u16(out, static_cast<std::uint32_t>(3 + 2 * (r.black.size() + r.white.size())));
  put_bytes(out, std::string_view("\x02\x0F\x0F", 3));
  for (const Stones* side : {&r.black, &r.white}) {
    for (const auto& [x, y] : *side) {
      out.push_back(static_cast<std::uint8_t>(x));
      out.push_back(static_cast<std::uint8_t>(y));
    }
  }
  if (!r.has_value) {
    put_u16(out, 0);
    return;
  }
  put_u16(out, static_cast<std::uint32_t>(5 + r.text.size()));
  out.push_back(r.result);
  put_u16(out, static_cast<std::uint16_t>(r.evaluation));
  put_u16(out, 0);
  put_bytes(out, r.text);
}

inline std::vector<std::uint8_t> db_bytes(const std::vector<DbRecord>& records,
                                          std::optional<std::uint32_t> count = std::nullopt) {
  std::vector<std::uint8_t> out;
  put_u32(out, count.value_or(static_cast<std::uint32_t>(records.size())));
  for (const DbRecord& r : records) put_record(out, r);
  return out;
}

// The key of a line of moves, black first and alternating.
inline PositionKey key_of_line(const Stones& line) {
  std::vector<Point> points;
  for (const auto& [x, y] : line) points.push_back(Point::at(x, y));
  return canonical_key(points);
}

// The key of stones given by colour.
inline PositionKey key_of(const Stones& black, const Stones& white) {
  SymmetricKeys keys{};
  for (const auto& [x, y] : black) add_stone(keys, x, y, Color::Black);
  for (const auto& [x, y] : white) add_stone(keys, x, y, Color::White);
  return canonical(keys);
}

// Every node of a position, newest first, as the position index chains them.
inline std::vector<NodeIndex> nodes_of(const RecordTree& tree, PositionKey key) {
  std::vector<NodeIndex> out;
  for (NodeIndex n = tree.position_index().find(key); n != kNoNode && out.size() <= tree.nodes().size();
       n = tree.nodes()[n].same_position_next) {
    out.push_back(n);
  }
  return out;
}

inline bool reachable_from_root(const RecordTree& tree, NodeIndex node) {
  if (node == kRootNode) return true;
  const auto up = tree.ancestors(node);
  return !up.empty() && up.back() == kRootNode;
}

}  // namespace morvane::testing

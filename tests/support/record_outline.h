// A tree as a library file sees it: the nodes a writer would write, in preorder, each
// with its depth, its move, the bytes of its texts and its flags (marks). Two arenas with equal outlines
// write the same library, whatever their node indices, keys or tombstones; tests and
// the round-trip fuzz target compare trees this way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/record_tree.h"

namespace morvane {

struct OutlineEntry {
  std::uint32_t depth = 0;      // 0 for the root
  std::uint16_t mv = 0xFFFF;    // every kind of "no move" reads as 0xFFFF
  std::optional<std::string> comment;
  std::optional<std::string> board_text;
  std::uint8_t flags = 0;
  friend bool operator==(const OutlineEntry&, const OutlineEntry&) = default;
};

// Skips nodes whose mv low byte is 0xFE with their subtrees, as the writers do.
std::vector<OutlineEntry> record_outline(std::span<const RecordNode> nodes, const TextPool& pool);

}  // namespace morvane

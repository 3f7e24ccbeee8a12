/*
 * Matches the pool's texts into a flag table first, then scans a range of nodes against that
 * table. The table has to come from the pool the nodes' ids refer to; the scan only reads it, so
 * successive ranges can share it and add to one hit list.
 */
#include "core/text_search.h"

#include <algorithm>
#include <string>

namespace morvane {

MatchingTexts::MatchingTexts(const TextPool& pool, const TextQuery& query, TextEncoding encoding)
    : matches_(std::size_t{kNoText16} + 1, 0) {
  if (query.empty()) return;
  // The flag of 0xFFFF stays 0 even when the pool is larger: with 70000 texts, ids 0 to 65534 are
  // tested.
  const std::size_t ids = std::min<std::size_t>(pool.size(), kNoText16);
  std::string decoded;
  for (std::size_t id = 0; id < ids; ++id) {
    decoded = decode_stored_text(pool.raw_bytes(static_cast<TextId>(id)), encoding);
    matches_[id] = query.find_in(decoded) ? 1 : 0;
  }
}

std::size_t MatchingTexts::count() const {
  return static_cast<std::size_t>(std::count(matches_.begin(), matches_.end(), std::uint8_t{1}));
}

namespace {

void add_hit(HitList& hits, TextHit hit) {
  // Counted even when the list is full: 1500 hits under a limit of 1000 give a count of 1500 and
  // 1000 entries.
  ++hits.count;
  if (hits.listed.size() < hits.list_limit) hits.listed.push_back(hit);
}

}  // namespace

void collect_hits(std::span<const RecordNode> nodes, std::size_t first, std::size_t end, const MatchingTexts& texts,
                  HitList& hits) {
  end = std::min(end, nodes.size());
  for (std::size_t i = first; i < end; ++i) {
    const RecordNode& node = nodes[i];
    // Nine nodes in ten carry no text at all: one compare and on to the next.
    if (node.texts == kNoTexts) continue;
    const bool comment = texts.contains(comment_half(node.texts));
    const bool board_text = texts.contains(board_text_half(node.texts));
    if (!(comment || board_text) || node.mv.is_deleted()) continue;
    if (comment) add_hit(hits, {static_cast<NodeIndex>(i), TextField::Comment});
    if (board_text) add_hit(hits, {static_cast<NodeIndex>(i), TextField::BoardText});
  }
}

}  // namespace morvane

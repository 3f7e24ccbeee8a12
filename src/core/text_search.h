// Searching a record tree for a text in its comments and board texts.
//
// A library holds millions of nodes but only thousands of distinct texts, and a node
// names its texts by 16-bit ids. So a search decodes and folds each distinct text once,
// keeps one flag per id, and then makes a single pass over the arena that only looks up
// two flags per node: a 10-million-node library is searched in the time it takes to read
// its nodes once.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/record_tree.h"
#include "core/text_codec.h"
#include "core/text_match.h"

namespace morvane {

enum class TextField : std::uint8_t { Comment, BoardText };

struct TextHit {
  NodeIndex node = kNoNode;
  TextField field = TextField::Comment;
  friend bool operator==(const TextHit&, const TextHit&) = default;
};

// Which ids a node can store name a text that contains the query, decoded with the
// selected encoding. Id 0xFFFF (no text) never matches.
class MatchingTexts {
 public:
  MatchingTexts(const TextPool& pool, const TextQuery& query, TextEncoding encoding);

  bool contains(std::uint16_t id) const { return matches_[id] != 0; }
  std::size_t count() const;

 private:
  std::vector<std::uint8_t> matches_;  // one per 16-bit id
};

// Every hit counted, the first `list_limit` of them kept, in arena order: for each node
// its comment, then its board text.
struct HitList {
  std::uint64_t count = 0;
  std::vector<TextHit> listed;
  std::size_t list_limit = 1000;
};

// Adds the hits among the nodes [first, end) of the arena; deleted nodes have none.
void collect_hits(std::span<const RecordNode> nodes, std::size_t first, std::size_t end, const MatchingTexts& texts,
                  HitList& hits);

}  // namespace morvane

// Texts that a library's encoding cannot hold: typed or merged texts kept as marked UTF-8
// (core/text_codec.h) until the user decides what becomes of them.
//
// Only the texts some node names count: the pool keeps every text it was ever handed (each
// state of a comment as it was typed), and those no node names are never written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/record_tree.h"
#include "core/text_codec.h"
#include "core/tree_change.h"

namespace morvane {

struct UnencodableTexts {
  std::uint64_t texts = 0;  // distinct texts, each named by some node
  std::string characters;   // what the encoding cannot hold, each once, the first few
  friend bool operator==(const UnencodableTexts&, const UnencodableTexts&) = default;
};

inline constexpr std::size_t kUnencodableCharactersShown = 12;

// The texts from pool id `first` on (those of the file as read come before it) that the
// encoding cannot hold. Costs a look at those texts, and a walk over the nodes only when
// one of them is such a text.
UnencodableTexts unencodable_texts(const RecordTree& tree, TextEncoding encoding, TextId first = 0);

// The edits that take the characters the encoding cannot hold out of those texts: one per
// text and half (comment or board text), over the nodes that name it.
std::vector<SetTextChange> unencodable_taken_out(const RecordTree& tree, TextEncoding encoding, TextId first = 0);

}  // namespace morvane

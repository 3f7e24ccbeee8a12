#include "core/unencodable_texts.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/utf8.h"

namespace morvane {

namespace {

// Which of the texts from `first` on the encoding cannot hold, by pool id; empty when none.
std::vector<bool> unheld_ids(const TextPool& pool, TextEncoding encoding, TextId first) {
  std::vector<bool> unheld;
  for (TextId id = first; id < pool.size() && id < kNoText16; ++id) {
    if (!held_beyond_encoding(pool.raw_bytes(id), encoding)) continue;
    if (unheld.empty()) unheld.resize(std::min<std::size_t>(pool.size(), kNoText16), false);
    unheld[id] = true;
  }
  return unheld;
}

// Calls visit(node, board_text, id) for each half of a written node that names such a text.
template <class Visit>
void for_each_unheld_half(const RecordTree& tree, const std::vector<bool>& unheld, Visit visit) {
  for (NodeIndex n = 0; n < tree.node_count(); ++n) {
    const RecordNode& node = tree.nodes()[n];
    if (node.texts == kNoTexts || node.mv.is_deleted()) continue;
    for (const bool board_text : {false, true}) {
      const std::uint16_t id = board_text ? board_text_half(node.texts) : comment_half(node.texts);
      if (id < unheld.size() && unheld[id]) visit(n, board_text, id);
    }
  }
}

}  // namespace

UnencodableTexts unencodable_texts(const RecordTree& tree, TextEncoding encoding, TextId first) {
  const std::vector<bool> unheld = unheld_ids(tree.text_pool(), encoding, first);
  UnencodableTexts found;
  if (unheld.empty()) return found;
  std::vector<bool> counted(unheld.size(), false);
  std::size_t shown = 0;
  for_each_unheld_half(tree, unheld, [&](NodeIndex, bool, std::uint16_t id) {
    if (counted[id]) return;
    counted[id] = true;
    ++found.texts;
    const std::string text = decode_stored_text(tree.text_pool().raw_bytes(id), encoding);
    const std::string characters = unencodable_characters(text, encoding);
    // Each character once over all texts, and only the first few.
    for (std::size_t at = 0; at < characters.size() && shown < kUnencodableCharactersShown;) {
      const std::size_t length = utf8_char_at(characters, at).length;
      const std::string_view character = std::string_view(characters).substr(at, length);
      if (found.characters.find(character) == std::string::npos) {
        found.characters.append(character);
        ++shown;
      }
      at += length;
    }
  });
  return found;
}

std::vector<SetTextChange> unencodable_taken_out(const RecordTree& tree, TextEncoding encoding, TextId first) {
  const std::vector<bool> unheld = unheld_ids(tree.text_pool(), encoding, first);
  std::vector<SetTextChange> changes;
  if (unheld.empty()) return changes;
  // In the order the nodes first name them: the same edits each time.
  std::map<std::pair<std::uint16_t, bool>, std::size_t> change_of;
  for_each_unheld_half(tree, unheld, [&](NodeIndex n, bool board_text, std::uint16_t id) {
    auto [at, added] = change_of.try_emplace({id, board_text}, changes.size());
    if (added) {
      const std::string text = decode_stored_text(tree.text_pool().raw_bytes(id), encoding);
      changes.push_back({board_text, encode_for_storage(without_unencodable(text, encoding), encoding), {}});
    }
    changes[at->second].nodes.push_back(n);
  });
  return changes;
}

}  // namespace morvane

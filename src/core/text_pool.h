// TextPool: every distinct comment or board text once, as the raw bytes that were read or
// typed. Texts are decoded only when shown, so switching the decoding in the settings
// changes every text at once and saving a library writes the bytes back untouched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/flat_map.h"
#include "core/text_codec.h"

namespace morvane {

using TextId = std::uint32_t;
inline constexpr std::uint16_t kNoText16 = 0xFFFF;  // a node's half of `texts` without a text
inline constexpr std::uint32_t kNoTexts = 0xFFFFFFFF;

// What a node stores for an id: ids beyond 16 bits cannot be referenced and read as none.
constexpr std::uint16_t node_text_id(TextId id) { return id < kNoText16 ? static_cast<std::uint16_t>(id) : kNoText16; }
constexpr std::uint16_t comment_half(std::uint32_t texts) { return static_cast<std::uint16_t>(texts & 0xFFFF); }
constexpr std::uint16_t board_text_half(std::uint32_t texts) { return static_cast<std::uint16_t>(texts >> 16); }
constexpr std::uint32_t pack_texts(std::uint16_t comment, std::uint16_t board_text) {
  return static_cast<std::uint32_t>(comment) | (static_cast<std::uint32_t>(board_text) << 16);
}

class TextPool {
 public:
  TextPool();

  // The id of `bytes`, added if new. Ids count up from 0 in order of first appearance;
  // 0xFFFFFFFF (no text) only when the pool's 4 GiB of text is full.
  TextId intern(std::string_view bytes);
  // The id `bytes` has, if the pool holds them.
  std::optional<TextId> find(std::string_view bytes) const;
  std::string_view raw_bytes(TextId id) const;
  std::size_t size() const { return spans_.size(); }
  bool contains(TextId id) const { return id < spans_.size(); }
  void reserve(std::size_t text_bytes, std::size_t text_count);
  // Forgets the texts from id `count` on, newest first, as if they had never been added:
  // the next new text gets id `count` again.
  void truncate(std::size_t count);

  // The same texts under the same ids, each read as `from` reads it and stored for `to`
  // as typed text is (encode_for_storage): the pool of the tree written in `to`, whose
  // nodes need no change. Texts that become equal keep their own ids.
  TextPool recoded(TextEncoding from, TextEncoding to) const;

  // Decoded for display; none when the half is 0xFFFF or names no text.
  std::optional<std::string> comment_text(std::uint32_t texts, TextEncoding encoding) const;
  std::optional<std::string> board_text(std::uint32_t texts, TextEncoding encoding) const;
  std::optional<std::string> decoded(std::uint16_t id, TextEncoding encoding) const;

 private:
  struct Span {
    std::uint32_t offset;
    std::uint32_t length;
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // A new id for the text, whatever the pool holds, `newest` the id that held its hash;
  // kNone when the pool can't hold more bytes.
  TextId append(std::string_view text, std::uint64_t hash, std::uint32_t newest);

  std::string bytes_;
  std::vector<Span> spans_;
  std::vector<std::uint32_t> same_hash_prev_;
  FlatMap<std::uint64_t, std::uint32_t> hash_index_;
};

}  // namespace morvane

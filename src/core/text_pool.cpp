#include "core/text_pool.h"

#include <cstring>

namespace morvane {

namespace {

// FNV-1a over the bytes, then a final mix; texts are short and the hash never leaves memory.
std::uint64_t content_hash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

TextPool::TextPool() { reserve(0x100000, 10000); }

void TextPool::reserve(std::size_t text_bytes, std::size_t text_count) {
  bytes_.reserve(text_bytes);
  spans_.reserve(text_count);
  same_hash_prev_.reserve(text_count);
}

TextId TextPool::intern(std::string_view text) {
  const std::uint64_t hash = content_hash(text);
  std::uint32_t newest = kNone;
  if (const std::uint32_t* found = hash_index_.find(hash)) {
    newest = *found;
    for (std::uint32_t id = newest; id != kNone; id = same_hash_prev_[id]) {
      if (raw_bytes(id) == text) return id;
    }
  }
  return append(text, hash, newest);
}

TextId TextPool::append(std::string_view text, std::uint64_t hash, std::uint32_t newest) {
  // Spans hold 32-bit offsets. A text that would end beyond them is handed back as no text
  // rather than stored under a span that points at the wrong bytes.
  if (text.size() > kNone - bytes_.size()) return kNone;
  const auto id = static_cast<TextId>(spans_.size());
  spans_.push_back({static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(text.size())});
  bytes_.append(text);
  same_hash_prev_.push_back(newest);
  hash_index_[hash] = id;
  return id;
}

void TextPool::truncate(std::size_t count) {
  while (spans_.size() > count) {
    const auto id = static_cast<TextId>(spans_.size() - 1);
    // The texts of the same hash added before it are found again; none left reads as none.
    hash_index_[content_hash(raw_bytes(id))] = same_hash_prev_[id];
    bytes_.resize(spans_.back().offset);
    spans_.pop_back();
    same_hash_prev_.pop_back();
  }
}

// A copy of intern's probe: shared, the probe left intern's body and cost the readers a
// call per text they meet.
std::optional<TextId> TextPool::find(std::string_view bytes) const {
  const std::uint32_t* found = hash_index_.find(content_hash(bytes));
  for (std::uint32_t id = found == nullptr ? kNone : *found; id != kNone; id = same_hash_prev_[id]) {
    if (raw_bytes(id) == bytes) return id;
  }
  return std::nullopt;
}

TextPool TextPool::recoded(TextEncoding from, TextEncoding to) const {
  TextPool pool;
  pool.reserve(bytes_.size() + bytes_.size() / 2, spans_.size());
  for (TextId id = 0; id < spans_.size(); ++id) {
    std::string text = encode_for_storage(decode_stored_text(raw_bytes(id), from), to);
    // A text too large for the pool's offsets keeps its id, empty.
    if (text.size() > kNone - pool.bytes_.size()) text.clear();
    const std::uint64_t hash = content_hash(text);
    const std::uint32_t* newest = pool.hash_index_.find(hash);
    pool.append(text, hash, newest != nullptr ? *newest : kNone);
  }
  return pool;
}

std::string_view TextPool::raw_bytes(TextId id) const {
  if (id >= spans_.size()) return {};
  const Span s = spans_[id];
  return std::string_view(bytes_).substr(s.offset, s.length);
}

std::optional<std::string> TextPool::decoded(std::uint16_t id, TextEncoding encoding) const {
  if (id == kNoText16 || id >= spans_.size()) return std::nullopt;
  return decode_stored_text(raw_bytes(id), encoding);
}

std::optional<std::string> TextPool::comment_text(std::uint32_t texts, TextEncoding encoding) const {
  return decoded(comment_half(texts), encoding);
}

std::optional<std::string> TextPool::board_text(std::uint32_t texts, TextEncoding encoding) const {
  return decoded(board_text_half(texts), encoding);
}

}  // namespace morvane

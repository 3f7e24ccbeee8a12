// UTF-8, read and written the same way everywhere in the program.
//
// Malformed input is read the way the decoders of text_codec.h read every encoding: each
// maximal subpart of a broken sequence (a lead byte and as many of the continuation bytes
// it allows as follow it) is one U+FFFD, and the byte that broke the sequence is read
// again as the start of what follows. Overlong forms, surrogates (U+D800..U+DFFF), values
// above U+10FFFF and a sequence cut off by the end of the text are all malformed. So the
// same bytes give the same characters in the decoders, the search, the settings file and
// the interface, and no text from a file or the system can smuggle anything past a check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace morvane {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character of UTF-8 text: its code point (U+FFFD for a malformed subpart) and the
// bytes it took, at least one.
struct Utf8Char {
  char32_t code_point;
  std::uint32_t length;
  bool well_formed;
};

namespace utf8_detail {

constexpr bool in_range(unsigned byte, unsigned low, unsigned high) { return byte >= low && byte <= high; }

// The sequence a non-ASCII lead byte at p[i] starts: its length when well formed, else the
// length of its maximal subpart.
struct Sequence {
  std::uint32_t length;
  bool well_formed;
};

inline Sequence sequence_at(const unsigned char* p, std::size_t n, std::size_t i) {
  const unsigned lead = p[i];
  std::uint32_t needed;
  unsigned lower = 0x80;
  unsigned upper = 0xBF;
  if (in_range(lead, 0xC2, 0xDF)) {
    needed = 1;
  } else if (in_range(lead, 0xE0, 0xEF)) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;  // overlong
    if (lead == 0xED) upper = 0x9F;  // surrogates
  } else if (in_range(lead, 0xF0, 0xF4)) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;  // overlong
    if (lead == 0xF4) upper = 0x8F;  // beyond U+10FFFF
  } else {
    return {1, false};
  }
  for (std::uint32_t seen = 1; seen <= needed; ++seen) {
    if (i + seen == n || !in_range(p[i + seen], lower, upper)) return {seen, false};
    lower = 0x80;
    upper = 0xBF;
  }
  return {needed + 1, true};
}

// The code point of a well-formed sequence of two to four bytes.
inline char32_t value_of(const unsigned char* s, std::uint32_t length) {
  switch (length) {
    case 2: return (char32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3: return (char32_t(s[0] & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    default:
      return (char32_t(s[0] & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) | (char32_t(s[2] & 0x3F) << 6) |
             (s[3] & 0x3F);
  }
}

}  // namespace utf8_detail

// [SECTION] Reading
// - utf8_char_at: the character that starts at text[pos] (pos < text.size()).
// - next_code_point: the same, advancing pos past it.
// - for_each_code_point: calls f(char32_t) with each character of the text in turn.
inline Utf8Char utf8_char_at(std::string_view text, std::size_t pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  if (p[pos] < 0x80) return {p[pos], 1, true};
  const utf8_detail::Sequence s = utf8_detail::sequence_at(p, text.size(), pos);
  return {s.well_formed ? utf8_detail::value_of(p + pos, s.length) : kReplacementCharacter, s.length, s.well_formed};
}

inline char32_t next_code_point(std::string_view text, std::size_t& pos) {
  const Utf8Char c = utf8_char_at(text, pos);
  pos += c.length;
  return c.code_point;
}

template <class F>
void for_each_code_point(std::string_view text, F&& f) {
  for (std::size_t pos = 0; pos < text.size();) f(next_code_point(text, pos));
}

// Whether the eight bytes at p are all ASCII. Most stored text is; the decoders step over
// it eight bytes at a time.
inline bool eight_ascii_bytes(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return (word & 0x8080808080808080ULL) == 0;
}

// Well-formed throughout: no malformed subpart anywhere.
bool is_valid_utf8(std::string_view text);

// The text with each malformed subpart replaced by U+FFFD (EF BF BD); well-formed
// stretches are copied as they are. `bytes` must not point into `out`.
void append_replacing_malformed(std::string& out, std::string_view bytes);

// [SECTION] Writing
// - encode_utf8: writes the code point's one to four bytes at `out` and returns how many.
//   The code point must be a scalar value, as everything the readers give is: the decoders
//   write every character through here, so it checks nothing.
// - append_utf8: the same at the end of a string.
inline std::size_t encode_utf8(char32_t code_point, char* out) {
  if (code_point < 0x80) {
    out[0] = static_cast<char>(code_point);
    return 1;
  }
  if (code_point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code_point >> 6));
    out[1] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 2;
  }
  if (code_point < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code_point >> 12));
    out[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code_point >> 18));
  out[1] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code_point & 0x3F));
  return 4;
}

inline void append_utf8(std::string& out, char32_t code_point) {
  char bytes[4];
  out.append(bytes, encode_utf8(code_point, bytes));
}

}  // namespace morvane

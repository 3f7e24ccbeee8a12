// [SECTION] UTF-8 output
// [SECTION] Decoders: UTF-16, Shift_JIS, gb18030, Big5, EUC-KR (UTF-8's is core/utf8.h)
// [SECTION] Single-byte code pages: Windows-1251, Windows-1252
// [SECTION] Encoders: Shift_JIS, GBK, Big5, EUC-KR, the single-byte code pages
// [SECTION] Stored texts
// [SECTION] Texts the encoding cannot hold
//
// The decoders see the whole input at once, so the standard's "restore the byte to the
// stream" is simply not stepping past it; at the end of the input an unfinished sequence
// is one U+FFFD, as the streaming decoders report it.
#include "core/text_codec.h"

#include <algorithm>
#include <cstring>

#include "core/codec_tables.h"
#include "core/utf8.h"

namespace morvane {

namespace tables = codec_tables;

namespace {

// [SECTION] UTF-8 output

// Collects output in a small buffer and appends it to the caller's string in blocks, so a
// character costs a few stores and one bounds check.
class Utf8Sink {
 public:
  explicit Utf8Sink(std::string& out) : out_(out) {}
  Utf8Sink(const Utf8Sink&) = delete;
  Utf8Sink& operator=(const Utf8Sink&) = delete;
  ~Utf8Sink() { flush(); }

  void put_byte(unsigned char byte) {
    make_room(1);
    buffer_[length_++] = static_cast<char>(byte);
  }

  void put_ascii8(const unsigned char* bytes) {
    make_room(8);
    std::memcpy(buffer_ + length_, bytes, 8);
    length_ += 8;
  }

  void put(char32_t cp) {
    make_room(4);
    length_ += encode_utf8(cp, buffer_ + length_);
  }

  void replacement() { put(kReplacementCharacter); }

 private:
  static constexpr std::size_t kCapacity = 4096;

  void make_room(std::size_t n) {
    if (length_ + n > kCapacity) flush();
  }
  void flush() {
    out_.append(buffer_, length_);
    length_ = 0;
  }

  std::string& out_;
  std::size_t length_ = 0;
  char buffer_[kCapacity];
};

bool is_ascii(unsigned byte) { return byte < 0x80; }
bool in_range(unsigned byte, unsigned low, unsigned high) { return byte >= low && byte <= high; }

// Copies the ASCII run that starts at p[i], eight bytes at a time where it can, and returns
// where the run ends. ASCII means the same in every legacy encoding outside a two-byte
// character.
std::size_t copy_ascii_run(const unsigned char* p, std::size_t n, std::size_t i, Utf8Sink& out) {
  while (i + 8 <= n && eight_ascii_bytes(p + i)) {
    out.put_ascii8(p + i);
    i += 8;
  }
  while (i < n && p[i] < 0x80) out.put_byte(p[i++]);
  return i;
}

// [SECTION] Decoders: UTF-16, Shift_JIS, gb18030, Big5, EUC-KR (UTF-8's is core/utf8.h)

void decode_utf16(const unsigned char* p, std::size_t n, bool big_endian, Utf8Sink& out) {
  const auto unit_at = [&](std::size_t i) -> char32_t {
    return big_endian ? (char32_t(p[i]) << 8) | p[i + 1] : (char32_t(p[i + 1]) << 8) | p[i];
  };
  std::size_t i = 0;
  while (i < n) {
    if (n - i < 2) {  // an odd byte at the end
      out.replacement();
      break;
    }
    const char32_t unit = unit_at(i);
    i += 2;
    if (unit < 0xD800 || unit > 0xDFFF) {
      out.put(unit);
      continue;
    }
    if (unit >= 0xDC00) {  // a trail surrogate without a lead
      out.replacement();
      continue;
    }
    if (n - i < 2) {  // a lead surrogate at the end, with or without an odd byte after it
      out.replacement();
      break;
    }
    const char32_t next = unit_at(i);
    if (in_range(next, 0xDC00, 0xDFFF)) {
      out.put(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      i += 2;
    } else {
      out.replacement();  // the unit after the lone lead is read again
    }
  }
}

// The legacy decoders share one shape: ASCII, single non-ASCII bytes, and a lead byte
// whose trail either completes a character or is an error, where an ASCII trail is read
// again on its own.
void decode_shift_jis(const unsigned char* p, std::size_t n, Utf8Sink& out) {
  std::size_t i = 0;
  while (i < n) {
    const unsigned byte = p[i];
    if (is_ascii(byte)) {
      i = copy_ascii_run(p, n, i, out);
      continue;
    }
    if (byte == 0x80) {
      out.put(byte);
      ++i;
      continue;
    }
    if (in_range(byte, 0xA1, 0xDF)) {  // half-width katakana
      out.put(0xFF61 - 0xA1 + byte);
      ++i;
      continue;
    }
    if (!in_range(byte, 0x81, 0x9F) && !in_range(byte, 0xE0, 0xFC)) {
      out.replacement();
      ++i;
      continue;
    }
    if (i + 1 == n) {
      out.replacement();
      break;
    }
    const unsigned trail = p[i + 1];
    char32_t cp = 0;
    if (in_range(trail, 0x40, 0x7E) || in_range(trail, 0x80, 0xFC)) {
      const unsigned lead_offset = byte < 0xA0 ? 0x81 : 0xC1;
      const unsigned offset = trail < 0x7F ? 0x40 : 0x41;
      const unsigned pointer = (byte - lead_offset) * 188 + trail - offset;
      if (in_range(pointer, 8836, 10715)) {
        cp = 0xE000 - 8836 + pointer;  // user-defined area
      } else if (pointer < tables::kJis0208Size) {
        cp = tables::kJis0208[pointer];
      }
    }
    if (cp != 0) {
      out.put(cp);
      i += 2;
    } else {
      out.replacement();
      i += is_ascii(trail) ? 1 : 2;
    }
  }
}

char32_t gb18030_ranges_code_point(std::uint32_t pointer) {
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
  if (pointer == 7457) return 0xE7C7;
  const auto* begin = tables::kGb18030Ranges;
  const auto* end = begin + tables::kGb18030RangesSize;
  const auto* after = std::upper_bound(begin, end, pointer,
                                       [](std::uint32_t p, const tables::RangeEntry& e) { return p < e.pointer; });
  const tables::RangeEntry& entry = *(after - 1);  // the first entry has pointer 0
  return entry.code_point + (pointer - entry.pointer);
}

void decode_gb18030(const unsigned char* p, std::size_t n, Utf8Sink& out) {
  std::size_t i = 0;
  while (i < n) {
    const unsigned first = p[i];
    if (is_ascii(first)) {
      i = copy_ascii_run(p, n, i, out);
      continue;
    }
    if (first == 0x80) {
      out.put(0x20AC);
      ++i;
      continue;
    }
    if (first == 0xFF) {
      out.replacement();
      ++i;
      continue;
    }
    if (i + 1 == n) {
      out.replacement();
      break;
    }
    const unsigned second = p[i + 1];
    if (in_range(second, 0x30, 0x39)) {
      // Four bytes. A broken sequence is one error for its first byte; the bytes after it
      // are read again.
      if (i + 2 == n) {
        out.replacement();
        break;
      }
      const unsigned third = p[i + 2];
      if (!in_range(third, 0x81, 0xFE)) {
        out.replacement();
        ++i;
        continue;
      }
      if (i + 3 == n) {
        out.replacement();
        break;
      }
      const unsigned fourth = p[i + 3];
      if (!in_range(fourth, 0x30, 0x39)) {
        out.replacement();
        ++i;
        continue;
      }
      const std::uint32_t pointer =
          (first - 0x81) * (10 * 126 * 10) + (second - 0x30) * (10 * 126) + (third - 0x81) * 10 + fourth - 0x30;
      const char32_t cp = gb18030_ranges_code_point(pointer);
      if (cp != 0) {
        out.put(cp);
      } else {
        out.replacement();
      }
      i += 4;
      continue;
    }
    char32_t cp = 0;
    if (in_range(second, 0x40, 0x7E) || in_range(second, 0x80, 0xFE)) {
      const unsigned offset = second < 0x7F ? 0x40 : 0x41;
      const unsigned pointer = (first - 0x81) * 190 + second - offset;
      if (pointer < tables::kGb18030Size) cp = tables::kGb18030[pointer];
    }
    if (cp != 0) {
      out.put(cp);
      i += 2;
    } else {
      out.replacement();
      i += is_ascii(second) ? 1 : 2;
    }
  }
}

void decode_big5(const unsigned char* p, std::size_t n, Utf8Sink& out) {
  std::size_t i = 0;
  while (i < n) {
    const unsigned lead = p[i];
    if (is_ascii(lead)) {
      i = copy_ascii_run(p, n, i, out);
      continue;
    }
    if (!in_range(lead, 0x81, 0xFE)) {
      out.replacement();
      ++i;
      continue;
    }
    if (i + 1 == n) {
      out.replacement();
      break;
    }
    const unsigned trail = p[i + 1];
    if (in_range(trail, 0x40, 0x7E) || in_range(trail, 0xA1, 0xFE)) {
      const unsigned offset = trail < 0x7F ? 0x40 : 0x62;
      const unsigned pointer = (lead - 0x81) * 157 + trail - offset;
      // Four pointers stand for a letter followed by a combining mark.
      char32_t cp = 0;
      char32_t second_cp = 0;
      switch (pointer) {
        case 1133: cp = 0x00CA; second_cp = 0x0304; break;
        case 1135: cp = 0x00CA; second_cp = 0x030C; break;
        case 1164: cp = 0x00EA; second_cp = 0x0304; break;
        case 1166: cp = 0x00EA; second_cp = 0x030C; break;
        default: cp = pointer < tables::kBig5Size ? tables::kBig5[pointer] : 0;
      }
      if (cp != 0) {
        out.put(cp);
        if (second_cp != 0) out.put(second_cp);
        i += 2;
        continue;
      }
    }
    out.replacement();
    i += is_ascii(trail) ? 1 : 2;
  }
}

void decode_euc_kr(const unsigned char* p, std::size_t n, Utf8Sink& out) {
  std::size_t i = 0;
  while (i < n) {
    const unsigned lead = p[i];
    if (is_ascii(lead)) {
      i = copy_ascii_run(p, n, i, out);
      continue;
    }
    if (!in_range(lead, 0x81, 0xFE)) {
      out.replacement();
      ++i;
      continue;
    }
    if (i + 1 == n) {
      out.replacement();
      break;
    }
    const unsigned trail = p[i + 1];
    char32_t cp = 0;
    if (in_range(trail, 0x41, 0xFE)) {
      const unsigned pointer = (lead - 0x81) * 190 + trail - 0x41;
      if (pointer < tables::kEucKrSize) cp = tables::kEucKr[pointer];
    }
    if (cp != 0) {
      out.put(cp);
      i += 2;
    } else {
      out.replacement();
      i += is_ascii(trail) ? 1 : 2;
    }
  }
}

// [SECTION] Single-byte code pages: Windows-1251, Windows-1252

// Every byte of both code pages maps to a code point (the standard gives the few holes
// their C1 control), so these decoders never write U+FFFD.
void decode_single_byte(const unsigned char* p, std::size_t n, const std::uint16_t* high_half, Utf8Sink& out) {
  std::size_t i = 0;
  while (i < n) {
    if (is_ascii(p[i])) {
      i = copy_ascii_run(p, n, i, out);
      continue;
    }
    const char32_t cp = high_half[p[i] - 0x80];
    if (cp != 0) {
      out.put(cp);
    } else {
      out.replacement();
    }
    ++i;
  }
}

// [SECTION] Encoders: Shift_JIS, GBK, Big5, EUC-KR, the single-byte code pages

std::uint16_t bmp_pointer(const std::uint16_t* page_of, const std::uint16_t* cells, char32_t cp) {
  if (cp > 0xFFFF) return tables::kNoPointer;
  const std::uint32_t page = page_of[cp >> tables::kEncodePageBits];
  return cells[page * tables::kEncodePageSize + (cp & (tables::kEncodePageSize - 1))];
}

bool put_byte(std::string& out, unsigned byte) {
  out.push_back(static_cast<char>(byte));
  return true;
}

// Each encoder appends the character and returns true, or appends nothing and returns
// false when the encoding cannot hold it.
bool put_shift_jis(char32_t cp, std::string& out) {
  if (cp <= 0x80) return put_byte(out, cp);
  if (cp == 0xA5) return put_byte(out, 0x5C);
  if (cp == 0x203E) return put_byte(out, 0x7E);
  if (in_range(cp, 0xFF61, 0xFF9F)) return put_byte(out, cp - 0xFF61 + 0xA1);
  if (cp == 0x2212) cp = 0xFF0D;
  const unsigned pointer = bmp_pointer(tables::kShiftJisEncodePage, tables::kShiftJisEncodeCells, cp);
  if (pointer == tables::kNoPointer) return false;
  const unsigned lead = pointer / 188;
  const unsigned trail = pointer % 188;
  put_byte(out, lead + (lead < 0x1F ? 0x81 : 0xC1));
  put_byte(out, trail + (trail < 0x3F ? 0x40 : 0x41));
  return true;
}

// GBK: gb18030's two-byte index, the euro sign as one byte, and no four-byte sequences.
bool put_gbk(char32_t cp, std::string& out) {
  if (is_ascii(cp)) return put_byte(out, cp);
  if (cp == 0xE5E5) return false;
  if (cp == 0x20AC) return put_byte(out, 0x80);
  const unsigned pointer = bmp_pointer(tables::kGbkEncodePage, tables::kGbkEncodeCells, cp);
  if (pointer == tables::kNoPointer) return false;
  const unsigned trail = pointer % 190;
  put_byte(out, pointer / 190 + 0x81);
  put_byte(out, trail + (trail < 0x3F ? 0x40 : 0x41));
  return true;
}

unsigned big5_pointer(char32_t cp) {
  if (cp <= 0xFFFF) return bmp_pointer(tables::kBig5EncodePage, tables::kBig5EncodeCells, cp);
  const auto* begin = tables::kBig5AstralCodePoints;
  const auto* end = begin + tables::kBig5AstralSize;
  const auto* found = std::lower_bound(begin, end, static_cast<std::uint32_t>(cp));
  if (found == end || *found != cp) return tables::kNoPointer;
  return tables::kBig5AstralPointers[found - begin];
}

bool put_big5(char32_t cp, std::string& out) {
  if (is_ascii(cp)) return put_byte(out, cp);
  const unsigned pointer = big5_pointer(cp);
  if (pointer == tables::kNoPointer) return false;
  const unsigned trail = pointer % 157;
  put_byte(out, pointer / 157 + 0x81);
  put_byte(out, trail + (trail < 0x3F ? 0x40 : 0x62));
  return true;
}

bool put_euc_kr(char32_t cp, std::string& out) {
  if (is_ascii(cp)) return put_byte(out, cp);
  const unsigned pointer = bmp_pointer(tables::kEucKrEncodePage, tables::kEucKrEncodeCells, cp);
  if (pointer == tables::kNoPointer) return false;
  put_byte(out, pointer / 190 + 0x81);
  put_byte(out, pointer % 190 + 0x41);
  return true;
}

// Windows-1251 and Windows-1252: a binary search in the code page's 128 code points.
struct SingleByteEncodeTable {
  const std::uint16_t* code_points;  // sorted
  const std::uint8_t* bytes;
  std::size_t size;
};

bool put_single_byte(char32_t cp, const SingleByteEncodeTable& table, std::string& out) {
  if (is_ascii(cp)) return put_byte(out, cp);
  const std::uint16_t* end = table.code_points + table.size;
  const std::uint16_t* found = std::lower_bound(table.code_points, end, cp);
  if (found == end || *found != cp) return false;
  put_byte(out, table.bytes[found - table.code_points]);
  return true;
}

constexpr SingleByteEncodeTable kWindows1251Encode = {tables::kWindows1251EncodeCodePoints,
                                                       tables::kWindows1251EncodeBytes, tables::kWindows1251EncodeSize};
constexpr SingleByteEncodeTable kWindows1252Encode = {tables::kWindows1252EncodeCodePoints,
                                                       tables::kWindows1252EncodeBytes, tables::kWindows1252EncodeSize};

// Calls visit(put) with the encoding's encoder, a lambda of a type of its own so that each
// use is compiled for that encoder; false (nothing called) for UTF-8, which needs none.
template <class Visit>
bool visit_encoder(TextEncoding encoding, Visit&& visit) {
  switch (encoding) {
    case TextEncoding::ShiftJIS: visit([](char32_t cp, std::string& out) { return put_shift_jis(cp, out); }); return true;
    case TextEncoding::GBK: visit([](char32_t cp, std::string& out) { return put_gbk(cp, out); }); return true;
    case TextEncoding::Big5: visit([](char32_t cp, std::string& out) { return put_big5(cp, out); }); return true;
    case TextEncoding::EucKR: visit([](char32_t cp, std::string& out) { return put_euc_kr(cp, out); }); return true;
    case TextEncoding::Windows1251:
      visit([](char32_t cp, std::string& out) { return put_single_byte(cp, kWindows1251Encode, out); });
      return true;
    case TextEncoding::Windows1252:
      visit([](char32_t cp, std::string& out) { return put_single_byte(cp, kWindows1252Encode, out); });
      return true;
    case TextEncoding::UTF8: break;
  }
  return false;
}

// Calls `unheld(cp)` for each character the encoder cannot hold; the rest is appended to
// `out`.
template <class Put, class Unheld>
void encode_each(std::string_view utf8, Put put, std::string& out, Unheld&& unheld) {
  out.reserve(out.size() + utf8.size());
  for_each_code_point(utf8, [&](char32_t cp) {
    if (!put(cp, out)) unheld(cp);
  });
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

Charset charset_of(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::ShiftJIS: return Charset::ShiftJis;
    case TextEncoding::UTF8: return Charset::Utf8;
    case TextEncoding::GBK: return Charset::Gb18030;
    case TextEncoding::Big5: return Charset::Big5;
    case TextEncoding::EucKR: return Charset::EucKr;
    case TextEncoding::Windows1251: return Charset::Windows1251;
    case TextEncoding::Windows1252: return Charset::Windows1252;
  }
  return Charset::Utf8;
}

void decode_append(std::string_view bytes, Charset charset, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  if (charset == Charset::Utf8) return append_replacing_malformed(out, bytes);
  out.reserve(out.size() + n + n / 2);  // two-byte characters mostly become three
  Utf8Sink sink(out);
  switch (charset) {
    case Charset::Utf8: break;
    case Charset::ShiftJis: decode_shift_jis(p, n, sink); break;
    case Charset::Gb18030: decode_gb18030(p, n, sink); break;
    case Charset::Big5: decode_big5(p, n, sink); break;
    case Charset::EucKr: decode_euc_kr(p, n, sink); break;
    case Charset::Utf16Le: decode_utf16(p, n, false, sink); break;
    case Charset::Utf16Be: decode_utf16(p, n, true, sink); break;
    case Charset::Windows1251: decode_single_byte(p, n, tables::kWindows1251, sink); break;
    case Charset::Windows1252: decode_single_byte(p, n, tables::kWindows1252, sink); break;
  }
}

std::string decode(std::string_view bytes, Charset charset) {
  std::string out;
  decode_append(bytes, charset, out);
  return out;
}

// [SECTION] Stored texts

std::string decode_stored_text(std::string_view bytes, TextEncoding encoding) {
  if (bytes.starts_with(kUtf8Mark)) return decode(bytes.substr(kUtf8Mark.size()), Charset::Utf8);
  if (bytes.starts_with("\xFF\xFE")) return decode(bytes.substr(2), Charset::Utf16Le);
  if (bytes.starts_with("\xFE\xFF")) return decode(bytes.substr(2), Charset::Utf16Be);
  return decode(bytes, charset_of(encoding));
}

bool has_byte_order_mark(std::string_view bytes) {
  return bytes.starts_with(kUtf8Mark) || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// [SECTION] Texts the encoding cannot hold

std::string encode_for_storage(std::string_view utf8, TextEncoding encoding) {
  std::string out;
  bool held = true;
  const auto encode = [&](auto put) { encode_each(utf8, put, out, [&](char32_t) { held = false; }); };
  if (!visit_encoder(encoding, encode)) return std::string(utf8);
  // Legacy bytes that begin like a byte-order mark ("锘" is EF BB in GBK) would be read
  // as UTF-8; kept marked, the text reads back as typed.
  if (held && !has_byte_order_mark(out)) return out;
  out.assign(kUtf8Mark);
  append_replacing_malformed(out, utf8);
  return out;
}

std::string unencodable_characters(std::string_view utf8, TextEncoding encoding) {
  std::string characters;
  std::u32string seen;
  std::string ignored;
  visit_encoder(encoding, [&](auto put) {
    encode_each(utf8, put, ignored, [&](char32_t cp) {
      if (seen.find(cp) != std::u32string::npos) return;
      seen.push_back(cp);
      append_utf8(characters, cp);
    });
  });
  return characters;
}

std::string without_unencodable(std::string_view utf8, TextEncoding encoding) {
  std::string kept;
  const bool legacy = visit_encoder(encoding, [&](auto put) {
    std::string ignored;
    for_each_code_point(utf8, [&](char32_t cp) {
      if (put(cp, ignored)) append_utf8(kept, cp);
    });
  });
  return legacy ? kept : std::string(utf8);
}

bool held_beyond_encoding(std::string_view stored, TextEncoding encoding) {
  if (encoding == TextEncoding::UTF8 || !stored.starts_with(kUtf8Mark)) return false;
  const std::string text = decode(stored.substr(kUtf8Mark.size()), Charset::Utf8);
  return !unencodable_characters(text, encoding).empty();
}

}  // namespace morvane

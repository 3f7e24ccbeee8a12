#include "tests/support/gb18030.h"

#include <algorithm>
#include <cstdint>

#include "core/codec_tables.h"
#include "core/text_codec.h"
#include "core/text_match.h"

namespace morvane {
namespace {

namespace tables = codec_tables;

// The four-byte pointer of a code point outside the two-byte index: the inverse of the
// decoder's range lookup.
std::uint32_t ranges_pointer(char32_t cp) {
  if (cp == 0xE7C7) return 7457;
  const auto* begin = tables::kGb18030Ranges;
  const auto* end = begin + tables::kGb18030RangesSize;
  const auto* after = std::upper_bound(begin, end, cp,
                                       [](char32_t c, const tables::RangeEntry& e) { return c < e.code_point; });
  const tables::RangeEntry& entry = *(after - 1);  // the first entry has code point 0
  return entry.pointer + (cp - entry.code_point);
}

void put_four_bytes(std::uint32_t pointer, std::string& out) {
  out.push_back(static_cast<char>(pointer / 12600 + 0x81));
  out.push_back(static_cast<char>(pointer % 12600 / 1260 + 0x30));
  out.push_back(static_cast<char>(pointer % 1260 / 10 + 0x81));
  out.push_back(static_cast<char>(pointer % 10 + 0x30));
}

}  // namespace

std::string encode_gb18030(std::string_view utf8) {
  std::string out;
  for (const char32_t cp : code_points_of(utf8)) {
    if (cp == 0x20AC) {  // GBK's single byte 0x80
      out += "\xA2\xE3";
      continue;
    }
    const std::string gbk = encode_for_storage(utf8_of(std::u32string_view(&cp, 1)), TextEncoding::GBK);
    // GBK keeps what it can't hold as marked UTF-8; U+E5E5 gb18030 never writes either.
    const bool held = cp == 0xE5E5 || !gbk.starts_with("\xEF\xBB\xBF");
    if (held) {
      out += gbk;
    } else {
      put_four_bytes(ranges_pointer(cp), out);
    }
  }
  return out;
}

}  // namespace morvane

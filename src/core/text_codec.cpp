// Placeholder until the real codecs land: bytes pass through unchanged.
#include "core/text_codec.h"

namespace morvane {

Charset charset_of(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::ShiftJIS: return Charset::ShiftJis;
    case TextEncoding::UTF8: return Charset::Utf8;
    case TextEncoding::GBK: return Charset::Gb18030;
    case TextEncoding::Big5: return Charset::Big5;
    case TextEncoding::EucKR: return Charset::EucKr;
  }
  return Charset::Utf8;
}

void decode_append(std::string_view bytes, Charset, std::string& out) { out.append(bytes); }

std::string decode(std::string_view bytes, Charset charset) {
  std::string out;
  decode_append(bytes, charset, out);
  return out;
}

std::string decode_stored_text(std::string_view bytes, TextEncoding encoding) {
  return decode(bytes, charset_of(encoding));
}

std::string encode_for_storage(std::string_view utf8, TextEncoding) { return std::string(utf8); }

}  // namespace morvane

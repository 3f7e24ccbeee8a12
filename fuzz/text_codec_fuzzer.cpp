// Every decoder over arbitrary bytes must give well-formed UTF-8, and every character an
// encoder writes as bytes must decode back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text_codec.h"

namespace {

using morvane::Charset;
using morvane::TextEncoding;

void require(bool condition) {
  if (!condition) std::abort();
}

bool is_well_formed_utf8(const std::string& text) { return morvane::decode(text, Charset::Utf8) == text; }

// Splits well-formed UTF-8 into its characters.
template <class F>
void for_each_character(std::string_view text, F&& f) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    f(text.substr(i, length));
    i += length;
  }
}

// The characters these encoders deliberately write as a different one.
bool changes_on_purpose(TextEncoding encoding, std::string_view character) {
  return encoding == TextEncoding::ShiftJIS && (character == "¥" || character == "‾" || character == "−");
}

void check_encoder(std::string_view text, TextEncoding encoding) {
  const Charset charset = morvane::charset_of(encoding);
  for_each_character(text, [&](std::string_view character) {
    const std::string bytes = morvane::encode_for_storage(character, encoding);
    if (character != "&" && bytes.starts_with("&#")) return;  // a numeric reference
    if (changes_on_purpose(encoding, character)) return;
    require(morvane::decode(bytes, charset) == character);
  });
}

void check_gb18030_encoder(std::string_view text) {
  for_each_character(text, [&](std::string_view character) {
    const std::string bytes = morvane::encode_gb18030(character);
    if (character == "\xEE\x97\xA5") {  // U+E5E5 is never written
      require(bytes == "&#58853;");
      return;
    }
    require(morvane::decode(bytes, Charset::Gb18030) == character);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (Charset charset : {Charset::Utf8, Charset::ShiftJis, Charset::Gb18030, Charset::Big5, Charset::EucKr,
                          Charset::Utf16Le, Charset::Utf16Be}) {
    const std::string text = morvane::decode(bytes, charset);
    require(is_well_formed_utf8(text));
    if (size <= 4096) {
      check_gb18030_encoder(text);
      for (TextEncoding encoding :
           {TextEncoding::ShiftJIS, TextEncoding::GBK, TextEncoding::Big5, TextEncoding::EucKR}) {
        check_encoder(text, encoding);
      }
    }
  }
  for (int selected = 0; selected < morvane::kTextEncodingCount; ++selected) {
    const auto encoding = static_cast<TextEncoding>(selected);
    require(is_well_formed_utf8(morvane::decode_stored_text(bytes, encoding)));
    // Storage never fails, whatever the typed text holds.
    morvane::encode_for_storage(bytes, encoding);
  }
  return 0;
}

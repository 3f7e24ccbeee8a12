// Every decoder over arbitrary bytes must give well-formed UTF-8, every character an
// encoder writes as bytes must decode back to itself, and the UTF-8 reader must read alike
// one character at a time and a whole text at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text_codec.h"
#include "core/utf8.h"
#include "tests/support/gb18030.h"

namespace {

using morvane::Charset;
using morvane::TextEncoding;

void require(bool condition) {
  if (!condition) std::abort();
}

// Splits well-formed UTF-8 into its characters.
template <class F>
void for_each_character(std::string_view text, F&& f) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = morvane::utf8_char_at(text, i).length;
    f(text.substr(i, length));
    i += length;
  }
}

// The characters these encoders deliberately write as a different one.
bool changes_on_purpose(TextEncoding encoding, std::string_view character) {
  return encoding == TextEncoding::ShiftJIS && (character == "¥" || character == "‾" || character == "−");
}

// Every character reads back as it was typed: in the encoding, or kept as marked UTF-8
// (never as a numeric reference); and the whole text too.
void check_encoder(std::string_view text, TextEncoding encoding) {
  const Charset charset = morvane::charset_of(encoding);
  bool changed = false;
  for_each_character(text, [&](std::string_view character) {
    const std::string bytes = morvane::encode_for_storage(character, encoding);
    if (changes_on_purpose(encoding, character)) {
      changed = true;
      return;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
      require(bytes.substr(3) == character && morvane::unencodable_characters(character, encoding) == character);
      require(morvane::held_beyond_encoding(bytes, encoding));
      return;
    }
    require(morvane::decode(bytes, charset) == character);
  });
  if (!changed) require(morvane::decode_stored_text(morvane::encode_for_storage(text, encoding), encoding) == text);
  const std::string kept = morvane::without_unencodable(text, encoding);
  require(morvane::unencodable_characters(kept, encoding).empty());
  require(!morvane::held_beyond_encoding(morvane::encode_for_storage(kept, encoding), encoding));
}

void check_gb18030_encoder(std::string_view text) {
  for_each_character(text, [&](std::string_view character) {
    const std::string bytes = morvane::encode_gb18030(character);
    if (character == "\xEE\x97\xA5") {  // U+E5E5 is never written in GB18030 bytes
      require(bytes == "\xEF\xBB\xBF\xEE\x97\xA5");
      return;
    }
    require(morvane::decode(bytes, Charset::Gb18030) == character);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The UTF-8 reader character by character and the whole-text paths, which step over
  // ASCII eight bytes at a time, read every input alike.
  std::string replaced;
  morvane::append_replacing_malformed(replaced, bytes);
  std::string stepped;
  morvane::for_each_code_point(bytes, [&](char32_t c) { morvane::append_utf8(stepped, c); });
  require(stepped == replaced);
  require(morvane::is_valid_utf8(bytes) == (replaced == bytes));
  for (Charset charset : {Charset::Utf8, Charset::ShiftJis, Charset::Gb18030, Charset::Big5, Charset::EucKr,
                          Charset::Utf16Le, Charset::Utf16Be, Charset::Windows1251, Charset::Windows1252}) {
    const std::string text = morvane::decode(bytes, charset);
    require(morvane::is_valid_utf8(text));
    if (size <= 4096) {
      check_gb18030_encoder(text);
      for (TextEncoding encoding :
           {TextEncoding::ShiftJIS, TextEncoding::GBK, TextEncoding::Big5, TextEncoding::EucKR,
            TextEncoding::Windows1251, TextEncoding::Windows1252}) {
        check_encoder(text, encoding);
      }
    }
  }
  for (int selected = 0; selected < morvane::kAllTextEncodingCount; ++selected) {
    const auto encoding = static_cast<TextEncoding>(selected);
    require(morvane::is_valid_utf8(morvane::decode_stored_text(bytes, encoding)));
    // Storage never fails, whatever the typed text holds.
    morvane::encode_for_storage(bytes, encoding);
  }
  return 0;
}

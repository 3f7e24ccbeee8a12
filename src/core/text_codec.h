// Text decoders and encoders, written to the WHATWG Encoding Standard.
//
// Decoding never fails: malformed input becomes U+FFFD. Output is UTF-8 appended to a
// caller's string, so decoding allocates only when that string has to grow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// How stored texts without a byte-order mark are read. The settings file names the first
// kTextEncodingCount of them (its form stays as other Renju programs read it); the
// single-byte code pages after them, for Russian and Western European texts, are chosen
// per file and remembered in the program's own options.
enum class TextEncoding : std::uint8_t {
  ShiftJIS = 0, UTF8 = 1, GBK = 2, Big5 = 3, EucKR = 4, Windows1251 = 5, Windows1252 = 6
};
inline constexpr int kTextEncodingCount = 5;     // those the settings file can name
inline constexpr int kAllTextEncodingCount = 7;  // every TextEncoding

// The decoders. GBK texts are read with the gb18030 decoder, which reads GBK and more;
// the UTF-16 ones serve only texts that begin with a UTF-16 byte-order mark.
enum class Charset : std::uint8_t { Utf8, ShiftJis, Gb18030, Big5, EucKr, Utf16Le, Utf16Be, Windows1251, Windows1252 };

Charset charset_of(TextEncoding encoding);

// Decode without byte-order-mark handling: a mark at the start is decoded like any other
// character. `bytes` must not point into `utf8_out`, which may move as it grows.
void decode_append(std::string_view bytes, Charset charset, std::string& utf8_out);
std::string decode(std::string_view bytes, Charset charset);

// A stored text as the program shows it: a UTF-8 or UTF-16 byte-order mark wins over the
// selected encoding.
std::string decode_stored_text(std::string_view bytes, TextEncoding encoding);

// How typed UTF-8 text becomes stored bytes: the legacy encoders write what they cannot
// hold as a decimal numeric character reference ("&#8364;"); UTF8 stores the text as is.
std::string encode_for_storage(std::string_view utf8, TextEncoding encoding);


}  // namespace morvane

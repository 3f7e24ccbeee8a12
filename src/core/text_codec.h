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
// Whether a stored text begins with a mark that decides how it is read.
bool has_byte_order_mark(std::string_view bytes);

// [SECTION] Texts the encoding cannot hold
// No character is ever written as a code that stands for it ("&#54620;"): that would put
// the code in the user's text for good. A text that holds a character the encoding cannot
// hold is stored as its UTF-8 behind a UTF-8 byte-order mark instead, which every decoding
// reads as UTF-8 (decode_stored_text), so it shows as typed. A library can't say which
// encoding its texts are in, so such a text waits there until the user decides: the
// library's texts in UTF-8 from now on, a database (which declares UTF-8), or the
// characters taken out (held_beyond_encoding finds it).

// How typed, merged or recoded UTF-8 text becomes stored bytes: in the encoding when it
// holds every character, else marked UTF-8 as above; UTF8 stores the text as is. No
// byte-order mark is written where the encoding holds the text, unless its bytes would
// begin like one. Either way decode_stored_text reads the text back as it was typed.
std::string encode_for_storage(std::string_view utf8, TextEncoding encoding);

// The characters of a UTF-8 text that `encoding` cannot hold, each once, in the order
// they first come, as UTF-8; empty when it holds them all.
std::string unencodable_characters(std::string_view utf8, TextEncoding encoding);

// The UTF-8 text without the characters `encoding` cannot hold.
std::string without_unencodable(std::string_view utf8, TextEncoding encoding);

// Whether a stored text is one that `encoding` cannot hold, kept as marked UTF-8.
bool held_beyond_encoding(std::string_view stored, TextEncoding encoding);

}  // namespace morvane

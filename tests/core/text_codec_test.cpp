/*
 * Checks the text codec in both directions: bytes of a charset into UTF-8, and UTF-8 into the
 * bytes a chosen encoding stores. Tables of hand-written rows fix the error handling and odd
 * mappings, and later tests walk whole index tables and compare each result with bytes computed
 * here from the pointer. The small helpers build inputs and expectations without calling the
 * codec, so an error in it can't hide in both sides of a comparison. Two rules run through the
 * expectations: malformed input becomes a fixed number of U+FFFD, and text an encoding can't hold
 * is stored whole as UTF-8 behind a mark.
 */
#include "core/text_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/codec_tables.h"
#include "samples.h"
#include "tests/support/gb18030.h"

namespace morvane {
namespace {

namespace tables = codec_tables;

// How many of these a row expects matters as much as where they stand: the count shows which bytes
// the decoder grouped into one error and which it read again.
const std::string kR = "\xEF\xBF\xBD";  // U+FFFD

// "82 41" -> the two bytes 0x82 0x41; keeps byte fixtures readable and free of escapes
// that swallow the next hex digit.
std::string hex(const char* text) {
  std::string out;
  // Holds the first digit of a pair, with -1 for none waiting. In "82 41" the 8 waits, the 2
  // completes 8 * 16 + 2 = 0x82, and the space is skipped without touching the state. A digit left
  // alone at the end adds no byte.
  int high = -1;
  for (const char* c = text; *c != '\0'; ++c) {
    int v;
    if (*c >= '0' && *c <= '9') v = *c - '0';
    else if (*c >= 'A' && *c <= 'F') v = *c - 'A' + 10;
    else if (*c >= 'a' && *c <= 'f') v = *c - 'a' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

// Picks the length from the code point's size and does no validation, so surrogates and values
// above U+10FFFF must not be passed. U+3042 takes the three-byte branch: 0xE0 | 3, 0x80 | 1, 0x80
// | 2, giving E3 81 82.
std::string utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

// The code point of a UTF-8 string holding exactly one.
char32_t only_code_point(const std::string& text) {
  // Read as unsigned, because a plain char may be signed and bytes from 0x80 up would then turn
  // negative before the masks and shifts.
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  switch (text.size()) {
    case 1: return s[0];
    case 2: return (char32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3: return (char32_t(s[0] & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    // Taken to be four bytes, with no check: an empty string would also land here, so the caller
    // must pass exactly one character.
    default:
      return (char32_t(s[0] & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) | (char32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
  }
}

// A text the encoding cannot hold, as it is stored: its UTF-8 behind a UTF-8 mark.
std::string marked(const std::string& utf8) { return "\xEF\xBB\xBF" + utf8; }

struct DecodeCase {
  // Shown in the failure trace, since the rows of a table share one assertion line.
  const char* what;
  Charset charset;
  std::string bytes;
  std::string expected;
};

void check_decodes(const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // EXPECT rather than ASSERT, so one failing row doesn't hide the results of those after it.
    EXPECT_EQ(decode(c.bytes, c.charset), c.expected);
  }
}

// A pair that fails gives one U+FFFD, and its trail decides what comes next: an ASCII trail is
// read again as its own character, while any other trail is consumed. So 82 41 yields U+FFFD and
// "A", but in 82 FD 41 the FD vanishes into the error.
TEST(TextCodecDecode, ShiftJisCorners) {
  const Charset s = Charset::ShiftJis;
  // The user-defined rows follow from the pointer, 188 per lead. F0 40 is (0xF0 - 0xC1) * 188 + 0
  // = 8836, which maps to U+E000; F9 FC is 56 * 188 + 187 = 10715, which is 1879 (0x757) further
  // on, so U+E757.
  check_decodes({
      {"0x80 is U+0080", s, hex("80"), utf8(0x80)},
      {"ASCII trail after a lead is read again", s, hex("82 41"), kR + "A"},
      {"0xA0 is no character", s, hex("A0"), kR},
      {"0xFD..0xFF are no characters", s, hex("FD FE FF"), kR + kR + kR},
      {"half-width katakana", s, hex("A1 DF"), utf8(0xFF61) + utf8(0xFF9F)},
      {"two-byte character", s, hex("82 A0 93 FA"), "あ日"},
      {"backslash and tilde stay ASCII", s, hex("5C 7E"), "\\~"},
      {"lead at the end", s, hex("41 82"), "A" + kR},
      {"DEL trail is read again", s, hex("81 7F"), kR + "\x7F"},
      {"non-ASCII bad trail is swallowed", s, hex("82 FD 41"), kR + "A"},
      {"user-defined area, first", s, hex("F0 40"), utf8(0xE000)},
      {"user-defined area, last", s, hex("F9 FC"), utf8(0xE757)},
      {"IBM extension", s, hex("FA 40"), utf8(0x2170)},
      {"unassigned pointer, its ASCII trail read again", s, hex("85 40"), kR + "@"},
  });
}

TEST(TextCodecDecode, Gb18030Corners) {
  const Charset g = Charset::Gb18030;
  // A four-byte pointer weighs its bytes 12600, 1260, 10 and 1, after taking off 0x81, 0x30, 0x81
  // and 0x30. So 84 31 A4 39 is 37800 + 1260 + 350 + 9 = 39419, the last one below the gap, and 90
  // 30 81 30 is 189000, where U+10000 begins. A well-formed sequence with an unassigned pointer is
  // consumed whole as one error; one with a byte out of range loses only its first byte, and the
  // rest is read again.
  check_decodes({
      {"0x80 is the euro sign", g, hex("80"), "€"},
      {"0xFF is no character", g, hex("FF"), kR},
      {"two-byte character", g, hex("D6 D0 81 40"), "中" + utf8(0x4E02)},
      {"four bytes, first range", g, hex("81 30 81 30"), utf8(0x80)},
      {"four bytes, last BMP pointer", g, hex("84 31 A4 39"), utf8(0xFFFF)},
      {"four bytes past the BMP ranges", g, hex("84 31 A5 30 41"), kR + "A"},
      {"four bytes, first supplementary", g, hex("90 30 81 30"), utf8(0x10000)},
      {"four bytes, U+10FFFF", g, hex("E3 32 9A 35"), utf8(0x10FFFF)},
      {"four bytes beyond U+10FFFF", g, hex("E3 32 9A 36"), kR},
      {"pointer 7457 is U+E7C7", g, hex("81 35 F4 37"), utf8(0xE7C7)},
      {"A3 A0 reads as the ideographic space", g, hex("A3 A0"), utf8(0x3000)},
      {"bad fourth byte: second, third and fourth read again", g, hex("81 30 81 41"), kR + "0" + utf8(0x4E04)},
      {"bad third byte: second and third read again", g, hex("81 30 30 41"), kR + "00A"},
      {"truncated after one byte", g, hex("81"), kR},
      {"truncated after two bytes", g, hex("81 30"), kR},
      {"truncated after three bytes", g, hex("81 30 81"), kR},
      {"ASCII trail is read again", g, hex("81 7F"), kR + "\x7F"},
      {"non-ASCII bad trail is swallowed", g, hex("81 FF 41"), kR + "A"},
  });
}

TEST(TextCodecDecode, Big5Corners) {
  const Charset b = Charset::Big5;
  // Pointers count 157 per lead from 0x81: 88 62 is 7 * 157 + 34 = 1133. Four pointers decode to
  // two code points, a letter and a combining mark, while their neighbour 1137 (88 66) gives the
  // bare letter.
  check_decodes({
      {"pointer 1133", b, hex("88 62"), utf8(0xCA) + utf8(0x304)},
      {"pointer 1135", b, hex("88 64"), utf8(0xCA) + utf8(0x30C)},
      {"pointer 1164", b, hex("88 A3"), utf8(0xEA) + utf8(0x304)},
      {"pointer 1166", b, hex("88 A5"), utf8(0xEA) + utf8(0x30C)},
      {"neighbour of the pairs", b, hex("88 66"), utf8(0xCA)},
      {"two-byte character", b, hex("A4 40 A3 E1"), "一€"},
      {"supplementary character", b, hex("C8 7A"), utf8(0x200CC)},
      {"0x80 and 0xFF are no characters", b, hex("80 FF"), kR + kR},
      {"lead at the end", b, hex("A4"), kR},
      {"ASCII trail is read again", b, hex("A4 7F"), kR + "\x7F"},
      {"non-ASCII bad trail is swallowed", b, hex("A4 80 41"), kR + "A"},
  });
}

TEST(TextCodecDecode, EucKrCorners) {
  const Charset k = Charset::EucKr;
  // Trails start at 0x41 and run without a gap, 190 per lead, so 81 41 is pointer 0. 81 40 is
  // below the range and its "@" survives, whereas C9 A1 is in range but unassigned, so both bytes
  // go into one error.
  check_decodes({
      {"lead 0x81 with trail 0x41", k, hex("81 41"), utf8(0xAC02)},
      {"two-byte character", k, hex("B0 A1 A2 E6"), "가€"},
      {"trail below 0x41 is read again", k, hex("81 40"), kR + "@"},
      {"0x80 and 0xFF are no characters", k, hex("80 FF"), kR + kR},
      {"unassigned pointer swallows its trail", k, hex("C9 A1 41"), kR + "A"},
      {"lead at the end", k, hex("41 B0"), "A" + kR},
  });
}

// Every byte of the two code pages is a character: the holes of Windows-1252 (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) and of Windows-1251 (0x98) are the C1 controls, as the standard says.
TEST(TextCodecDecode, SingleByteCodePages) {
  EXPECT_EQ(decode("\xC8\xE2\xE0\xED \xA8\xB8 \xB9 \x98", Charset::Windows1251), "Иван Ёё № \xC2\x98");
  EXPECT_EQ(decode("Jos\xE9 \x80 \x81\x9F", Charset::Windows1252), "José € \xC2\x81Ÿ");
  // Without the mark rule, C3 A9 would be read as two Windows-1252 letters instead of one UTF-8
  // character.
  EXPECT_EQ(decode_stored_text("\xEF\xBB\xBF\xC3\xA9", TextEncoding::Windows1252), "é");  // a mark still wins
  EXPECT_EQ(encode_for_storage("Иван Ёё №", TextEncoding::Windows1251), "\xC8\xE2\xE0\xED \xA8\xB8 \xB9");
  EXPECT_EQ(encode_for_storage("José €", TextEncoding::Windows1252), "Jos\xE9 \x80");
  EXPECT_EQ(encode_for_storage("é 黒", TextEncoding::Windows1251), "\xEF\xBB\xBF" "é 黒");
  EXPECT_EQ(encode_for_storage("Ж", TextEncoding::Windows1252), "\xEF\xBB\xBF" "Ж");
  // Each byte alone must survive decoding and encoding, the C1 controls included; a hole in either
  // direction would change or lose a byte of a stored text.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    for (const TextEncoding e : {TextEncoding::Windows1251, TextEncoding::Windows1252}) {
      EXPECT_EQ(encode_for_storage(decode(one, charset_of(e)), e), one) << byte;
    }
  }
}

TEST(TextCodecDecode, Utf8ErrorsAreMaximalSubparts) {
  const Charset u = Charset::Utf8;
  // An error covers the longest prefix that could still have begun a valid sequence. E3 81 is such
  // a prefix, so it gives one U+FFFD; in E0 80 80 the first 80 is already impossible after E0, so
  // each of the three bytes is its own error.
  check_decodes({
      {"well-formed text passes", u, "Aあ😀é", "Aあ😀é"},
      {"overlong two-byte", u, hex("C0 80"), kR + kR},
      {"overlong three-byte", u, hex("E0 80 80"), kR + kR + kR},
      {"overlong four-byte", u, hex("F0 8F BF BF"), kR + kR + kR + kR},
      {"surrogate", u, hex("ED A0 80"), kR + kR + kR},
      {"beyond U+10FFFF", u, hex("F4 90 80 80"), kR + kR + kR + kR},
      {"invalid lead", u, hex("F5 41"), kR + "A"},
      {"lone continuation", u, hex("80 41"), kR + "A"},
      {"truncated three-byte at the end", u, hex("E3 81"), kR},
      {"truncated four-byte at the end", u, hex("F0 9F 98"), kR},
      {"truncated sequence then ASCII", u, hex("E3 81 41"), kR + "A"},
      {"byte-order mark is kept", u, hex("EF BB BF 41"), utf8(0xFEFF) + "A"},
      {"error after a long ASCII run", u, "abcdefghijklmnopq" + hex("FF") + "rstuvwxyz", "abcdefghijklmnopq" + kR + "rstuvwxyz"},
  });
}

TEST(TextCodecDecode, Utf16OddBytesAndSurrogates) {
  const Charset le = Charset::Utf16Le;
  const Charset be = Charset::Utf16Be;
  // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A lead without its trail is
  // one error and the unit after it is read again, which lets lead, lead, trail still yield
  // U+10000. A lead followed by a single odd byte at the end is one error, not two.
  check_decodes({
      {"LE unit", le, hex("41 00 42 30"), "Aあ"},
      {"BE unit", be, hex("00 41 30 42"), "Aあ"},
      {"LE pair", le, hex("3D D8 00 DE"), "😀"},
      {"BE pair", be, hex("D8 3D DE 00"), "😀"},
      {"odd byte", le, hex("41"), kR},
      {"odd byte after a unit", le, hex("41 00 42"), "A" + kR},
      {"lone lead at the end", le, hex("00 D8"), kR},
      {"lone lead and an odd byte at the end", le, hex("00 D8 41"), kR},
      {"lead then a non-trail unit, read again", le, hex("00 D8 41 00"), kR + "A"},
      {"BE lead then a non-trail unit", be, hex("D8 00 00 41"), kR + "A"},
      {"lead then lead then trail", le, hex("00 D8 00 D8 00 DC"), kR + utf8(0x10000)},
      {"lone trail", le, hex("00 DC 41 00"), kR + "A"},
  });
}

TEST(TextCodecDecode, AsciiIsIdentityInEveryCharsetButUtf16) {
  std::string ascii;
  for (int i = 0; i < 3; ++i) {
    // Starts at 0, so the input holds NUL bytes as well; the codec must go by the string's length
    // and not stop at a terminator.
    for (int c = 0; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
  }
  for (Charset c : {Charset::Utf8, Charset::ShiftJis, Charset::Gb18030, Charset::Big5, Charset::EucKr}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(decode(ascii, c), ascii);
  }
}

TEST(TextCodecDecode, AppendsToWhatIsThere) {
  std::string out = "x";
  decode_append(hex("82 A0"), Charset::ShiftJis, out);
  // The input ends inside a character, so the U+FFFD must be written before the call returns,
  // behind the text already in the string.
  decode_append(hex("E3 81"), Charset::Utf8, out);
  EXPECT_EQ(out, "xあ" + kR);
}

TEST(TextCodecDecode, LongInputCrossesTheOutputBlocks) {
  std::string bytes;
  std::string expected;
  // Each round turns 12 bytes into 15, so 60000 bytes grow to 75000. As 15 is odd, output cut at
  // power-of-two sizes would be cut at changing places within a round, multi-byte characters
  // included.
  for (int i = 0; i < 5000; ++i) {
    bytes += hex("82 A0") + "abcdefghi" + hex("FF");
    expected += "あabcdefghi" + kR;
  }
  EXPECT_EQ(decode(bytes, Charset::ShiftJis), expected);
}

// Here a mark is removed from the result, unlike in decode, which keeps it as U+FEFF. Only a
// complete mark counts: EF BB or a lone FF is decoded in the selected encoding and ends as an
// error.
TEST(TextCodecStored, ByteOrderMarksWinOverTheSelection) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding selected;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"UTF-8 mark under Shift_JIS", hex("EF BB BF") + "あ", TextEncoding::ShiftJIS, "あ"},
      {"UTF-8 mark alone", hex("EF BB BF"), TextEncoding::EucKR, ""},
      {"UTF-16LE mark", hex("FF FE 41 00 42 30"), TextEncoding::ShiftJIS, "Aあ"},
      {"UTF-16BE mark", hex("FE FF 30 42"), TextEncoding::GBK, "あ"},
      {"two-byte FF FE is empty", hex("FF FE"), TextEncoding::Big5, ""},
      {"one-byte FF follows the selection", hex("FF"), TextEncoding::ShiftJIS, kR},
      {"one-byte FE in Big5 is a lead at the end", hex("FE"), TextEncoding::Big5, kR},
      {"two bytes of a UTF-8 mark are no mark", hex("EF BB"), TextEncoding::UTF8, kR},
      {"no mark: Shift_JIS", hex("82 A0"), TextEncoding::ShiftJIS, "あ"},
      {"no mark: same bytes as EUC-KR", hex("82 A0"), TextEncoding::EucKR, utf8(0xAD87)},
      {"no mark: UTF-8", "é", TextEncoding::UTF8, "é"},
      {"no mark, invalid bytes", hex("82"), TextEncoding::GBK, kR},
      {"empty", "", TextEncoding::ShiftJIS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_stored_text(c.bytes, c.selected), c.expected);
  }
}

// The choice is made for the whole text: one emoji sends "a😀b" to marked UTF-8, never to a mix of
// the two. Under UTF8 the bytes are copied as they are, even invalid ones, while under Shift_JIS
// an invalid byte first becomes U+FFFD, which then needs the marked form.
TEST(TextCodecEncode, StorageBytesKeepWhatTheEncodingCannotHoldAsMarkedUtf8) {
  struct Case {
    const char* what;
    TextEncoding encoding;
    std::string text;
    std::string expected;
  };
  // Decoding and encoding aren't mirror images in these rows. Yen and overline are written as 5C
  // and 7E, which read back as backslash and tilde, and U+E000 can be read from F0 40 but isn't
  // written to it.
  const TextEncoding sj = TextEncoding::ShiftJIS;
  const TextEncoding gbk = TextEncoding::GBK;
  const TextEncoding big5 = TextEncoding::Big5;
  const TextEncoding kr = TextEncoding::EucKR;
  const std::vector<Case> cases = {
      {"Shift_JIS text", sj, "あA日", hex("82 A0 41 93 FA")},
      {"Shift_JIS has no euro", sj, "€", marked("€")},
      {"Shift_JIS emoji: the whole text is kept", sj, "a😀b", marked("a😀b")},
      {"Shift_JIS U+0080", sj, utf8(0x80), hex("80")},
      {"Shift_JIS yen and overline", sj, "¥‾", hex("5C 7E")},
      {"Shift_JIS half-width katakana", sj, utf8(0xFF61) + utf8(0xFF9F), hex("A1 DF")},
      {"Shift_JIS minus sign", sj, utf8(0x2212), hex("81 7C")},
      {"Shift_JIS skips the NEC copy of IBM extensions", sj, utf8(0x2170), hex("FA 40")},
      {"Shift_JIS user-defined area", sj, utf8(0xE000), marked(utf8(0xE000))},
      {"Shift_JIS invalid input text", sj, hex("FF"), marked(utf8(0xFFFD))},
      {"GBK text", gbk, "中文", hex("D6 D0 CE C4")},
      {"GBK euro is one byte", gbk, "€", hex("80")},
      {"GBK U+0080 needs four bytes", gbk, utf8(0x80), marked(utf8(0x80))},
      {"GBK U+E5E5", gbk, utf8(0xE5E5), marked(utf8(0xE5E5))},
      {"GBK ideographic space", gbk, utf8(0x3000), hex("A1 A1")},
      {"GBK emoji", gbk, "😀", marked("😀")},
      {"Big5 text", big5, "一€", hex("A4 40 A3 E1")},
      {"Big5 last pointer for U+2550", big5, utf8(0x2550), hex("F9 F9")},
      {"Big5 last pointer for U+5341", big5, utf8(0x5341), hex("A4 51")},
      {"Big5 skips Hong Kong extensions", big5, utf8(0xCA) + utf8(0x304), marked(utf8(0xCA) + utf8(0x304))},
      {"Big5 supplementary character", big5, utf8(0x200CC), hex("C8 7A")},
      {"EUC-KR text", kr, "가" + utf8(0xAC02), hex("B0 A1 81 41")},
      {"EUC-KR euro", kr, "€", hex("A2 E6")},
      {"EUC-KR emoji", kr, "😀", marked("😀")},
      {"a reference typed is text like any other", sj, "&#54620;", "&#54620;"},
      {"UTF8 stores the bytes", TextEncoding::UTF8, "€😀", "€😀"},
      {"UTF8 keeps even invalid bytes", TextEncoding::UTF8, hex("FF 41"), hex("FF 41")},
      {"no byte-order mark is written", TextEncoding::UTF8, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(encode_for_storage(c.text, c.encoding), c.expected);
  }
}

// What the notice names, what "take them out" keeps, and which stored texts wait for the
// user: marked UTF-8 with a character the encoding can't hold.
TEST(TextCodecEncode, TheCharactersAnEncodingCannotHold) {
  struct Case {
    std::string text;
    TextEncoding encoding;
    std::string unheld;  // each once, in order
    std::string kept;
  };
  const Case cases[] = {
      {"黒番 한국어 한", TextEncoding::ShiftJIS, "한국어", "黒番  "},
      {"测试a测", TextEncoding::ShiftJIS, "测试", "a"},
      {"测试", TextEncoding::GBK, "", "测试"},
      {"한국어😀", TextEncoding::EucKR, "😀", "한국어"},
      {"한국어😀", TextEncoding::UTF8, "", "한국어😀"},
      {"", TextEncoding::Big5, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(unencodable_characters(c.text, c.encoding), c.unheld);
    EXPECT_EQ(without_unencodable(c.text, c.encoding), c.kept);
    // Both outcomes must read back as the full text; only the flag tells them apart. It has to
    // agree with the list of unheld characters, or a text would wait for the user with nothing to
    // name, or lose its notice.
    const std::string stored = encode_for_storage(c.text, c.encoding);
    EXPECT_EQ(held_beyond_encoding(stored, c.encoding), !c.unheld.empty());
    EXPECT_EQ(decode_stored_text(stored, c.encoding), c.text);
  }
  // A file's own marked text that the encoding holds is no such text, nor one in UTF-8.
  EXPECT_FALSE(held_beyond_encoding("\xEF\xBB\xBF黒", TextEncoding::ShiftJIS));
  EXPECT_FALSE(held_beyond_encoding("\xEF\xBB\xBF한", TextEncoding::UTF8));
  // GBK bytes that would begin like a UTF-8 mark ("锘" is EF BB, "夸" BF E4) stay readable.
  const std::string like_a_mark = "锘夸";
  ASSERT_EQ(decode(hex("EF BB BF E4"), Charset::Gb18030), like_a_mark);
  // Stored raw, the first three bytes would be dropped as a mark and E4 left as a broken UTF-8
  // sequence, so the text comes back only if the encoder stores it in another form.
  EXPECT_EQ(decode_stored_text(encode_for_storage(like_a_mark, TextEncoding::GBK), TextEncoding::GBK), like_a_mark);
}

// This encoder may use four bytes where GBK storage may not: U+0080 becomes 81 30 81 30 here but
// marked UTF-8 there. The euro differs too, A2 E3 here against the single byte 80. U+E5E5 has no
// bytes in either.
TEST(TextCodecEncode, Gb18030FourByteSequences) {
  struct Case {
    char32_t cp;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0x80, hex("81 30 81 30")},      {0xE7C7, hex("81 35 F4 37")},   {0xFFFF, hex("84 31 A4 39")},
      {0x10000, hex("90 30 81 30")},   {0x10FFFF, hex("E3 32 9A 35")}, {0x20AC, hex("A2 E3")},
      {0xE5E5, marked(utf8(0xE5E5))},     {0x4E2D, hex("D6 D0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.cp));
    EXPECT_EQ(encode_gb18030(utf8(c.cp)), c.expected);
  }
}

// Every index entry decodes to its code point, and every code point of an index encodes to
// the pointer the encoder's rules choose (the first one the encoder may use, or for a few
// Big5 code points the last), so an entry round-trips exactly when it is that pointer.
struct IndexCodec {
  const char* name;
  TextEncoding encoding;
  std::size_t size;
  // Returns 0 for a pointer with no character, which the index test skips.
  char32_t (*code_point)(std::size_t pointer);
  std::string (*bytes_of)(std::size_t pointer);
  // False for pointers that are only decoded. A code point found at no other pointer then has to
  // be stored as marked UTF-8.
  bool (*encoder_may_use)(std::size_t pointer);
  bool (*encoded_by_rule)(char32_t cp);  // a rule before the index decides these
  bool (*last_pointer_wins)(char32_t cp);
};

std::string two_bytes(unsigned lead, unsigned trail) {
  // The casts are needed: braces select the constructor that takes a list of chars, and an
  // unsigned value would be a narrowing conversion there.
  return std::string{static_cast<char>(lead), static_cast<char>(trail)};
}

const IndexCodec kIndexCodecs[] = {
    {"Shift_JIS", TextEncoding::ShiftJIS, tables::kJis0208Size,
     [](std::size_t p) -> char32_t { return tables::kJis0208[p]; },
     [](std::size_t p) {
       // The inverse of the decoder's arithmetic. Leads jump from 0x9F to 0xE0, leaving out the
       // half-width katakana bytes, and trails jump from 0x7E to 0x80. The barred pointers 8272 to
       // 8835 are the leads 0xED to 0xEF, as 8272 / 188 = 44 and 44 + 0xC1 = 0xED.
       const unsigned lead = p / 188, trail = p % 188;
       return two_bytes(lead + (lead < 0x1F ? 0x81 : 0xC1), trail + (trail < 0x3F ? 0x40 : 0x41));
     },
     [](std::size_t p) { return p < 8272 || p > 8835; },
     [](char32_t cp) { return cp <= 0x80 || cp == 0xA5 || cp == 0x203E || cp == 0x2212 || (cp >= 0xFF61 && cp <= 0xFF9F); },
     [](char32_t) { return false; }},
    {"GBK", TextEncoding::GBK, tables::kGb18030Size,
     [](std::size_t p) -> char32_t { return tables::kGb18030[p]; },
     [](std::size_t p) {
       // Trail 62 becomes 0x7E and 63 becomes 0x80, stepping over 0x7F. Pointer 16293 is 85 * 190
       // + 143, so D6 D0.
       const unsigned trail = p % 190;
       return two_bytes(p / 190 + 0x81, trail + (trail < 0x3F ? 0x40 : 0x41));
     },
     [](std::size_t) { return true; }, [](char32_t cp) { return cp == 0x20AC || cp == 0xE5E5; },
     [](char32_t) { return false; }},
    {"Big5", TextEncoding::Big5, tables::kBig5Size,
     [](std::size_t p) -> char32_t { return tables::kBig5[p]; },
     [](std::size_t p) {
       // The trail gap is wider here: 62 gives 0x7E and 63 gives 0xA1. The encoder starts at
       // pointer 32 * 157 = 5024, lead 0xA1, so everything below is read but never written.
       const unsigned trail = p % 157;
       return two_bytes(p / 157 + 0x81, trail + (trail < 0x3F ? 0x40 : 0x62));
     },
     [](std::size_t p) { return p >= (0xA1 - 0x81) * 157; }, [](char32_t) { return false; },
     [](char32_t cp) {
       return cp == 0x2550 || cp == 0x255E || cp == 0x2561 || cp == 0x256A || cp == 0x5341 || cp == 0x5345;
     }},
    {"EUC-KR", TextEncoding::EucKR, tables::kEucKrSize,
     [](std::size_t p) -> char32_t { return tables::kEucKr[p]; },
     [](std::size_t p) { return two_bytes(p / 190 + 0x81, p % 190 + 0x41); }, [](std::size_t) { return true; },
     [](char32_t) { return false; }, [](char32_t) { return false; }},
    {"Windows-1251", TextEncoding::Windows1251, 128, [](std::size_t p) -> char32_t { return tables::kWindows1251[p]; },
     [](std::size_t p) { return std::string(1, static_cast<char>(0x80 + p)); }, [](std::size_t) { return true; },
     [](char32_t) { return false; }, [](char32_t) { return false; }},
    {"Windows-1252", TextEncoding::Windows1252, 128, [](std::size_t p) -> char32_t { return tables::kWindows1252[p]; },
     [](std::size_t p) { return std::string(1, static_cast<char>(0x80 + p)); }, [](std::size_t) { return true; },
     [](char32_t) { return false; }, [](char32_t) { return false; }},
};

// Works in two passes because the pointer for a code point is settled only after the whole index
// has been seen: a later entry may still replace an earlier one.
TEST(TextCodecIndex, EveryEntryDecodesAndEncodesByTheEncodersRules) {
  for (const IndexCodec& codec : kIndexCodecs) {
    SCOPED_TRACE(codec.name);
    const Charset charset = charset_of(codec.encoding);
    std::unordered_map<char32_t, std::size_t> chosen;
    std::vector<char32_t> code_points;
    int round_trips = 0;
    for (std::size_t p = 0; p < codec.size; ++p) {
      const char32_t cp = codec.code_point(p);
      if (cp == 0) continue;
      code_points.push_back(cp);
      // Checked before the encoder's filter, so pointers that are never written are still proved
      // readable.
      if (decode(codec.bytes_of(p), charset) != utf8(cp)) ADD_FAILURE() << "pointer " << p << " does not decode";
      if (!codec.encoder_may_use(p)) continue;
      // Assignment overwrites, leaving the last pointer; emplace does nothing when the key exists,
      // leaving the first.
      if (codec.last_pointer_wins(cp)) {
        chosen[cp] = p;
      } else {
        chosen.emplace(cp, p);
      }
    }
    for (char32_t cp : code_points) {
      if (codec.encoded_by_rule(cp)) continue;
      const std::string encoded = encode_for_storage(utf8(cp), codec.encoding);
      const auto it = chosen.find(cp);
      // Missing from the map means that all of the code point's pointers were barred to the
      // encoder.
      const std::string expected = it == chosen.end() ? marked(utf8(cp)) : codec.bytes_of(it->second);
      if (encoded != expected) ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(cp) << " encodes wrong";
      if (it != chosen.end() && decode(encoded, charset) == utf8(cp)) ++round_trips;
    }
    // Guards against a loop that skipped everything and so passed without testing anything.
    EXPECT_GT(round_trips, 0);
  }
}

TEST(TextCodecIndex, Gb18030RangesRoundTrip) {
  std::unordered_map<char32_t, std::size_t> two_byte;
  for (std::size_t p = 0; p < tables::kGb18030Size; ++p) two_byte.emplace(tables::kGb18030[p], p);

  // Splits a pointer into digits of base 10, 126 and 10 below the lead. For 7457 these are 0, 5,
  // 115 and 7, giving 81 35 F4 37.
  const auto four_bytes = [](std::uint32_t pointer) {
    std::string out(4, '\0');
    out[0] = static_cast<char>(pointer / 12600 + 0x81);
    out[1] = static_cast<char>(pointer % 12600 / 1260 + 0x30);
    out[2] = static_cast<char>(pointer % 1260 / 10 + 0x81);
    out[3] = static_cast<char>(pointer % 10 + 0x30);
    return out;
  };
  std::vector<std::uint32_t> pointers;
  // The pointers up to 39419 are all tried; the supplementary ones, over a million, are sampled in
  // steps of 997. The steps don't land on 1237575, so that last pointer, U+10FFFF, is added by
  // hand.
  for (std::uint32_t p = 0; p <= 39419; ++p) pointers.push_back(p);
  for (std::uint32_t p = 189000; p <= 1237575; p += 997) pointers.push_back(p);
  pointers.push_back(1237575);

  for (std::uint32_t p : pointers) {
    const std::string bytes = four_bytes(p);
    const std::string decoded = decode(bytes, Charset::Gb18030);
    const std::string encoded = encode_gb18030(decoded);
    const char32_t cp = only_code_point(decoded);
    if (cp == 0xE5E5) continue;  // never encoded
    // A pointer that failed to decode shows as U+FFFD, which encodes to pointer 39417.
    const auto it = two_byte.find(cp);
    if (it != two_byte.end()) {
      // A code point the two-byte index holds is written with two bytes.
      const unsigned trail = it->second % 190;
      if (encoded != two_bytes(it->second / 190 + 0x81, trail + (trail < 0x3F ? 0x40 : 0x41)))
        ADD_FAILURE() << "pointer " << p << " encodes wrong";
    } else if (encoded != bytes) {
      ADD_FAILURE() << "pointer " << p << " does not round-trip";
    }
  }
}

TEST(TextCodecSample, GbkLibraryCommentsMatchTheEncoder) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const std::vector<std::uint8_t> bytes = test::file_bytes(samples / "shuxingge_opening_guide_gbk.lib");
  ASSERT_FALSE(bytes.empty()) << "sample missing";
  const std::string file(bytes.begin(), bytes.end());
  for (const std::string phrase : {"阝東光 金兌", "可以传阅，禁止商用！", "更新日期：2026.4.3", "漱星阁开局指南"}) {
    SCOPED_TRACE(phrase);
    // Searching the file for the encoder's output compares it with bytes written elsewhere, which
    // a round trip through this codec alone could not do.
    const std::string stored = encode_for_storage(phrase, TextEncoding::GBK);
    const std::size_t at = file.find(stored);
    // Must stop here on failure, since substr throws when given npos as its start.
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(decode_stored_text(file.substr(at, stored.size()), TextEncoding::GBK), phrase);
  }
}

}  // namespace
}  // namespace morvane

// The one UTF-8 reader and writer: well-formed sequences of each length, each kind of
// malformed input read as maximal subparts, and sequences cut off by the end.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

constexpr char32_t R = kReplacementCharacter;

struct Case {
  const char* name;
  std::string bytes;
  std::u32string characters;  // as the reader must give them
};

std::vector<Case> cases() {
  return {
      // Well formed, at the edges of each length.
      {"ASCII", "A\x7F", {U'A', 0x7F}},
      {"NUL is a character", std::string("a\0b", 3), {U'a', 0, U'b'}},
      {"two bytes, lowest", "\xC2\x80", {0x80}},
      {"two bytes, highest", "\xDF\xBF", {0x7FF}},
      {"three bytes, lowest", "\xE0\xA0\x80", {0x800}},
      {"three bytes, below the surrogates", "\xED\x9F\xBF", {0xD7FF}},
      {"three bytes, above the surrogates", "\xEE\x80\x80", {0xE000}},
      {"U+FFFD itself", "\xEF\xBF\xBD", {0xFFFD}},
      {"three bytes, highest", "\xEF\xBF\xBF", {0xFFFF}},
      {"four bytes, lowest", "\xF0\x90\x80\x80", {0x10000}},
      {"four bytes, highest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"mixed", "h8 黒番 😀", {U'h', U'8', U' ', 0x9ED2, 0x756A, U' ', 0x1F600}},
      // A byte that starts nothing.
      {"lone continuation", "\x80", {R}},
      {"two continuations", "\xBF\x80", {R, R}},
      {"C0 and C1 never lead", "\xC0\x80\xC1\xBF", {R, R, R, R}},
      {"F5 to FF never lead", "\xF5\x80\xFE\xFF", {R, R, R, R}},
      {"five-byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
      // Overlong forms, surrogates and values past U+10FFFF: the lead alone is the subpart.
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"overlong three bytes, highest", "\xE0\x9F\xBF", {R, R, R}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
      {"lead surrogate", "\xED\xA0\x80", {R, R, R}},
      {"trail surrogate", "\xED\xBF\xBF", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      // Cut short by a byte that does not continue it: one U+FFFD, then that byte.
      {"two-byte lead before ASCII", "\xC3" "A", {R, U'A'}},
      {"three-byte start before ASCII", "\xE3\x81" "A", {R, U'A'}},
      {"four-byte start before ASCII", "\xF0\x9F\x98" "A", {R, U'A'}},
      {"start before another lead", "\xE3\x81\xE3\x81\x82", {R, 0x3042}},
      {"every kind in a row", "\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       {R, R, R, U'b', R, U'c', R, R, U'd'}},
      // Cut short by the end of the text.
      {"two-byte lead at the end", "a\xC3", {U'a', R}},
      {"three-byte start at the end", "a\xE3\x81", {U'a', R}},
      {"four-byte start at the end", "a\xF0\x9F\x98", {U'a', R}},
      {"four-byte lead at the end", "a\xF4", {U'a', R}},
      {"empty", "", {}},
  };
}

bool has_malformed(const Case& c) {
  const std::string replacement = "\xEF\xBF\xBD";
  std::size_t written = 0;
  for (const char32_t ch : c.characters) written += ch == R;
  std::size_t literal = 0;
  for (std::size_t at = c.bytes.find(replacement); at != std::string::npos; at = c.bytes.find(replacement, at + 1)) {
    ++literal;
  }
  return written > literal;
}

std::string utf8_of(const std::u32string& characters) {
  std::string out;
  for (const char32_t ch : characters) append_utf8(out, ch);
  return out;
}

TEST(Utf8, ReadsEachCaseAsTheStandardSays) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    std::u32string read;
    std::size_t pos = 0;
    while (pos < c.bytes.size()) {
      const std::size_t before = pos;
      const Utf8Char at = utf8_char_at(c.bytes, pos);
      read.push_back(next_code_point(c.bytes, pos));
      EXPECT_EQ(pos - before, at.length);
      EXPECT_EQ(at.well_formed, at.code_point != R || c.bytes.compare(before, 3, "\xEF\xBF\xBD") == 0);
    }
    EXPECT_EQ(read, c.characters);
    std::u32string each;
    for_each_code_point(c.bytes, [&](char32_t ch) { each.push_back(ch); });
    EXPECT_EQ(each, c.characters);
  }
}

TEST(Utf8, ValidationAndReplacementAgreeWithReading) {
  // The whole-text functions skip ASCII eight bytes at a time; the same cases behind a long
  // ASCII run, and before one, go through that path as well.
  const std::string ascii = "0123456789abcdefg";
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const bool valid = !has_malformed(c);
    const std::string replaced = utf8_of(c.characters);
    EXPECT_EQ(is_valid_utf8(c.bytes), valid);
    EXPECT_EQ(is_valid_utf8(ascii + c.bytes + ascii), valid);
    std::string around;
    append_replacing_malformed(around, ascii + c.bytes + ascii);
    EXPECT_EQ(around, ascii + replaced + ascii);
    std::string appended = "kept ";
    append_replacing_malformed(appended, c.bytes);
    EXPECT_EQ(appended, "kept " + replaced);
    if (valid) {
      EXPECT_EQ(replaced, c.bytes);
    }
  }
}

TEST(Utf8, WritesOneToFourBytes) {
  struct Written {
    char32_t code_point;
    std::string_view bytes;
  };
  const Written written[] = {
      {0x00, std::string_view("\0", 1)},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Written& w : written) {
    SCOPED_TRACE(static_cast<unsigned>(w.code_point));
    const std::string expected(w.bytes);
    std::string out;
    append_utf8(out, w.code_point);
    EXPECT_EQ(out, expected);
    char buffer[4];
    EXPECT_EQ(std::string(buffer, encode_utf8(w.code_point, buffer)), expected);
  }
}

}  // namespace
}  // namespace morvane

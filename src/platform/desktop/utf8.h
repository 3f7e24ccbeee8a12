// Walking UTF-8 text one code point at a time, strictly: overlong forms, surrogates and
// values above U+10FFFF are errors, so text from files and the system cannot smuggle
// anything past the checks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/text_codec.h"  // is_valid_utf8

namespace morvane {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at `text[pos]` and advances `pos` past it. A malformed
// sequence yields U+FFFD and advances by one byte.
char32_t next_code_point(std::string_view text, std::size_t& pos);

void append_utf8(std::string& out, char32_t code_point);

}  // namespace morvane

// Interface texts that carry numbers or names: their place is marked in the text itself
// ("{count} matches", "{count} 件一致"), since languages put it in different places.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// The text with every "{name}" replaced by the value, or by the number in decimal with its
// digits in groups of three ("39,886"), as Japanese, English, Chinese and Korean all write
// counts. What is put in is not searched again.
//
// Where a language's words follow the number ("1 match", "2 matches"), the text holds
// both forms after the number's name, "{count:match|matches}", and fill_number keeps the
// first for one and the second for any other number. Languages whose words don't change
// write no such place.
std::string fill_text(const char* text, const char* name, std::string_view value);
std::string fill_number(const char* text, const char* name, std::uint64_t number);

}  // namespace morvane

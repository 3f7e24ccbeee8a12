// Interface texts that carry numbers or names: their place is marked in the text itself
// ("{count} matches", "{count} 件一致"), since languages put it in different places.
//
// A word that changes with the number is written in the text as its forms after the
// number's name: "{count:match|matches}". The count of forms says which rule picks one,
// so that each language writes as many as it has and no text needs its language named:
//   - one form: always it (Japanese, Chinese and Korean write none);
//   - two forms: the first for 1, the second otherwise (English);
//   - three forms: as Russian counts, the first for 1, 21, 31, ... (not 11), the second
//     for 2-4, 22-24, ... (not 12-14), the third otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// The text with every "{name}" replaced by the value. What is put in is not searched again.
std::string fill_text(const char* text, const char* name, std::string_view value);

// The text with every "{name}" replaced by the number in decimal, its digits in groups of
// three, and every "{name:forms}" by the form the number takes. Japanese, English, Chinese
// and Korean group with a comma ("39,886"); a text in Cyrillic script with a no-break
// space ("39 886"), since there a comma is the decimal sign.
std::string fill_number(const char* text, const char* name, std::uint64_t number);

}  // namespace morvane

// Interface texts that carry numbers: the number's place is marked in the text itself
// ("{count} matches", "{count} 件一致"), since languages put it in different places.
#pragma once

#include <cstdint>
#include <string>

namespace morvane {

// The text with every "{name}" replaced by the number in decimal.
std::string fill_number(const char* text, const char* name, std::uint64_t number);

}  // namespace morvane

#include <array>
#include <string_view>

#include "cli/commands.h"

namespace morvane::cli {

bool parse_encoding_name(const std::string& name, int& encoding_out) {
  // In TextEncoding order, spelled as the settings file spells them.
  static constexpr std::array<std::string_view, 5> kNames = {"ShiftJIS", "UTF8", "GBK", "Big5", "EucKR"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      encoding_out = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

}  // namespace morvane::cli

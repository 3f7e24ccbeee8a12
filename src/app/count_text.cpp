#include "app/count_text.h"

namespace morvane {

namespace {

// count / unit in tenths, halves rounded up (away from zero for these unsigned values),
// written with the decimal only when it is not zero.
std::string scaled(std::uint64_t count, std::uint64_t unit, char suffix) {
  const std::uint64_t tenth = unit / 10;
  const std::uint64_t tenths = count / tenth + (count % tenth >= tenth / 2 ? 1 : 0);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  text += suffix;
  return text;
}

}  // namespace

std::string count_text(std::uint64_t count) {
  if (count < 1000) return std::to_string(count);
  if (count < 1000000) return scaled(count, 1000, 'k');
  return scaled(count, 1000000, 'm');
}

}  // namespace morvane

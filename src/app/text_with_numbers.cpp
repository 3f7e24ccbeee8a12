#include "app/text_with_numbers.h"

namespace morvane {

std::string fill_number(const char* text, const char* name, std::uint64_t number) {
  std::string out(text);
  std::string placeholder = "{";
  placeholder += name;
  placeholder += "}";
  const std::string digits = std::to_string(number);
  for (std::size_t at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder, at + digits.size())) {
    out.replace(at, placeholder.size(), digits);
  }
  return out;
}

}  // namespace morvane

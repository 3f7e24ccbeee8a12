#include "app/text_with_numbers.h"

namespace morvane {

std::string fill_text(const char* text, const char* name, std::string_view value) {
  std::string out(text);
  std::string placeholder = "{";
  placeholder += name;
  placeholder += "}";
  for (std::size_t at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder, at + value.size())) {
    out.replace(at, placeholder.size(), value);
  }
  return out;
}

std::string fill_number(const char* text, const char* name, std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return fill_text(text, name, grouped);
}

}  // namespace morvane

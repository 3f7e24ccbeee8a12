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
  return fill_text(text, name, std::to_string(number));
}

}  // namespace morvane

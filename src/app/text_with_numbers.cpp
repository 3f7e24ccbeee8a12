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

namespace {

// Every "{name:one|other}" replaced by the form for the number.
std::string choose_plural(std::string text, const char* name, std::uint64_t number) {
  const std::string opening = std::string("{") + name + ":";
  for (std::size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at)) {
    const std::size_t bar = text.find('|', at);
    const std::size_t close = text.find('}', at);
    if (bar == std::string::npos || close == std::string::npos || bar > close) break;
    const std::size_t first = at + opening.size();
    const std::string form = number == 1 ? text.substr(first, bar - first) : text.substr(bar + 1, close - bar - 1);
    text.replace(at, close + 1 - at, form);
    at += form.size();
  }
  return text;
}

}  // namespace

std::string fill_number(const char* text, const char* name, std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return fill_text(choose_plural(text, name, number).c_str(), name, grouped);
}

}  // namespace morvane

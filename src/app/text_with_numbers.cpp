#include "app/text_with_numbers.h"

#include <vector>

namespace morvane {

namespace {

// Cyrillic letters are two bytes in UTF-8, led by 0xD0 to 0xD3.
bool written_in_cyrillic(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xD0 && byte <= 0xD3) return true;
  }
  return false;
}

std::string grouped_digits(std::uint64_t number, std::string_view separator) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

// The form the number takes among the forms given (see the header).
std::string_view form_for(std::string_view forms, std::uint64_t number) {
  std::vector<std::string_view> each;
  for (std::size_t from = 0;;) {
    const std::size_t bar = forms.find('|', from);
    each.push_back(forms.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  std::size_t pick = 0;
  if (each.size() == 2) {
    pick = number == 1 ? 0 : 1;
  } else if (each.size() >= 3) {
    const std::uint64_t tens = number % 100;
    const std::uint64_t ones = number % 10;
    if (ones == 1 && tens != 11) {
      pick = 0;
    } else if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) {
      pick = 1;
    } else {
      pick = 2;
    }
  }
  return each[pick];
}

}  // namespace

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
  std::string out = fill_text(text, name, grouped_digits(number, written_in_cyrillic(text) ? "\u00A0" : ","));
  const std::string opening = std::string("{") + name + ":";
  for (std::size_t at = out.find(opening); at != std::string::npos; at = out.find(opening, at)) {
    const std::size_t close = out.find('}', at);
    if (close == std::string::npos) break;
    const std::string form(form_for(std::string_view(out).substr(at + opening.size(), close - at - opening.size()), number));
    out.replace(at, close + 1 - at, form);
    at += form.size();
  }
  return out;
}

}  // namespace morvane

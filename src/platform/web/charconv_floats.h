// The floating-point std::from_chars and std::to_chars for the web build: the libc++ of
// Debian's emscripten (3.1.6) has only the integer ones, and the settings file reads and
// writes its numbers through them. Included before everything in the web build only; the
// results are those of the standard's functions: to_chars writes the shortest digits that
// read back as the same value, in fixed notation unless scientific is shorter.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace morvane_web {

template <class T>
T read_real(const char* text, char** end) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return std::strtof(text, end);
  } else {
    return std::strtod(text, end);
  }
}

template <class T>
from_chars_result from_chars_real(const char* first, const char* last, T& value) {
  // strtod would also take spaces, a plus sign and hexadecimal; from_chars takes none.
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n') {
    return {first, errc::invalid_argument};
  }
  const std::string text(first, last);
  if (text.find_first_of("xX") != std::string::npos) return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const T read = read_real<T>(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = read;
  return {stop, errc{}};
}

template <class T>
to_chars_result to_chars_real(char* first, char* last, T value) {
  std::string out;
  if (std::isnan(value)) {
    out = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    out = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    out = std::signbit(value) ? "-0" : "0";
  } else {
    // The fewest significant digits that read back as the value.
    constexpr int kMostDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char scientific[64];
    for (int digits = 1; digits <= kMostDigits; ++digits) {
      std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
      if (read_real<T>(scientific, nullptr) == value) break;
    }
    const std::string form(scientific);
    const bool negative = form[0] == '-';
    const std::size_t e = form.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
      if (form[i] != '.') digits += form[i];
    }
    const int exponent = std::atoi(form.c_str() + e + 1);
    std::string sci = digits.substr(0, 1);
    if (digits.size() > 1) sci += "." + digits.substr(1);
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += exponent_text;
    std::string fixed;
    const int length = static_cast<int>(digits.size());
    if (exponent >= 0) {
      if (length <= exponent + 1) {
        fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - length), '0');
      } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
      }
    } else {
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    out = (negative ? "-" : "") + (sci.size() < fixed.size() ? sci : fixed);
  }
  if (static_cast<std::size_t>(last - first) < out.size()) return {last, errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), errc{}};
}

}  // namespace morvane_web

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return morvane_web::from_chars_real(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return morvane_web::from_chars_real(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return morvane_web::to_chars_real(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return morvane_web::to_chars_real(first, last, value);
}

}  // namespace std

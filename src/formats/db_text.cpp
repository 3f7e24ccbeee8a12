// [SECTION] Evaluations as board texts, both ways
// [SECTION] Record texts: board labels and comments
#include "formats/db_text.h"

#include <cmath>
#include <limits>

#include "formats/db_format.h"

namespace morvane {

namespace {

constexpr int kMateThreshold = 29500;  // beyond it an evaluation counts moves to the end
constexpr int kMateBase = 30001;
constexpr double kPercentScale = 250.0;

// A decimal 32-bit signed integer with an optional sign, nothing else.
std::optional<std::int64_t> parse_int32(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return value;
}

// A number followed by percent signs. A bare number is no percentage: boards are labelled
// with numbers ("1", "2", "50"), and taking those for evaluations would turn them into
// percentages, or drop them, on every save.
std::optional<std::int64_t> percentage_of(std::string_view text) {
  if (!text.ends_with('%')) return std::nullopt;
  while (!text.empty() && text.back() == '%') text.remove_suffix(1);
  return parse_int32(text);
}

std::int16_t clamp_to_i16(std::int64_t value) {
  if (value > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (value < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(value);
}

int saturating_int32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(value);
}

// The evaluation a winning percentage is stored as. Rounded up, not toward zero: the
// reader floors the percentage it computes back, and an evaluation rounded down would
// read as one percent less after every save.
std::int16_t evaluation_of_percent(std::int64_t percent) {
  const double exact = kPercentScale * std::log(static_cast<double>(percent) / static_cast<double>(100 - percent));
  const auto stored = clamp_to_i16(static_cast<std::int64_t>(std::ceil(exact)));
  if (stored > kMateThreshold) return kMateThreshold;
  if (stored < -kMateThreshold) return -kMateThreshold;
  return stored;
}

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string without_cr_and_nul(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\0') out.push_back(c);
  }
  return out;
}

// Built by appending: GCC 12 warns falsely on "L" + std::to_string(n).
std::string prefixed(char letter, int number) {
  std::string text(1, letter);
  text.append(std::to_string(number));
  return text;
}

}  // namespace

// [SECTION] Evaluations as board texts, both ways

EvalReading read_evaluation(std::uint8_t result, std::int16_t evaluation) {
  using Kind = EvalReading::Kind;
  const int e = evaluation;
  if (e > kMateThreshold) return {Kind::LossIn, kMateBase - e};
  if (e < -kMateThreshold) return {Kind::WinIn, e + kMateBase};
  if (result == 'L') return {Kind::Loss, 0};
  if (result == 'W') return {Kind::Win, 0};
  if (e == 0) return {Kind::None, 0};
  const int percent = saturating_int32(std::floor(100.0 / (1.0 + std::exp(e / -kPercentScale))));
  if (percent > 99) return {Kind::Win, 0};
  if (percent <= 0) return {Kind::Loss, 0};
  return {Kind::Percent, percent};
}

std::string eval_reading_text(const EvalReading& reading) {
  using Kind = EvalReading::Kind;
  switch (reading.kind) {
    case Kind::None: return {};
    case Kind::Win: return "W";
    case Kind::Loss: return "L";
    case Kind::WinIn: return prefixed('W', reading.number);
    case Kind::LossIn: return prefixed('L', reading.number);
    case Kind::Percent: return std::to_string(reading.number).append("%");
  }
  return {};
}

bool is_eval_label(std::string_view text) {
  if (text == "L" || text == "W") return true;
  if (!text.empty() && (text[0] == 'L' || text[0] == 'W') && parse_int32(text.substr(1))) return true;
  return percentage_of(text).has_value();
}

std::pair<std::uint8_t, std::int16_t> parse_eval_label(std::string_view text, int depth) {
  if (text == "L" || text == "W") return {static_cast<std::uint8_t>(text[0]), 0};
  if (!text.empty() && (text[0] == 'L' || text[0] == 'W')) {
    if (const auto moves = parse_int32(text.substr(1))) {
      const std::int64_t k = *moves - depth;
      if (text[0] == 'L') return {'L', k > 0 ? clamp_to_i16(kMateBase - k) : std::int16_t{0}};
      return {'W', k > 0 ? clamp_to_i16(k - kMateBase) : std::int16_t{0}};
    }
  }
  if (const auto percent = percentage_of(text)) {
    if (*percent >= 1 && *percent <= 99) return {0, evaluation_of_percent(*percent)};
  }
  return {0, 0};
}

// [SECTION] Record texts: board labels and comments

// Carriage returns and NUL bytes go first: cut before them, "charse\0t=" would become
// "charset=" in the stored comment and be cut away the next time the file is read.
std::optional<std::string> comment_bytes(std::string_view text) {
  std::string kept = without_cr_and_nul(text);
  if (const auto charset = kept.find("charset="); charset != std::string::npos) kept.resize(charset);
  if (kept.empty()) return std::nullopt;
  return kept;
}

std::optional<std::string> charset_label(std::string_view text) {
  constexpr std::string_view kCharset = "charset=";
  const std::size_t at = text.find(kCharset);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(at + kCharset.size());
  if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) rest.remove_prefix(1);
  constexpr std::string_view kLabelEnds("\"' \t\r\n;,\0", 9);
  const std::size_t end = rest.find_first_of(kLabelEnds);
  rest = rest.substr(0, end);
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

RecordText parse_record_text(std::string_view text) {
  RecordText out;
  const std::size_t separator = text.find(kLabelSeparator);
  if (!text.starts_with(kLabelMarker)) {
    out.comment = comment_bytes(separator == std::string_view::npos ? text : text.substr(separator + 1));
    return out;
  }
  const std::size_t block_end = separator == std::string_view::npos ? text.size() : separator;
  std::size_t cursor = kLabelMarker.size();
  if (block_end > cursor && text[cursor] == '\n') ++cursor;
  while (cursor + 2 <= block_end) {
    const int x = hex_digit_value(text[cursor]);
    const int y = hex_digit_value(text[cursor + 1]);
    if (x < 0 || y < 0) {
      cursor += 2;
      continue;
    }
    const std::size_t start = cursor + 2;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos || end > block_end) end = block_end;
    out.labels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                          without_cr_and_nul(text.substr(start, end - start))});
    cursor = end + 1;
  }
  if (separator != std::string_view::npos) out.comment = comment_bytes(text.substr(separator + 1));
  return out;
}

}  // namespace morvane

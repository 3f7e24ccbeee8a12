// [SECTION] Lower-casing for the readers
// [SECTION] Writers
// [SECTION] Readers
#include "formats/line_text.h"

#include <cstddef>
#include <cstdint>

#include "core/utf8.h"

namespace morvane {
namespace {

// [SECTION] Lower-casing for the readers
//
// The notation and SGF readers look at the text after full Unicode lower-casing, but only
// ever ask whether a byte is an ASCII letter, digit, '[', ']' or ';'. Lower-casing turns
// exactly three kinds of characters into ASCII: 'A'..'Z', U+212A KELVIN SIGN (into "k") and
// U+0130 LATIN CAPITAL LETTER I WITH DOT ABOVE (into "i" and a combining dot, U+0307, so
// "İ8" is no move). Every other character lower-cases to non-ASCII bytes, which the scans
// treat alike whatever their count, so those bytes are kept as they are. Both sequences
// begin with a lead byte, which no decoder reads as part of an earlier character, so
// matching their bytes is the same as decoding the text.
constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";
constexpr std::string_view kCapitalIWithDot = "\xC4\xB0";
constexpr std::string_view kLowerIWithDot = "i\xCC\x87";

std::string lower_case_for_scan(std::string_view text) {
  std::string lowered;
  lowered.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(kKelvinSign)) {
      lowered += 'k';
      i += kKelvinSign.size();
    } else if (rest.starts_with(kCapitalIWithDot)) {
      lowered += kLowerIWithDot;
      i += kCapitalIWithDot.size();
    } else {
      const char c = text[i++];
      lowered += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return lowered;
}

bool is_column_letter(char c) { return c >= 'a' && c <= 'o'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char hex_digit(int value) { return "0123456789abcdef"[value & 0xF]; }

bool on_board(Point p) { return p.index < kPointCount; }

// [SECTION] Unicode white space, for trimming a pasted URL

// The White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = utf8_char_at(text, pos);
    if (!is_white_space(c.code_point)) {
      if (begin == text.size()) begin = pos;
      end = pos + c.length;
    }
    pos += c.length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view{};
}

// The part of a URL (or bare text) that holds the move digits.
std::string_view portal_move_value(std::string_view text) {
  if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
    std::string_view query = text.substr(question + 1);
    while (true) {
      const std::size_t amp = query.find('&');
      const std::string_view piece = query.substr(0, amp);
      if (piece.starts_with("mv=")) return piece.substr(3);
      if (piece.starts_with("mvs=")) return piece.substr(4);
      if (amp == std::string_view::npos) break;
      query.remove_prefix(amp + 1);
    }
    return text;
  }
  for (const std::string_view key : {std::string_view("mv="), std::string_view("mvs=")}) {
    if (const std::size_t at = text.find(key); at != std::string_view::npos) {
      return text.substr(at + key.size());
    }
  }
  return text;
}

}  // namespace

// [SECTION] Writers

std::string export_notation(std::span<const Point> moves) {
  std::string text;
  text.reserve(moves.size() * 3);
  for (const Point p : moves) {
    if (!on_board(p)) continue;
    text += static_cast<char>('a' + p.x());
    text += std::to_string(kBoardSize - p.y());
  }
  return text;
}

std::string spaced_notation(std::span<const Point> moves) {
  std::string text;
  for (const Point p : moves) {
    if (!text.empty()) text += ' ';
    text += export_notation(std::span<const Point>(&p, 1));
  }
  return text;
}

std::string export_sgf(std::span<const Point> moves) {
  std::string text = "(;GM[1]SZ[15]";
  if (!moves.empty()) text += '\n';
  std::size_t index = 0;
  for (const Point p : moves) {
    if (!on_board(p)) continue;
    text += (index++ % 2 == 0) ? ";B[" : ";W[";
    text += static_cast<char>('a' + p.x());
    text += static_cast<char>('a' + p.y());
    text += ']';
  }
  text += ')';
  return text;
}

std::string export_portal_url(std::span<const Point> moves, PortalVersion version) {
  std::string text(version == PortalVersion::V1 ? kPortalV1Origin : kPortalV2Origin);
  text += version == PortalVersion::V1 ? "/board/?mv=" : "/board?mvs=";
  for (const Point p : moves) {
    if (!on_board(p)) continue;
    text += hex_digit(p.x());
    text += hex_digit(p.y());
  }
  return text;
}

// [SECTION] Readers

std::vector<Point> parse_notation(std::string_view text) {
  const std::string lowered = lower_case_for_scan(text);
  std::vector<Point> points;
  std::size_t pos = 0;
  while (pos < lowered.size()) {
    const char letter = lowered[pos++];
    if (!is_column_letter(letter)) continue;
    // Only whether the number is in 1..15 matters, so counting stops once it passes 15;
    // that also covers digit strings too long for any integer type.
    unsigned row_number = 0;
    std::size_t digits = 0;
    while (pos < lowered.size() && is_digit(lowered[pos])) {
      if (row_number <= kBoardSize) row_number = row_number * 10 + static_cast<unsigned>(lowered[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0 || row_number < 1 || row_number > kBoardSize) continue;
    points.push_back(Point::at(letter - 'a', kBoardSize - static_cast<int>(row_number)));
  }
  return points;
}

std::vector<Point> parse_sgf(std::string_view text) {
  const std::string lowered = lower_case_for_scan(text);
  const std::size_t last_close = lowered.rfind(']');
  std::vector<Point> points;
  for (std::size_t k = lowered.find('['); k != std::string::npos; k = lowered.find('[', k + 2)) {
    const bool closed_later = last_close != std::string::npos && last_close > k;
    const bool move_property = k >= 2 && lowered[k - 2] == ';' && (lowered[k - 1] == 'b' || lowered[k - 1] == 'w');
    const bool two_letters =
        k + 2 < lowered.size() && is_column_letter(lowered[k + 1]) && is_column_letter(lowered[k + 2]);
    if (closed_later && move_property && two_letters) {
      points.push_back(Point::at(lowered[k + 1] - 'a', lowered[k + 2] - 'a'));
    }
  }
  return points;
}

std::vector<Point> parse_portal_url(std::string_view text) {
  const std::string_view value = portal_move_value(trim_white_space(text));
  std::vector<Point> points;
  int pending = -1;  // the first digit of an unfinished pair
  for (const char c : value) {
    const int digit = hex_value(c);
    if (digit < 0) continue;
    if (pending < 0) {
      pending = digit;
      continue;
    }
    if (pending < kBoardSize && digit < kBoardSize) points.push_back(Point::at(pending, digit));
    pending = -1;
  }
  return points;
}

}  // namespace morvane

#include "core/text_match.h"

#include <algorithm>
#include <iterator>

#include "core/case_folding_table.h"

namespace morvane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEllipsis = 0x2026;

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Strict enough for what reaches it: decoder output is valid UTF-8, and a typed text that
// is not gets U+FFFD for each stray byte.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const int length = sequence_length(lead);
  if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) {
    ++pos;
    return kReplacement;
  }
  if (length == 1) {
    ++pos;
    return lead;
  }
  char32_t c = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  pos += static_cast<std::size_t>(length);
  const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
  const bool invalid = c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF);
  return overlong || invalid ? kReplacement : c;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// An excerpt is one line of the result list.
std::u32string one_line(std::u32string_view text) {
  std::u32string out(text);
  std::replace_if(out.begin(), out.end(), [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\t'; }, U' ');
  return out;
}

}  // namespace

char32_t fold_case(char32_t c) {
  using case_folding_table::Folding;
  const auto* first = std::begin(case_folding_table::kFoldings);
  const auto* last = std::end(case_folding_table::kFoldings);
  const auto* found = std::lower_bound(first, last, c, [](const Folding& f, char32_t cp) { return f.code_point < cp; });
  return found != last && found->code_point == c ? found->folded : c;
}

std::u32string code_points_of(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(next_code_point(utf8, pos));
  return out;
}

std::u32string folded_code_points(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = next_code_point(utf8, pos);
    // ASCII is most of what libraries hold; it needs no table search.
    out.push_back(c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + 32 : c) : fold_case(c));
  }
  return out;
}

std::string utf8_of(std::u32string_view code_points) {
  std::string out;
  out.reserve(code_points.size());
  for (const char32_t c : code_points) append_utf8(out, c);
  return out;
}

TextQuery::TextQuery(std::string_view utf8) : folded_(folded_code_points(utf8)) {}

std::optional<std::size_t> TextQuery::find_in_folded(std::u32string_view folded) const {
  if (folded_.empty() || folded.size() < folded_.size()) return std::nullopt;
  const std::size_t at = folded.find(folded_);
  if (at == std::u32string_view::npos) return std::nullopt;
  return at;
}

std::optional<std::size_t> TextQuery::find_in(std::string_view utf8) const {
  if (folded_.empty()) return std::nullopt;
  return find_in_folded(folded_code_points(utf8));
}

std::optional<TextExcerpt> excerpt_of_match(std::string_view utf8, const TextQuery& query, std::size_t context) {
  const std::u32string text = code_points_of(utf8);
  std::u32string folded(text.size(), U'\0');
  std::transform(text.begin(), text.end(), folded.begin(), fold_case);
  const std::optional<std::size_t> at = query.find_in_folded(folded);
  if (!at) return std::nullopt;
  const std::u32string_view whole(text);
  const std::size_t end = *at + query.length();
  const std::size_t first = *at > context ? *at - context : 0;
  const std::size_t last = std::min(text.size(), end + context);

  std::u32string before = one_line(whole.substr(first, *at - first));
  if (first > 0) before.insert(before.begin(), kEllipsis);
  std::u32string after = one_line(whole.substr(end, last - end));
  if (last < text.size()) after.push_back(kEllipsis);
  return TextExcerpt{utf8_of(before), utf8_of(one_line(whole.substr(*at, query.length()))), utf8_of(after)};
}

}  // namespace morvane

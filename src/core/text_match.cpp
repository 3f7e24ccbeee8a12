/*
 * Turns UTF-8 into arrays of code points, so that searching and cutting work in whole characters
 * and never split a multi-byte sequence. A query is folded once, when constructed, and the
 * searched text is folded the same way before a plain substring search. For an excerpt the match
 * is located in a folded copy, but the pieces are sliced from the unfolded text and encoded back
 * to UTF-8.
 */
#include "core/text_match.h"

#include <algorithm>

#include "core/unicode_case.h"
#include "core/utf8.h"

namespace morvane {

namespace {

constexpr char32_t kEllipsis = 0x2026;

// An excerpt is one line of the result list.
// Line breaks and tabs become spaces; other control characters (a backspace a program
// once wrote into a comment) have no look of their own and are left out.
std::u32string one_line(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (const char32_t c : text) {
    // Each character is replaced on its own, so a CR LF pair becomes two spaces.
    if (c == U'\n' || c == U'\r' || c == U'\t') {
      out.push_back(U' ');
    } else if (c >= 0x20 && (c < 0x7F || c > 0x9F)) {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::u32string code_points_of(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for_each_code_point(utf8, [&](char32_t c) { out.push_back(c); });
  return out;
}

std::u32string folded_code_points(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for_each_code_point(utf8, [&](char32_t c) {
    // ASCII is most of what libraries hold; it needs no table search.
    out.push_back(c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + 32 : c) : fold_case(c));
  });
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
  // An empty needle would be found at 0 in every text, so an empty query is turned into no match
  // here.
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
  // Same size as the text, so index i names the same character in both and the position found
  // below can cut the original.
  std::u32string folded(text.size(), U'\0');
  std::transform(text.begin(), text.end(), folded.begin(), fold_case);
  const std::optional<std::size_t> at = query.find_in_folded(folded);
  if (!at) return std::nullopt;
  const std::u32string_view whole(text);
  const std::size_t end = *at + query.length();
  // Compared before subtracting because positions are unsigned: with a context of 20, a match at 5
  // starts the excerpt at 0, one at 30 starts it at 10 and gets a leading ellipsis.
  const std::size_t first = *at > context ? *at - context : 0;
  const std::size_t last = std::min(text.size(), end + context);

  std::u32string before = one_line(whole.substr(first, *at - first));
  if (first > 0) before.insert(before.begin(), kEllipsis);
  std::u32string after = one_line(whole.substr(end, last - end));
  if (last < text.size()) after.push_back(kEllipsis);
  return TextExcerpt{utf8_of(before), utf8_of(one_line(whole.substr(*at, query.length()))), utf8_of(after)};
}

}  // namespace morvane

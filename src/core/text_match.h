// Finding a typed text inside decoded texts, the way people expect a search box to work:
// without regard to case, by Unicode's simple case folding. Scripts without case (kana,
// Han, Hangul) compare exactly. Simple folding maps one character to one character, so a
// match found in the folded text sits at the same character positions in the original,
// which is what shows the user the words around it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// The characters of UTF-8 text; malformed bytes read as U+FFFD (core/utf8.h).
std::u32string code_points_of(std::string_view utf8);
// Those characters folded.
std::u32string folded_code_points(std::string_view utf8);
std::string utf8_of(std::u32string_view code_points);

class TextQuery {
 public:
  explicit TextQuery(std::string_view utf8);

  bool empty() const { return folded_.empty(); }
  std::size_t length() const { return folded_.size(); }  // in characters
  // Where the first match starts, in characters, or none.
  std::optional<std::size_t> find_in(std::string_view utf8) const;
  std::optional<std::size_t> find_in_folded(std::u32string_view folded) const;

 private:
  std::u32string folded_;
};

// A match with the words around it, as one line: line breaks and tabs become spaces, other
// control characters are left out, and "…" marks where the text goes on beyond the context.
struct TextExcerpt {
  std::string before;
  std::string matched;  // as the text writes it, not folded
  std::string after;
};

std::optional<TextExcerpt> excerpt_of_match(std::string_view utf8, const TextQuery& query, std::size_t context);

}  // namespace morvane

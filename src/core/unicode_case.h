// Unicode's simple case mappings: one code point to one code point, so a text keeps its
// length in characters, and the same in every language.
// - fold_case: simple case folding, what the search compares texts by. Scripts without
//   case (kana, Han, Hangul) fold to themselves.
// - to_lower: the simple lowercase mapping, what font names are compared by.
#pragma once

namespace morvane {

char32_t fold_case(char32_t c);
char32_t to_lower(char32_t c);

}  // namespace morvane

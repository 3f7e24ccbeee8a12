// The encoding guess over arbitrary texts, and the charset label of an arbitrary database
// text: no input may crash them, and what they answer must hold for the texts given.
// The first byte separates the texts of the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_encoding_guess.h"
#include "formats/db_format.h"

namespace {

using morvane::TextEncoding;

void require(bool condition) {
  if (!condition) std::abort();
}

// Empty pieces are kept, so n separators give n + 1 texts: "a,,b" split at ',' gives "a", "" and
// "b", and empty input gives one empty text. The views point into `bytes`.
std::vector<std::string_view> split(std::string_view bytes, char separator) {
  std::vector<std::string_view> texts;
  std::size_t start = 0;
  for (std::size_t end = bytes.find(separator); end != std::string_view::npos; end = bytes.find(separator, start)) {
    texts.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  texts.push_back(bytes.substr(start));
  return texts;
}

bool marked(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") || text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

bool ascii(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, a byte such as 0xE3 is negative and would pass for ASCII without the
    // cast.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Decoding yields well-formed UTF-8 whatever the bytes, so only text that was already well formed
// can come out equal.
bool valid_utf8(std::string_view text) { return morvane::decode(text, morvane::Charset::Utf8) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> texts = split(input.substr(1), input[0]);

  morvane::TextEncodingGuess guess;
  bool evidence = false;
  bool all_utf8 = true;
  for (const std::string_view text : texts) {
    guess.add(text);
    // Texts with a byte order mark and pure ASCII texts are fed to the guess but must not sway it.
    if (marked(text) || ascii(text)) continue;
    evidence = true;
    all_utf8 = all_utf8 && valid_utf8(text);
  }
  const std::optional<TextEncoding> likely = guess.likely_encoding();
  // On bools, <= reads as "implies": an answer needs evidence, though evidence may still give no
  // answer.
  require(likely.has_value() <= evidence);
  if (evidence && all_utf8) require(likely == TextEncoding::UTF8);
  if (likely == TextEncoding::UTF8) require(all_utf8);
  // Asking must not change the guess.
  require(guess.likely_encoding() == likely);
  // The encoding passed in wins over the texts, even when all are UTF-8, but still needs evidence.
  require(guess.likely_encoding(TextEncoding::Big5) == (evidence ? std::optional(TextEncoding::Big5) : std::nullopt));

  if (const std::optional<std::string> label = morvane::charset_label(input)) {
    // The explicit length 9 keeps the final NUL in the set; without it the view would end before
    // it.
    require(!label->empty() && label->find_first_of(std::string_view("\"' \t\r\n;,\0", 9)) == std::string::npos);
    (void)morvane::encoding_of_charset_label(*label);
  }
  return 0;
}

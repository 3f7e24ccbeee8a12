#include "core/recoding_doubt.h"

#include "core/text_encoding_guess.h"

namespace morvane {

namespace {

// U+FFFD as UTF-8. A text that holds one itself (stored as UTF-8) is not evidence.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool decodes_with_replacements(std::string_view raw, TextEncoding decoding) {
  const std::string decoded = decode_stored_text(raw, decoding);
  return decoded.find(kReplacement) != std::string::npos && raw.find(kReplacement) == std::string_view::npos;
}

}  // namespace

std::optional<RecodingDoubt> recoding_doubt(const TextPool& pool, TextEncoding decoding) {
  RecodingDoubt doubt;
  TextEncodingGuess guess;
  for (TextId id = 0; id < pool.size(); ++id) {
    const std::string_view raw = pool.raw_bytes(id);
    guess.add(raw);
    if (!doubt.replacements) doubt.replacements = decodes_with_replacements(raw, decoding);
  }
  const std::optional<TextEncoding> likely = guess.likely_encoding();
  if (likely != decoding) doubt.likely = likely;
  if (!doubt.likely && !doubt.replacements) return std::nullopt;
  return doubt;
}

}  // namespace morvane

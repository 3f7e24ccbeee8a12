// Which encoding a record's texts are stored in, judged from the texts themselves.
//
// Record files do not say how their texts are encoded (a database's "charset=" record
// aside), and a wrong choice shows mojibake rather than an error: a GBK text read as
// Shift_JIS is mostly valid Shift_JIS. So the guess weighs three kinds of evidence, in
// this order:
//  - a declared charset, when it names one of the encodings;
//  - UTF-8, when every text is valid UTF-8 (legacy texts almost never are);
//  - a single-byte code page (Windows-1251, Windows-1252) when its decoding reads as
//    words of its script do: letters of one case shape, Cyrillic words without Latin
//    letters, Western words mostly of ASCII letters. Every byte decodes in these code
//    pages, so a replacement count cannot tell; East Asian texts decoded in them come
//    out as letters of random case and stray symbols, and single-byte texts decoded as
//    East Asian ones mostly leave a lead byte without its trail (U+FFFD) or come out as
//    rare characters;
//  - otherwise the East Asian encoding whose decoding has the fewest U+FFFD, and among
//    equals the one whose decoding holds the most of its language's commonest characters.
// Texts with a byte-order mark are shown by their mark whatever is chosen, and ASCII
// reads the same in every encoding; neither is evidence.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_codec.h"

namespace morvane {

// "UTF-8", "gbk", "Shift_JIS", "cp949", ... as charset labels spell them; none for a
// label of another encoding.
std::optional<TextEncoding> encoding_of_charset_label(std::string_view label);

class TextEncodingGuess {
 public:
  // The legacy decodings are scored on the first kLegacySampleBytes of non-ASCII texts:
  // a few hundred thousand characters settle the question, and decoding every text of a
  // large library four times would hold up its load.
  static constexpr std::size_t kLegacySampleBytes = 256 * 1024;

  // Each distinct text once (the pool keeps them so).
  void add(std::string_view text);

  // None when no text tells encodings apart (all ASCII or marked), or when the best
  // legacy candidates tie.
  std::optional<TextEncoding> likely_encoding(std::optional<TextEncoding> declared = std::nullopt) const;

 private:
  struct LegacyScore {
    std::size_t replacements = 0;
    std::size_t common_characters = 0;
  };
  // Non-ASCII letters in words shaped as the code page's script writes them, and those
  // in misshapen words together with symbols prose does not use.
  struct WordShapes {
    std::size_t good = 0;
    std::size_t bad = 0;
  };

  std::array<LegacyScore, 4> score_legacy_sample() const;
  WordShapes score_single_byte_sample(TextEncoding code_page) const;
  std::optional<TextEncoding> likely_single_byte(const std::array<LegacyScore, 4>& east_asian) const;

  bool any_evidence_ = false;
  bool all_utf8_ = true;
  std::string legacy_sample_;               // sampled texts, back to back
  std::vector<std::size_t> sample_ends_;    // where each sampled text ends in it
};

}  // namespace morvane

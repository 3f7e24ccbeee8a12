// Whether a record's texts may be written re-encoded (as a database's UTF-8, or into a
// tree read in another encoding) in the encoding they are read in now.
//
// A library keeps the bytes it read, so a wrong decoding costs nothing there until the
// texts are re-encoded: then the mojibake becomes the text for good. Two signs say the
// decoding in use is wrong: some text does not decode in it (U+FFFD comes out), or the
// texts look like another encoding (see text_encoding_guess.h).
#pragma once

#include <optional>

#include "core/text_codec.h"
#include "core/text_pool.h"

namespace morvane {

struct RecodingDoubt {
  std::optional<TextEncoding> likely;  // what the texts look like, when not `decoding`
  bool replacements = false;           // some text does not decode in `decoding`
  friend bool operator==(const RecodingDoubt&, const RecodingDoubt&) = default;
};

// None when the texts read well in `decoding`, as far as the texts can tell.
std::optional<RecodingDoubt> recoding_doubt(const TextPool& pool, TextEncoding decoding);

}  // namespace morvane

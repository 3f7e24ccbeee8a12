// Which encoding a file's texts are read in: one rule, for the window and the command line.
//
// Record files keep their texts as bytes, and only a database can say which encoding they
// are in. So:
//  - a file that declares its encoding (a database's "charset=" record naming one of the
//    five) is read as it declares, whatever anyone chose: for display, search, editing,
//    merging and saving;
//  - else in the encoding chosen for that very file: in the window the one accepted for it
//    (from the offer or the save's question, remembered per file), on the command line the
//    option that names the file's encoding;
//  - else in the default for every file that declares nothing: the setting's encoding in
//    the window, kDefaultTextEncoding (the setting's own default) on the command line.
// A declared or chosen encoding is given: texts read in it are re-encoded without doubting
// it (core/recoding_doubt.h), where the default has to show first that it reads them well.
#pragma once

#include <optional>

#include "core/text_codec.h"

namespace morvane {

inline constexpr TextEncoding kDefaultTextEncoding = TextEncoding::ShiftJIS;

struct TextsEncoding {
  TextEncoding encoding = kDefaultTextEncoding;
  bool given = false;  // declared by the file or chosen for it, not the default
  friend bool operator==(const TextsEncoding&, const TextsEncoding&) = default;
};

constexpr TextsEncoding texts_encoding(std::optional<TextEncoding> declared, std::optional<TextEncoding> chosen,
                                       TextEncoding default_encoding) {
  if (declared) return {*declared, true};
  if (chosen) return {*chosen, true};
  return {default_encoding, false};
}

// The choice that makes a file declaring nothing read as `encoding` from now on: none
// where the default already reads it so (a choice equal to the default would stop it
// from following the default when that changes).
constexpr std::optional<TextEncoding> choice_to_read_as(TextEncoding encoding, TextEncoding default_encoding) {
  if (encoding == default_encoding) return std::nullopt;
  return encoding;
}

}  // namespace morvane

#include "app/encoding_offer.h"

#include "core/text_encoding_guess.h"

namespace morvane {

std::optional<TextEncoding> likely_texts_encoding(const RecordTree& tree) {
  TextEncodingGuess guess;
  // The pool holds each distinct text once, so no text is decoded twice.
  for (TextId id = 0; id < tree.text_pool.size(); ++id) guess.add(tree.text_pool.raw_bytes(id));
  return guess.likely_encoding(encoding_of_charset_label(tree.declared_charset));
}

std::optional<TextEncoding> offered_encoding(const ViewerApp& app) {
  if (!app.texts_encoding || *app.texts_encoding == app.settings.text_encoding) return std::nullopt;
  return app.texts_encoding;
}

void accept_offered_encoding(ViewerApp& app) {
  if (const std::optional<TextEncoding> offered = offered_encoding(app)) app.settings.text_encoding = *offered;
}

}  // namespace morvane

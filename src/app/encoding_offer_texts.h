// The status line's offer of another text encoding, in each interface language:
// "Texts look like GBK: use it", the encoding named as its own standard names it.
#pragma once

#include <string>

#include "app/settings.h"
#include "core/text_codec.h"

namespace morvane {

struct EncodingOfferTexts {
  const char* before_name;
  const char* after_name;
};

// An out-of-range language gets Japanese, as the numbered interface texts do.
const EncodingOfferTexts& encoding_offer_texts(UiLanguage language);

// "Shift_JIS", "UTF-8", "GBK", "Big5", "EUC-KR".
const char* encoding_short_name(TextEncoding encoding);

std::string encoding_offer_text(TextEncoding offered, UiLanguage language);

}  // namespace morvane

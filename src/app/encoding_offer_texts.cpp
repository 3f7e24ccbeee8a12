#include "app/encoding_offer_texts.h"

#include <array>
#include <cstddef>

namespace morvane {

namespace {

constexpr EncodingOfferTexts kJapanese{"テキストは ", " のようです: 切り替える"};
constexpr EncodingOfferTexts kEnglish{"Texts look like ", ": use it"};
constexpr EncodingOfferTexts kChineseSimplified{"文本看起来是 ", " 编码: 使用它"};
constexpr EncodingOfferTexts kChineseTraditional{"文字看起來是 ", " 編碼: 使用它"};
constexpr EncodingOfferTexts kKorean{"텍스트가 ", " 인코딩으로 보입니다: 사용하기"};

constexpr std::array<const EncodingOfferTexts*, kUiLanguageCount> kByLanguage = {
    &kJapanese, &kEnglish, &kChineseSimplified, &kChineseTraditional, &kKorean};

constexpr std::array<const char*, kTextEncodingCount> kShortNames = {"Shift_JIS", "UTF-8", "GBK", "Big5",
                                                                     "EUC-KR"};

}  // namespace

const EncodingOfferTexts& encoding_offer_texts(UiLanguage language) {
  const auto slot = static_cast<std::size_t>(language);
  return slot < kByLanguage.size() ? *kByLanguage[slot] : kJapanese;
}

const char* encoding_short_name(TextEncoding encoding) {
  const auto slot = static_cast<std::size_t>(encoding);
  return slot < kShortNames.size() ? kShortNames[slot] : "";
}

std::string encoding_offer_text(TextEncoding offered, UiLanguage language) {
  const EncodingOfferTexts& texts = encoding_offer_texts(language);
  std::string text = texts.before_name;
  text += encoding_short_name(offered);
  text += texts.after_name;
  return text;
}

}  // namespace morvane

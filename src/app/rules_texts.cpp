#include "app/rules_texts.h"

#include <array>

namespace morvane {

namespace {

constexpr RulesTexts kJapanese{
    "連珠のルール",
    "禁手点を表示",
    "珠型：",
    "黒の勝ち",
    "白の勝ち",
    "禁手（長連）",
    "禁手（四四）",
    "禁手（三三）",
};

constexpr RulesTexts kEnglish{
    "Renju rules",
    "Show forbidden points",
    "Opening: ",
    "Black wins",
    "White wins",
    "Forbidden move: overline",
    "Forbidden move: double four",
    "Forbidden move: double three",
};

constexpr RulesTexts kChineseSimplified{
    "连珠规则",
    "显示禁手点",
    "开局：",
    "黑胜",
    "白胜",
    "禁手（长连）",
    "禁手（四四）",
    "禁手（三三）",
};

constexpr RulesTexts kChineseTraditional{
    "連珠規則",
    "顯示禁手點",
    "開局：",
    "黑勝",
    "白勝",
    "禁手（長連）",
    "禁手（四四）",
    "禁手（三三）",
};

constexpr RulesTexts kKorean{
    "렌주 규칙",
    "금수 자리 표시",
    "주형: ",
    "흑 승",
    "백 승",
    "금수 (장목)",
    "금수 (사사)",
    "금수 (삼삼)",
};

// In UiLanguage order.
constexpr std::array<const RulesTexts*, kUiLanguageCount> kTexts{&kJapanese, &kEnglish, &kChineseSimplified,
                                                                 &kChineseTraditional, &kKorean};

}  // namespace

const RulesTexts& rules_texts(UiLanguage language) {
  const auto slot = static_cast<std::size_t>(language);
  return slot < kTexts.size() ? *kTexts[slot] : kJapanese;
}

}  // namespace morvane

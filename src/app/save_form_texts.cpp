#include "app/save_form_texts.h"

#include <array>
#include <cstddef>

namespace morvane {

namespace {

constexpr SaveFormTexts kJapanese{"Yixin データベース (LZ4 圧縮)"};
constexpr SaveFormTexts kEnglish{"Yixin database (LZ4 compressed)"};
constexpr SaveFormTexts kChineseSimplified{"Yixin 数据库（LZ4 压缩）"};
constexpr SaveFormTexts kChineseTraditional{"Yixin 資料庫（LZ4 壓縮）"};
constexpr SaveFormTexts kKorean{"Yixin 데이터베이스 (LZ4 압축)"};

constexpr std::array<const SaveFormTexts*, kUiLanguageCount> kInstances{
    &kJapanese, &kEnglish, &kChineseSimplified, &kChineseTraditional, &kKorean,
};

}  // namespace

const SaveFormTexts& save_form_texts(UiLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  return *kInstances[index < kInstances.size() ? index : 0];
}

}  // namespace morvane

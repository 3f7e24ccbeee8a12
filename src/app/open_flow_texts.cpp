/*
 * Keeps the open-file texts of each interface language as constants built into the program and
 * hands out one set by reference, so the reference stays good for the whole run. The strings are
 * matched to the struct's fields by position alone: two swapped lines still compile and show the
 * wrong text.
 */
#include "app/open_flow_texts.h"

#include <array>
#include <cstddef>

namespace morvane {

namespace {

constexpr OpenFlowTexts kJapanese{
    "未保存の変更",
    "棋譜に保存されていない変更があります。保存しますか？",
    "保存",
    "保存しない",
    "キャンセル",
    "最近使ったファイル",
    "(なし)",
    "開けるのは .lib と .db のファイルだけです: ",
};

constexpr OpenFlowTexts kEnglish{
    "Unsaved Changes",
    "The record has changes that are not saved. Save them?",
    "Save",
    "Don't Save",
    "Cancel",
    "Recent Files",
    "(none)",
    "Only .lib and .db files can be opened: ",
};

constexpr OpenFlowTexts kChineseSimplified{
    "未保存的更改",
    "棋谱有尚未保存的更改。要保存吗？",
    "保存",
    "不保存",
    "取消",
    "最近打开的文件",
    "(无)",
    "只能打开 .lib 和 .db 文件: ",
};

constexpr OpenFlowTexts kChineseTraditional{
    "未儲存的變更",
    "棋譜有尚未儲存的變更。要儲存嗎？",
    "儲存",
    "不儲存",
    "取消",
    "最近開啟的檔案",
    "(無)",
    "只能開啟 .lib 和 .db 檔案: ",
};

constexpr OpenFlowTexts kKorean{
    "저장되지 않은 변경",
    "기보에 저장되지 않은 변경 사항이 있습니다. 저장하시겠습니까?",
    "저장",
    "저장 안 함",
    "취소",
    "최근 파일",
    "(없음)",
    ".lib 및 .db 파일만 열 수 있습니다: ",
};

// open_flow_texts uses the numeric value of UiLanguage as the index, so the order here must follow
// the enum's.
constexpr std::array<const OpenFlowTexts*, kUiLanguageCount> kByLanguage = {
    &kJapanese, &kEnglish, &kChineseSimplified, &kChineseTraditional, &kKorean};

}  // namespace

const OpenFlowTexts& open_flow_texts(UiLanguage language) {
  const auto slot = static_cast<std::size_t>(language);
  return slot < kByLanguage.size() ? *kByLanguage[slot] : kJapanese;
}

}  // namespace morvane

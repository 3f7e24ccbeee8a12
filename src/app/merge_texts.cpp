/*
 * Holds the merge wording for each interface language and fills the counts into the chosen
 * sentence.
 */
#include "app/merge_texts.h"

#include <array>

#include "app/text_with_numbers.h"

namespace morvane {

namespace {

constexpr MergeTexts kJapanese = {
    "ライブラリを追加…",
    "{nodes} ノードと {texts} テキストを追加しました",
};

constexpr MergeTexts kEnglish = {
    "Add library…",
    "Added {nodes} nodes and {texts} texts",
};

constexpr MergeTexts kChineseSimplified = {
    "添加棋谱库…",
    "已添加 {nodes} 个节点和 {texts} 条文本",
};

constexpr MergeTexts kChineseTraditional = {
    "加入棋譜庫…",
    "已加入 {nodes} 個節點與 {texts} 則文字",
};

constexpr MergeTexts kKorean = {
    "라이브러리 추가…",
    "노드 {nodes}개와 텍스트 {texts}개를 추가했습니다",
};

// In UiLanguage order.
constexpr std::array<const MergeTexts*, kUiLanguageCount> kInstances = {
    &kJapanese, &kEnglish, &kChineseSimplified, &kChineseTraditional, &kKorean,
};

}  // namespace

const MergeTexts& merge_texts(UiLanguage language) {
  // A negative value becomes a huge index in the cast, so the one upper-bound test below catches
  // it too and falls back to entry 0, Japanese.
  const auto index = static_cast<std::size_t>(language);
  return *kInstances[index < kInstances.size() ? index : 0];
}

std::string merge_report(const MergeCounts& counts, UiLanguage language) {
  // Filled in two passes: with 12 and 3, English first becomes "Added 12 nodes and {texts} texts",
  // then the second call puts in the 3.
  const std::string nodes = fill_number(merge_texts(language).merged, "nodes", counts.nodes_added);
  return fill_number(nodes.c_str(), "texts", counts.texts_added);
}

}  // namespace morvane

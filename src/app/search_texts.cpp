#include "app/search_texts.h"

#include <array>

namespace morvane {

namespace {

constexpr SearchTexts kJapanese = {
    "テキストを検索 (Ctrl+F)",
    "検索",
    "検索する文字列",
    "{count} 件一致",
    "先頭の {count} 件を表示",
    "コメント",
    "盤上テキスト",
    "検索中…",
    "中止",
    "検索を中止しました",
    "この局面の他の場所",
    "下に {count} ノード",
    "(開始局面)",
    "表示中の局面はライブラリにありません",
    "(表示中)",
};

constexpr SearchTexts kEnglish = {
    "Search texts (Ctrl+F)",
    "Search",
    "Text to find",
    "{count} matches",
    "showing the first {count}",
    "comment",
    "board text",
    "Searching…",
    "Cancel",
    "Search cancelled",
    "This position elsewhere",
    "{count} below",
    "(start)",
    "The shown position is not in the library",
    "(shown)",
};

constexpr SearchTexts kChineseSimplified = {
    "搜索文本 (Ctrl+F)",
    "搜索",
    "要查找的文本",
    "{count} 个匹配",
    "显示前 {count} 个",
    "注释",
    "棋盘文字",
    "正在搜索…",
    "取消",
    "搜索已取消",
    "此局面的其他位置",
    "其下 {count} 个节点",
    "(开局)",
    "当前局面不在棋谱库中",
    "(当前)",
};

constexpr SearchTexts kChineseTraditional = {
    "搜尋文字 (Ctrl+F)",
    "搜尋",
    "要尋找的文字",
    "{count} 個符合",
    "顯示前 {count} 個",
    "註解",
    "棋盤文字",
    "正在搜尋…",
    "取消",
    "已取消搜尋",
    "此局面的其他位置",
    "其下 {count} 個節點",
    "(開局)",
    "目前局面不在棋譜庫中",
    "(目前)",
};

constexpr SearchTexts kKorean = {
    "텍스트 검색 (Ctrl+F)",
    "검색",
    "찾을 텍스트",
    "{count}개 일치",
    "처음 {count}개 표시",
    "주석",
    "판 위 텍스트",
    "검색 중…",
    "취소",
    "검색을 취소했습니다",
    "이 국면의 다른 위치",
    "아래 {count}개 노드",
    "(시작)",
    "현재 국면은 라이브러리에 없습니다",
    "(현재)",
};

// In UiLanguage order.
constexpr std::array<const SearchTexts*, kUiLanguageCount> kInstances = {
    &kJapanese, &kEnglish, &kChineseSimplified, &kChineseTraditional, &kKorean,
};

}  // namespace

const SearchTexts& search_texts(UiLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  return *kInstances[index < kInstances.size() ? index : 0];
}

}  // namespace morvane

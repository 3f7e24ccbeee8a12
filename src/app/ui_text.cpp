// The five instances of the interface text table. The slot texts are data, copied from
// the translators' table; keep each instance complete (no slot falls back to another
// language) and keep the punctuation as it is: ASCII colons everywhere, a full-width
// question mark in slot 38 of the Japanese and both Chinese instances.
#include "app/ui_text.h"

#include <cstddef>

namespace morvane {
namespace {

// A text's position in the list is its slot number, and the number comments at the line ends are
// for the reader only: the compiler does not check them. Dropping a line moves every later text up
// by one, so without "⚙" at 7 the folder sign would land there. A lost comma does the same
// silently, because C++ joins neighbouring string literals: "SGF" and "Portal V1" would become one
// text in slot 2.
constexpr UiText kJapanese{{
    "コメント",  // 0
    "棋譜",  // 1
    "SGF",  // 2
    "Portal V1",  // 3
    "Portal V2",  // 4
    "📋 コピー",  // 5
    "石番号を表示",  // 6
    "⚙",  // 7
    "📁",  // 8
    "💾",  // 9
    "|<",  // 10
    "<",  // 11
    ">",  // 12
    ">|",  // 13
    "設定",  // 14
    "ファイルを開く",  // 15
    "名前を付けて保存",  // 16
    "全て戻す",  // 17
    "一手戻す",  // 18
    "一手進める",  // 19
    "全て進める",  // 20
    "⚙ 設定",  // 21
    "盤面",  // 22
    "盤の色:",  // 23
    "言語 / エンコーディング",  // 24
    "Text及びコメントのデコードに使用:",  // 25
    "UI言語",  // 26
    "表示言語:",  // 27
    "最大読み込みノード数:",  // 28
    "フォント",  // 29
    "使用フォント:",  // 30
    "選択...",  // 31
    "💾 保存",  // 32
    "石に陰影をつける",  // 33
    "分岐を表示する",  // 34
    "テキストを表示",  // 35
    "分岐数を表示",  // 36
    "削除の確認",  // 37
    "現在の着手とその先にある全ての分岐を削除しますか？",  // 38
    "はい",  // 39
    "いいえ",  // 40
    "上書き保存",  // 41
    "名前を付けて保存",  // 42
    "分岐を保存",  // 43
    "強調表示する上位候補数:",  // 44
}};

// Slots 16 and 42 read the same here and in the other instances, yet they are separate entries, so
// rewording "Save As" means changing both. Slot 38 ends in an ASCII question mark, as the Korean
// one does.
constexpr UiText kEnglish{{
    "Comment",  // 0
    "Notation",  // 1
    "SGF",  // 2
    "Portal V1",  // 3
    "Portal V2",  // 4
    "📋 Copy",  // 5
    "Show move numbers",  // 6
    "⚙",  // 7
    "📁",  // 8
    "💾",  // 9
    "|<",  // 10
    "<",  // 11
    ">",  // 12
    ">|",  // 13
    "Settings",  // 14
    "Open File",  // 15
    "Save As",  // 16
    "Undo All",  // 17
    "Undo One",  // 18
    "Redo One",  // 19
    "Redo All",  // 20
    "⚙ Settings",  // 21
    "Board",  // 22
    "Board color:",  // 23
    "Encoding",  // 24
    "Decoding for Text and Comments:",  // 25
    "UI Language",  // 26
    "Language:",  // 27
    "Max nodes to load:",  // 28
    "Font",  // 29
    "Font path:",  // 30
    "Select...",  // 31
    "💾 Save",  // 32
    "Shaded stones",  // 33
    "Show branches",  // 34
    "Show text",  // 35
    "Show branch count",  // 36
    "Confirm Deletion",  // 37
    "Delete this move and all subsequent branches?",  // 38
    "Yes",  // 39
    "No",  // 40
    "Save",  // 41
    "Save As",  // 42
    "Save Branch",  // 43
    "Top branch highlight count:",  // 44
}};

// The word 注释 of slot 0 returns inside slots 25 and 35, so a new term for it has to be changed in
// all three to stay consistent.
constexpr UiText kChineseSimplified{{
    "注释",  // 0
    "棋谱",  // 1
    "SGF",  // 2
    "Portal V1",  // 3
    "Portal V2",  // 4
    "📋 复制",  // 5
    "显示手数",  // 6
    "⚙",  // 7
    "📁",  // 8
    "💾",  // 9
    "|<",  // 10
    "<",  // 11
    ">",  // 12
    ">|",  // 13
    "设置",  // 14
    "打开文件",  // 15
    "另存为",  // 16
    "回到開始",  // 17
    "悔一步",  // 18
    "进一步",  // 19
    "到最后",  // 20
    "⚙ 设置",  // 21
    "棋盘",  // 22
    "棋盘颜色:",  // 23
    "编码",  // 24
    "文字和注释的解码方式:",  // 25
    "界面语言",  // 26
    "语言:",  // 27
    "最大读取节点数:",  // 28
    "字体",  // 29
    "使用字体:",  // 30
    "选择...",  // 31
    "💾 保存",  // 32
    "显示阴影",  // 33
    "显示分支",  // 34
    "显示注释",  // 35
    "显示分支数",  // 36
    "确认删除",  // 37
    "确定要删除当前的着手及其后的所有分支吗？",  // 38
    "是",  // 39
    "否",  // 40
    "保存",  // 41
    "另存为",  // 42
    "保存分支",  // 43
    "高亮显示的前几位分支数:",  // 44
}};

// Not a character-by-character conversion of the Simplified instance: slot 41 is 儲存 where that one
// has 保存, and slot 38 says 目前 for 当前. Regenerating it by mapping characters would lose these
// wordings.
constexpr UiText kChineseTraditional{{
    "註釋",  // 0
    "棋譜",  // 1
    "SGF",  // 2
    "Portal V1",  // 3
    "Portal V2",  // 4
    "📋 複製",  // 5
    "顯示手數",  // 6
    "⚙",  // 7
    "📁",  // 8
    "💾",  // 9
    "|<",  // 10
    "<",  // 11
    ">",  // 12
    ">|",  // 13
    "設置",  // 14
    "打開文件",  // 15
    "另存為",  // 16
    "回到開始",  // 17
    "悔一步",  // 18
    "進一步",  // 19
    "到最後",  // 20
    "⚙ 設置",  // 21
    "棋盤",  // 22
    "棋盤顏色:",  // 23
    "編碼",  // 24
    "文字和註釋的解碼方式:",  // 25
    "界面語言",  // 26
    "語言:",  // 27
    "最大讀取節點數:",  // 28
    "字體",  // 29
    "使用字體:",  // 30
    "選擇...",  // 31
    "💾 保存",  // 32
    "顯示陰影",  // 33
    "顯示分支",  // 34
    "顯示註釋",  // 35
    "顯示分支數",  // 36
    "確認刪除",  // 37
    "確定要刪除目前的著手及其後的所有分支嗎？",  // 38
    "是",  // 39
    "否",  // 40
    "儲存",  // 41
    "另存為",  // 42
    "儲存分支",  // 43
    "高亮顯示的前幾位分支數:",  // 44
}};

// Slots 2 to 4 and 7 to 13 hold the same names and symbols in all the instances, so a changed
// symbol has to be changed in each of them.
constexpr UiText kKorean{{
    "코멘트",  // 0
    "기보",  // 1
    "SGF",  // 2
    "Portal V1",  // 3
    "Portal V2",  // 4
    "📋 복사",  // 5
    "수순 표시",  // 6
    "⚙",  // 7
    "📁",  // 8
    "💾",  // 9
    "|<",  // 10
    "<",  // 11
    ">",  // 12
    ">|",  // 13
    "설정",  // 14
    "파일 열기",  // 15
    "다른 이름으로 저장",  // 16
    "처음으로",  // 17
    "한 수 뒤로",  // 18
    "한 수 앞으로",  // 19
    "끝으로",  // 20
    "⚙ 설정",  // 21
    "바둑판",  // 22
    "판 색상:",  // 23
    "인코딩",  // 24
    "텍스트 및 코멘트 디코딩:",  // 25
    "UI 언어",  // 26
    "언어:",  // 27
    "최대 노드 수:",  // 28
    "글꼴",  // 29
    "사용 글꼴:",  // 30
    "선택...",  // 31
    "💾 저장",  // 32
    "돌에 음영 넣기",  // 33
    "분기 표시",  // 34
    "텍스트 표시",  // 35
    "분기 수 표시",  // 36
    "삭제 확인",  // 37
    "현재 수순과 그 이후의 모든 분기를 삭제하시겠습니까?",  // 38
    "예",  // 39
    "아니오",  // 40
    "저장",  // 41
    "다른 이름으로 저장",  // 42
    "분기 저장",  // 43
    "강조 표시할 상위 분기 수:",  // 44
}};

// Indexed by the numeric value of UiLanguage, so the order must follow that enumeration. The
// compiler rejects too many entries but not too few: std::array fills the rest with null pointers,
// so a new language needs its entry here as well.
constexpr std::array<const UiText*, kUiLanguageCount> kInstances{
    &kJapanese, &kEnglish, &kChineseSimplified, &kChineseTraditional, &kKorean,
};

// Indexed by the numeric value of TextEncoding. There is one list for all interface languages, so
// the Japanese descriptions appear whichever language is set.
constexpr std::array<const char*, kTextEncodingCount> kEncodingDisplayNames{
    "日本語 (Shift_JIS)", "UTF-8", "中国語簡体字 (GBK)", "中国語繁体字 (Big5)", "韓国語 (EUC-KR)",
};

// Each language is named in its own script, so readers can find theirs even while the interface is
// in one they cannot read. The order matches kInstances.
constexpr std::array<const char*, kUiLanguageCount> kLanguageDisplayNames{
    "日本語", "English", "简体中文", "繁體中文", "한국어",
};

}  // namespace

// The reference points to a constant with static storage, so callers may keep it for the whole
// run.
const UiText& ui_text(UiLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  // Index 2 gives kChineseSimplified; an index at or past the size becomes 0, which is kJapanese.
  // Moving another instance to the front would therefore change the fallback too.
  return *kInstances[index < kInstances.size() ? index : 0];
}

// Unlike ui_text, this does not fall back to the first entry, which would label an unknown value
// as Shift_JIS.
const char* encoding_display_name(TextEncoding encoding) {
  // The unsigned conversion turns a negative value into a very large index, so the single
  // upper-bound test below covers both ends.
  const auto index = static_cast<std::size_t>(encoding);
  return index < kEncodingDisplayNames.size() ? kEncodingDisplayNames[index] : "";
}

// Takes the language to be named, not the one the interface is shown in. An out-of-range value
// gives an empty string, although ui_text would serve Japanese texts for that same value.
const char* language_display_name(UiLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  return index < kLanguageDisplayNames.size() ? kLanguageDisplayNames[index] : "";
}

}  // namespace morvane

// The interface words. Every word that follows the interface language lives in one of 45
// numbered slots of a `UiText`; each language has one complete, read-only instance, built
// into the program. Drawing code asks for the instance of the current language every frame
// and picks slots by number, so switching the language copies nothing and takes effect on
// the next frame. A few texts are the same in every language; they are named constants.
#pragma once

#include <array>

#include "app/settings.h"
#include "core/text_codec.h"

namespace morvane {

inline constexpr int kUiTextSlotCount = 45;

struct UiText {
  std::array<const char*, kUiTextSlotCount> slots;

  // A slot number outside 0..44 gives the empty text rather than reading past the table.
  constexpr const char* operator[](int slot) const {
    return slot >= 0 && slot < kUiTextSlotCount ? slots[static_cast<std::size_t>(slot)] : "";
  }
  constexpr const char* slot(int number) const { return (*this)[number]; }
};

// Never fails: every language value has an instance (an out-of-range value gets Japanese,
// the first-start language).
const UiText& ui_text(UiLanguage language);

// How the settings window's selection boxes name the enumeration values, in every
// interface language alike.
const char* encoding_display_name(TextEncoding encoding);
const char* language_display_name(UiLanguage language);

// [SECTION] Texts fixed in one language
// Toolbar buttons.
inline constexpr const char* kDeleteButton = "🗑";
inline constexpr const char* kTextEditButton = "📝";
inline constexpr const char* kImageButton = "📷";
inline constexpr const char* kGifButton = "🎬";
inline constexpr const char* kAboutButton = "ℹ️";
// Toolbar hover texts.
inline constexpr const char* kTextEditModeHover = "Text Edit Mode";
inline constexpr const char* kSaveImageHover = "画像として保存";
inline constexpr const char* kSaveGifHover = "GIFアニメとして保存";
inline constexpr const char* kAboutHover = "About";
// The toolbar's image menu.
inline constexpr const char* kSaveWholeBoardItem = "盤面全体を保存";
inline constexpr const char* kSaveSelectedAreaItem = "範囲を指定して保存";
// File dialog filter names.
inline constexpr const char* kRenjuFilesFilter = "Renju Files";
inline constexpr const char* kRenLibFilesFilter = "RenLib files";
inline constexpr const char* kYixinDatabaseFilter = "Yixin database";
inline constexpr const char* kPngImageFilter = "PNG Image";
inline constexpr const char* kGifImageFilter = "GIF Image";
// The board-text window.
inline constexpr const char* kTextEditTitle = "Text Edit";
inline constexpr const char* kCoordinatePrefix = "Coordinate: ";
// The GIF settings window.
inline constexpr const char* kGifSettingsTitle = "GIF保存詳細設定";
inline constexpr const char* kGifFirstMoveLabel = "開始手数: ";
inline constexpr const char* kGifLastMoveLabel = "終了手数: ";
inline constexpr const char* kGifNumberFromMoveLabel = "石番号表示を開始させる手数: ";
inline constexpr const char* kGifFirstNumberLabel = "石番号表示における開始番号: ";
inline constexpr const char* kGifIntervalLabel = "更新間隔(秒): ";
inline constexpr const char* kGifFirstHoldLabel = "最初フレーム静止(秒): ";
inline constexpr const char* kGifLastHoldLabel = "最終フレーム静止(秒): ";
// The About window.
inline constexpr const char* kAboutTitle = "About Morvane";

}  // namespace morvane

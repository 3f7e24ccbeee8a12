// The user's preferences, kept in "renju_settings.json" next to the program file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"
#include "core/text_codec.h"
#include "core/texts_encoding.h"
#include "platform/font_entry.h"

namespace morvane {

enum class UiLanguage : std::uint8_t {
  Japanese = 0,
  English = 1,
  ChineseSimplified = 2,
  ChineseTraditional = 3,
  Korean = 4,
  Russian = 5,  // the settings file has no name for it: kept in our own options (options.h)
};
inline constexpr int kUiLanguageCount = 6;
inline constexpr int kSettingsLanguageCount = 5;  // those the settings file can name

using BoardColor = std::array<float, 3>;  // red, green, blue, each 0..1

// What a file that lacks a field's key gives it: Required, the whole file counts as absent;
// Default, the value of the defaults the reader is given; Off, off.
enum class SettingMissing { Required, Default, Off };

// The persisted fields, in the order the file writes them: X(key, type, default value,
// SettingMissing when the key is missing). The field is named as its key; the struct, the
// reader and the writer are all made from this one list.
#define MORVANE_SETTINGS_FIELDS(X)                                                                      \
  X(board_color, BoardColor, (BoardColor{250.0f / 255.0f, 230.0f / 255.0f, 166.0f / 255.0f}), Required) \
  X(text_encoding, TextEncoding, kDefaultTextEncoding, Required)                                        \
  X(ui_language, UiLanguage, UiLanguage::Japanese, Default)                                             \
  X(stone_shading, bool, true, Off)                                                                     \
  X(show_numbers, bool, true, Off)                                                                      \
  X(max_nodes, std::uint64_t, 80000000, Default)                                                        \
  X(font_path, std::string, "C:\\Windows\\Fonts\\msgothic.ttc", Default)                                \
  X(wasm_button_size, float, 40.0f, Default)                                                            \
  X(show_branches, bool, true, Default)                                                                 \
  X(show_branch_text, bool, true, Default)                                                              \
  X(show_branch_count, bool, true, Default)                                                             \
  X(top_branch_highlight_count, std::uint64_t, 3, Default)

struct SettingsData {
#define MORVANE_SETTINGS_MEMBER(key, type, value, missing) type key = value;
  MORVANE_SETTINGS_FIELDS(MORVANE_SETTINGS_MEMBER)
#undef MORVANE_SETTINGS_MEMBER

  // Never written.
  std::vector<FontEntry> font_list;
  // The language set while the interface shows English for want of a font that draws it:
  // what the file keeps in `ui_language`, so that a copy carried to a machine without
  // that font speaks it again where the font is.
  std::optional<UiLanguage> language_without_font;
};

inline constexpr std::string_view kSettingsFileName = "renju_settings.json";

// The defaults of a first start; `default_font_path` replaces the Windows font path on
// systems where that file cannot exist (empty keeps it). Given the system's locale name
// (platform/system_locale.h), the interface speaks the system's language and texts are
// read in its script's encoding (locale_defaults); without one, Japanese and Shift_JIS.
SettingsData default_settings(std::string default_font_path = {}, std::string_view locale_name = {});

// The language and encoding for a locale name, "ja_JP.UTF-8" or "zh-Hant-TW" alike:
// Japanese with Shift_JIS, Simplified Chinese with GBK, Traditional Chinese (Hant, or
// Taiwan, Hong Kong, Macao) with Big5, Korean with EUC-KR; any other, English with
// Shift_JIS, the encoding most libraries are written in.
struct LocaleDefaults {
  UiLanguage language = UiLanguage::English;
  TextEncoding encoding = TextEncoding::ShiftJIS;
  friend bool operator==(const LocaleDefaults&, const LocaleDefaults&) = default;
};
LocaleDefaults locale_defaults(std::string_view locale_name);

// Parses a settings file's text: strict JSON (valid UTF-8, no byte-order mark, nothing
// after the value), an object of the twelve keys or an array of their values in order.
// `board_color` and `text_encoding` are required; any other missing key takes its value
// from `defaults`, except `stone_shading` and `show_numbers`, which then read as off.
// Keys of other programs are passed over. Any fault (a key given twice, a wrong type, a
// number out of range, an unknown name) makes the whole file count as absent: the result
// is then `defaults`. Either way the result carries `font_list`.
SettingsData parse_settings(std::string_view text, std::vector<FontEntry> font_list,
                            const SettingsData& defaults);
// The file's text: the twelve fields pretty-printed in a fixed order, floats in the
// shortest form that reads back exactly (null when not finite), strings JSON-escaped with
// malformed UTF-8 written as U+FFFD so that the file always reads back.
std::string serialize_settings(const SettingsData& settings);

// "renju_settings.json" in the settings folder (platform/program_dir.h): beside the program
// when its folder can be written, else in the user's own.
std::filesystem::path settings_file_path();

// Reading never fails (an unreadable file gives `defaults`); saving replaces the file
// whole or, on failure, leaves it as it was.
SettingsData load_settings(const std::filesystem::path& file, std::vector<FontEntry> font_list,
                           const SettingsData& defaults);
Status save_settings(const std::filesystem::path& file, const SettingsData& settings);

std::string_view encoding_name(TextEncoding encoding);   // "ShiftJIS", "UTF8", ...
std::optional<TextEncoding> encoding_from_name(std::string_view name);  // none for another name
std::string_view language_name(UiLanguage language);     // "Japanese", "English", ..., "Russian"
// The language the settings file is written with: the language itself when the file can
// name it, else English, which every Renju program that reads the file speaks.
UiLanguage settings_file_language(UiLanguage language);

}  // namespace morvane

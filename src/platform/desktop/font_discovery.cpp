#include "platform/desktop/font_discovery.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <map>

#include "core/unicode_case.h"
#include "core/utf8.h"

#ifdef _WIN32
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

namespace morvane {

namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string lower_case(std::string_view text) {
  std::string lowered;
  lowered.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = next_code_point(text, pos);
    if (c == kReplacementCharacter) {
      lowered.append(text.substr(start, pos - start));
    } else {
      append_utf8(lowered, to_lower(c));
    }
  }
  return lowered;
}

bool is_absolute_windows_path(std::string_view path) {
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                     path[2] == '\\';
  const bool share = path.starts_with("\\\\") && path.find('\\', 2) != std::string_view::npos;
  return drive || share;
}

}  // namespace

void sort_font_list(std::vector<FontEntry>& fonts) {
  std::vector<std::pair<std::string, FontEntry>> keyed;
  keyed.reserve(fonts.size());
  for (FontEntry& font : fonts) keyed.emplace_back(lower_case(font.display_name), std::move(font));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  fonts.clear();
  for (auto& [key, font] : keyed) {
    if (!fonts.empty() && fonts.back().display_name == font.display_name) continue;
    fonts.push_back(std::move(font));
  }
}

bool is_outline_font_file(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::string extension = lower_case(dot == std::string_view::npos ? path : path.substr(dot + 1));
  return extension == "ttf" || extension == "ttc" || extension == "otf";
}

std::optional<FontEntry> registry_font_entry(std::string_view value_name, std::string_view data,
                                             std::string_view font_dir) {
  FontEntry entry;
  std::string names(value_name);
  replace_all(names, " (TrueType)", "");
  replace_all(names, " (OpenType)", "");
  replace_all(names, " & ", " / ");
  // "@MS Gothic" is the same face turned for vertical text, of no use to a horizontal one.
  for (std::size_t start = 0; start <= names.size();) {
    std::size_t end = names.find(" / ", start);
    if (end == std::string::npos) end = names.size();
    const std::string_view name = std::string_view(names).substr(start, end - start);
    if (!name.empty() && !name.starts_with('@')) {
      if (!entry.display_name.empty()) entry.display_name += " / ";
      entry.display_name += name;
    }
    start = end + 3;
  }
  if (entry.display_name.empty()) return std::nullopt;
  if (is_absolute_windows_path(data)) {
    entry.path = data;
  } else {
    entry.path = std::string(font_dir) + "\\" + std::string(data);
  }
  if (!is_outline_font_file(entry.path)) return std::nullopt;
  return entry;
}

void merge_entries_of_one_file(std::vector<FontEntry>& fonts) {
  std::vector<FontEntry> merged;
  std::map<std::string, std::size_t> by_file;  // lower-cased path: where its entry is
  for (FontEntry& font : fonts) {
    const auto [at, first] = by_file.emplace(lower_case(font.path), merged.size());
    if (first) {
      merged.push_back(std::move(font));
      continue;
    }
    std::string& names = merged[at->second].display_name;
    const std::string listed = " / " + names + " / ";
    if (listed.find(" / " + font.display_name + " / ") == std::string::npos) names += " / " + font.display_name;
  }
  fonts = std::move(merged);
}

std::string current_font_name(std::string_view font_path, const std::vector<FontEntry>& font_list) {
  for (const FontEntry& font : font_list) {
    if (font.path == font_path) return font.display_name;
  }
  // Settings files travel between systems, so both separators end a folder name here.
  const std::size_t slash = font_path.find_last_of("/\\");
  const std::string_view file_name = slash == std::string_view::npos ? font_path : font_path.substr(slash + 1);
  if (!file_name.empty() && is_valid_utf8(file_name)) return std::string(file_name);
  return std::string(font_path);
}

#ifdef _WIN32

// [SECTION] Windows: the Fonts registry keys

namespace {

std::optional<std::string> utf8_from_wide(const wchar_t* text, int length, bool replace_unpaired) {
  const DWORD flags = replace_unpaired ? 0 : WC_ERR_INVALID_CHARS;
  const int size = WideCharToMultiByte(CP_UTF8, flags, text, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0 && length > 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, flags, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

std::string user_font_directory() {
  DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  size = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
  value.resize(size);
  const auto text = utf8_from_wide(value.data(), static_cast<int>(value.size()), false);
  return text ? *text + "\\Microsoft\\Windows\\Fonts" : std::string();
}

void read_font_key(HKEY root, const wchar_t* subkey, const std::string& font_dir, std::vector<FontEntry>& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD index = 0;; ++index) {
    wchar_t name[16384];
    DWORD name_length = 16384;
    DWORD type = 0;
    DWORD data_size = 0;
    LONG status = RegEnumValueW(key, index, name, &name_length, nullptr, &type, nullptr, &data_size);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) continue;
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) continue;
    const auto value_name = utf8_from_wide(name, static_cast<int>(name_length), false);
    if (!value_name) continue;
    std::wstring data(data_size / sizeof(wchar_t) + 1, L'\0');
    DWORD data_bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    name_length = 16384;
    if (RegEnumValueW(key, index, name, &name_length, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                      &data_bytes) != ERROR_SUCCESS) {
      continue;
    }
    data.resize(data_bytes / sizeof(wchar_t));
    while (!data.empty() && data.back() == L'\0') data.pop_back();
    if (type == REG_MULTI_SZ) std::replace(data.begin(), data.end(), L'\0', L'\n');
    const auto text = utf8_from_wide(data.data(), static_cast<int>(data.size()), true);
    if (!text) continue;
    if (auto entry = registry_font_entry(*value_name, *text, font_dir)) out.push_back(std::move(*entry));
  }
  RegCloseKey(key);
}

}  // namespace

std::vector<FontEntry> discover_installed_fonts() {
  std::vector<FontEntry> fonts;
  read_font_key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "C:\\Windows\\Fonts",
                fonts);
  read_font_key(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", user_font_directory(),
                fonts);
  merge_entries_of_one_file(fonts);
  sort_font_list(fonts);
  return fonts;
}

std::string default_interface_font_path() { return "C:\\Windows\\Fonts\\msgothic.ttc"; }

// MS Gothic comes only with a Japanese Windows or with its optional Japanese fonts; Yu
// Gothic ships with every Windows 10 and 11. None of them has Hangul or every simplified
// Chinese character, which the Korean and Chinese system fonts after them draw; Segoe UI,
// on every Windows, draws Cyrillic where a Japanese font was left out.
std::vector<std::string> fallback_interface_font_paths() {
  static constexpr const wchar_t* kCandidates[] = {L"msgothic.ttc", L"YuGothM.ttc", L"YuGothR.ttc",
                                                   L"meiryo.ttc",   L"malgun.ttf",  L"msyh.ttc",
                                                   L"msjh.ttc",     L"segoeui.ttf"};
  std::vector<std::string> paths;
  wchar_t windows[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {default_interface_font_path()};
  for (const wchar_t* name : kCandidates) {
    const std::wstring path = std::wstring(windows, length) + L"\\Fonts\\" + name;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    if (auto text = utf8_from_wide(path.data(), static_cast<int>(path.size()), false)) paths.push_back(*text);
  }
  if (paths.empty()) paths.push_back(default_interface_font_path());
  return paths;
}

#elif defined(__EMSCRIPTEN__)

// [SECTION] A web page: the fonts it ships

// A page has no installed fonts: it ships the interface font (a cut of the Japanese face
// with the interface's characters) and fetches the whole collection, which draws every
// Japanese, Chinese and Korean text, once a text needs it (main_web.cpp).
namespace {
constexpr const char* kPageInterfaceFont = "/fonts/interface.otf";
constexpr const char* kPageFullFont = "/fonts/NotoSansCJK-Regular.ttc";
}  // namespace

std::vector<FontEntry> discover_installed_fonts() { return {{kPageInterfaceFont, "Noto Sans CJK JP"}}; }

std::string default_interface_font_path() { return kPageInterfaceFont; }

std::vector<std::string> fallback_interface_font_paths() { return {kPageInterfaceFont, kPageFullFont}; }

#else

// [SECTION] Linux: fontconfig

namespace {

std::string string_of(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

// The name Windows would register a face under: its full name, else family and style.
std::string face_name(FcPattern* face) {
  std::string name = string_of(face, FC_FULLNAME);
  if (name.empty()) {
    name = string_of(face, FC_FAMILY);
    const std::string style = string_of(face, FC_STYLE);
    if (!style.empty() && style != "Regular") name += " " + style;
  }
  return name;
}

// A configuration of our own, destroyed after use: the library's global one would stay
// alive (and look leaked) until the process ends.
struct FontConfig {
  FontConfig() : config(FcInitLoadConfigAndFonts()) {}
  ~FontConfig() {
    if (config != nullptr) FcConfigDestroy(config);
  }
  FontConfig(const FontConfig&) = delete;
  FontConfig& operator=(const FontConfig&) = delete;
  FcConfig* config;
};

}  // namespace

std::vector<FontEntry> discover_installed_fonts() {
  std::vector<FontEntry> fonts;
  const FontConfig fontconfig;
  if (fontconfig.config == nullptr) return fonts;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, FC_FAMILY, FC_STYLE, nullptr);
  FcFontSet* set = FcFontList(fontconfig.config, pattern, objects);
  // Faces of one file, by face index, so a collection reads as one entry.
  std::map<std::string, std::map<int, std::string>> files;
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcPattern* face = set->fonts[i];
    const std::string file = string_of(face, FC_FILE);
    int index = 0;
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    // Named instances of a variable font share a file and its first face.
    if ((index >> 16) != 0 || file.empty() || !is_outline_font_file(file) || !is_valid_utf8(file)) continue;
    const std::string name = face_name(face);
    if (!name.empty() && is_valid_utf8(name)) files[file].emplace(index, name);
  }
  // Per-user fonts live under the home folder (~/.local/share/fonts, ~/.fonts). They go
  // behind the machine-wide ones, as the registry lists them on Windows, so that the sort
  // keeps the machine path of a name installed in both places.
  const FcChar8* home_value = FcConfigHome();
  const std::string home = home_value != nullptr ? reinterpret_cast<const char*>(home_value) : "";
  const auto per_user = [&](const std::string& file) {
    return !home.empty() && file.starts_with(home) && (home.ends_with('/') || file[home.size()] == '/');
  };
  std::vector<FontEntry> user_fonts;
  for (const auto& [file, faces] : files) {
    FontEntry entry{file, {}};
    std::vector<std::string> seen;
    for (const auto& [index, name] : faces) {
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      if (!seen.empty()) entry.display_name += " / ";
      entry.display_name += name;
      seen.push_back(name);
    }
    (per_user(file) ? user_fonts : fonts).push_back(std::move(entry));
  }
  std::move(user_fonts.begin(), user_fonts.end(), std::back_inserter(fonts));
  if (set != nullptr) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  sort_font_list(fonts);
  return fonts;
}

namespace {

// The file fontconfig picks for sans-serif text in that language ("sans-serif:lang=ja").
std::string sans_serif_font_for(const FontConfig& fontconfig, const char* language_pattern) {
  std::string path;
  if (fontconfig.config == nullptr) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(language_pattern));
  if (pattern == nullptr) return path;
  FcConfigSubstitute(fontconfig.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(fontconfig.config, pattern, &result)) {
    path = string_of(match, FC_FILE);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

std::string default_interface_font_path() {
  const FontConfig fontconfig;
  return sans_serif_font_for(fontconfig, "sans-serif:lang=ja");
}

// One CJK collection often serves all four, and has Cyrillic too; a system without one
// still gets a font for Russian. Each file is listed once.
std::vector<std::string> fallback_interface_font_paths() {
  const FontConfig fontconfig;
  std::vector<std::string> paths;
  for (const char* language : {"sans-serif:lang=ja", "sans-serif:lang=ko", "sans-serif:lang=zh-cn",
                               "sans-serif:lang=zh-tw", "sans-serif:lang=ru"}) {
    std::string path = sans_serif_font_for(fontconfig, language);
    if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
  }
  return paths;
}

#endif

}  // namespace morvane

#include "platform/system_locale.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace morvane {

#ifdef _WIN32

namespace {

std::string narrow(const wchar_t* name) {
  std::string text;
  for (; *name != L'\0'; ++name) {
    // Locale names are ASCII ("zh-Hant-TW"); anything else is no name we know.
    if (*name > 0x7F) return {};
    text += static_cast<char>(*name);
  }
  return text;
}

}  // namespace

std::string system_locale_name() {
  // The language the user reads Windows in first: a Korean Windows set to American formats
  // still shows its menus in Korean.
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID language = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(language, name, LOCALE_NAME_MAX_LENGTH, 0) > 0) {
    if (std::string text = narrow(name); !text.empty()) return text;
  }
  if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0) {
    if (std::string text = narrow(name); !text.empty()) return text;
  }
  return "C";
}

#else

std::string system_locale_name() {
  // The order the C library gives them for messages.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

#endif

}  // namespace morvane

// The language the user's system speaks, for a first start to speak it too.
#pragma once

#include <string>

namespace morvane {

// The user's locale as the system names it: on Linux the first of LC_ALL, LC_MESSAGES and
// LANG that is set ("ko_KR.UTF-8"), on Windows the user interface language as a locale
// name ("ko-KR"), else the user's locale. "C" when the system names none.
std::string system_locale_name();

}  // namespace morvane

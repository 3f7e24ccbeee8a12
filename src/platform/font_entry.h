// An installed font as the system lists it: the file to load and the name the user picks
// it by. The desktop services find them; the settings keep the list the user chooses from.
#pragma once

#include <string>

namespace morvane {

struct FontEntry {
  std::string path;
  std::string display_name;
  friend bool operator==(const FontEntry&, const FontEntry&) = default;
};

}  // namespace morvane

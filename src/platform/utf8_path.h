// Paths and UTF-8 text. Settings, command lines and the interface hold paths as UTF-8;
// Windows names files in UTF-16 and would read a plain std::string in the ANSI code page,
// so every conversion between the two goes through here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

// On Linux the bytes are the name as it stands, whatever their encoding.
std::filesystem::path path_from_utf8(std::string_view text);

// A name Windows cannot express in UTF-8 (a lone surrogate) comes back with U+FFFD in its
// place; on Linux the bytes are returned as they are.
std::string utf8_from_path(const std::filesystem::path& path);

}  // namespace morvane

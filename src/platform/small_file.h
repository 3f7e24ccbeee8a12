// Reading a small file (settings, options) whole, for callers that must never fail.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvane {

// The file's bytes, or none when it cannot be opened or read (a folder, no access).
std::optional<std::string> read_small_file(const std::filesystem::path& file);

}  // namespace morvane

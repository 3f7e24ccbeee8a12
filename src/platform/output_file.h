// A file descriptor for writing a new document (a picture, an animation) with the usual
// permissions, in binary mode, under any Unicode name.
#pragma once

#include <filesystem>

namespace morvane {

// Creates or truncates the file; -1 when it cannot be opened.
int open_output_file(const std::filesystem::path& path);

}  // namespace morvane

// Replacing a file without ever leaving it half-written: the bytes go to a new temporary
// file in the target's folder, are flushed to disk, and the temporary file is renamed over
// the target. On any failure the temporary file is removed and the old file is untouched.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace morvane {

Status write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace morvane

// Replacing a file without ever leaving it half-written: the bytes go to a new temporary
// file in the target's folder, are flushed to disk, and the temporary file is renamed over
// the target. On any failure the temporary file is removed and the old file is untouched.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "core/byte_sink.h"
#include "core/result.h"

namespace morvane {

// Streams the content into the temporary file as `write_content` produces it, so a large
// file is never held whole in memory. The target is replaced only when write_content
// returns true and every byte reached the disk; when it returns false, throws, or a write
// fails on the way, the temporary file is removed (an exception then goes on).
Status write_file_atomically(const std::filesystem::path& target,
                             const std::function<bool(ByteSink&)>& write_content);
Status write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace morvane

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

// Whether `target` may be replaced, as write_file_atomically asks before it writes: not
// when it is a folder (IsFolder), a device, a FIFO or a socket (NotAFile: renaming over it
// would put a file where the system had its device), or a file that is read-only by its
// mode or its read-only attribute (ReadOnly: the user asked for it to stay). A target that
// does not exist yet may be created. Symbolic links are followed, as saving follows them.
Status check_replaceable(const std::filesystem::path& target);

// Streams the content into the temporary file as `write_content` produces it, so a large
// file is never held whole in memory. The target is replaced only when write_content
// returns true and every byte reached the disk; when it returns false, throws, or a write
// fails on the way, the temporary file is removed (an exception then goes on). A target
// check_replaceable refuses is left alone, with its reason.
Status write_file_atomically(const std::filesystem::path& target,
                             const std::function<bool(ByteSink&)>& write_content);
Status write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace morvane

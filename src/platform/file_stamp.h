// What tells a file's content changed without reading it: its size and the time it was
// last written, as the file system keeps them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace morvane {

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t written = 0;  // the file system's clock, in its own units
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// None when the file is not there (or is no regular file).
std::optional<FileStamp> file_stamp(const std::filesystem::path& file);

}  // namespace morvane

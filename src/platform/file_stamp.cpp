#include "platform/file_stamp.h"

#include <system_error>

namespace morvane {

std::optional<FileStamp> file_stamp(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(size), static_cast<std::int64_t>(written.time_since_epoch().count())};
}

}  // namespace morvane

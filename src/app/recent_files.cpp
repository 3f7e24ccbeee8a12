#include "app/recent_files.h"

#include "platform/utf8_path.h"

namespace morvane {

std::vector<RecentFile> recent_files(const Options& options) {
  std::vector<RecentFile> files;
  files.reserve(options.recent_files.size());
  for (const std::string& path : options.recent_files) {
    RecentFile entry{path, path_from_utf8(path), false};
    std::error_code error;
    entry.available = std::filesystem::is_regular_file(entry.file, error);
    files.push_back(std::move(entry));
  }
  return files;
}

}  // namespace morvane

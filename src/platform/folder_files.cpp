#include "platform/folder_files.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "platform/utf8_path.h"

namespace morvane {

Result<std::vector<std::filesystem::path>> files_below(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    if (!fs::exists(folder, error)) return IoError{ErrorKind::NotFound, "no such folder"};
    return IoError{ErrorKind::InvalidData, "not a folder"};
  }
  std::vector<std::pair<std::string, fs::path>> found;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return IoError{ErrorKind::Io, "cannot read folder"};
  for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
    if (error) break;
    std::error_code kind_error;
    if (!walk->is_regular_file(kind_error)) continue;
    std::string key = utf8_from_path(walk->path());
#ifdef _WIN32
    std::replace(key.begin(), key.end(), '\\', '/');
#endif
    found.emplace_back(std::move(key), walk->path());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<fs::path> files;
  files.reserve(found.size());
  for (auto& [key, path] : found) files.push_back(std::move(path));
  return files;
}

}  // namespace morvane

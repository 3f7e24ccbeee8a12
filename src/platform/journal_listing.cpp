// The journals of a folder, on every platform: what is written into them differs, their names
// do not.
#include <algorithm>
#include <system_error>

#include "platform/journal_file.h"

namespace morvane {

std::vector<std::filesystem::path> journal_files(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == kJournalExtension && it->is_regular_file(error)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace morvane

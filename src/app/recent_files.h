// The recent-files list as the toolbar's drop-down shows it: newest first, each entry
// marked whether its file is still there (a missing one is shown, but can't be chosen).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"

namespace morvane {

struct RecentFile {
  std::string path;  // UTF-8, as remembered
  std::filesystem::path file;
  bool available = false;
};

// Looks at the disk, so the drop-down asks only while it is open.
std::vector<RecentFile> recent_files(const Options& options);

}  // namespace morvane

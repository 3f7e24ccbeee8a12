// The files below a folder, for commands that take a whole folder (of game files, say).
#pragma once

#include <filesystem>
#include <vector>

#include "core/result.h"

namespace morvane {

// Every regular file below `folder`, in its sub-folders too, in the byte order of the
// whole path as UTF-8 with '/' between the parts ("tree/B.SGF", "tree/a.bdt",
// "tree/b.txt", "tree/b/c.psq"), so the order is the same on every system. Folders that
// cannot be read are passed over; the folder itself not being one is an error.
Result<std::vector<std::filesystem::path>> files_below(const std::filesystem::path& folder);

}  // namespace morvane

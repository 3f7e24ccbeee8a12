// "Add library": reading a second record file and merging its tree into the open one
// (see tree_merge.h for how lines and texts are merged).
#pragma once

#include <filesystem>

#include "app/viewer_app.h"
#include "core/result.h"
#include "core/tree_merge.h"

namespace morvane {

// Reads the file with the open tree's node limit and text encoding, the reader chosen by
// its extension, and merges it into the open tree, which then counts as changed; the
// counts go to `last_merge` for the status line. A file that cannot be read changes
// nothing. The board, the current node and the file path stay.
Result<MergeCounts> merge_record_file(ViewerApp& app, const std::filesystem::path& path);

}  // namespace morvane

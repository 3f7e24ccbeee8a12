// Files dropped onto the window. The first record file among them opens as one chosen
// with the open button would (asking first when edits are unsaved); a drop holding no
// record file is refused and its first name kept for the status line.
#pragma once

#include <filesystem>
#include <span>

#include "app/unsaved_question.h"
#include "app/viewer_app.h"

namespace morvane {

// ".lib" in any case, ".db" as the reader's choice by extension spells it.
bool is_record_file_name(const std::filesystem::path& path);

enum class DropOutcome { Opened, Failed, Asking, Refused };

DropOutcome open_dropped_files(ViewerApp& app, std::span<const std::filesystem::path> paths);

}  // namespace morvane

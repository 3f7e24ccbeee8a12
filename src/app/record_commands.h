// Opening and saving at the level of the app: the window picks the path with its dialog
// and hands it here. A failure leaves the app exactly as it was.
#pragma once

#include <filesystem>

#include "app/viewer_app.h"
#include "core/result.h"
#include "formats/record_file.h"

namespace morvane {

// Replaces the record with a loaded one, in this order: display name, tree (with an
// empty count cache), current node = the root, empty board, mode, load time, path. The
// new record has no unsaved changes; its texts are judged for the encoding offer.
void install_loaded_record(ViewerApp& app, LoadedRecord&& loaded);

// Loads with the current node limit and text encoding, then installs and remembers the
// file among the recent ones.
Status open_record_file(ViewerApp& app, const std::filesystem::path& path);

enum class SaveOutcome { Saved, Failed, NeedsSaveAs };

// Writes the whole tree to `file_path` in the format its extension selects, a database in
// the form it had (plain or compressed); without a file path the caller has to ask for
// one and call save_as.
SaveOutcome save(ViewerApp& app);
// Both leave no unsaved changes when they succeed. On success of save_as the path
// becomes the current file (and the newest recent one), its name the display name and
// `form` the form that Save keeps. `form` matters only when the extension selects a database.
Status save_as(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form = DatabaseForm::Plain);

// Whether there is a branch to save: the shown node (in database mode the stored node of
// the board's position). The window asks before it shows a dialog.
bool can_save_branch(const ViewerApp& app);
// The line from the root to the shown node and everything below it; the current file
// does not change.
Status save_branch(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form = DatabaseForm::Plain);

}  // namespace morvane

// Opening another file or closing the window while the tree has unsaved edits asks
// first: save, discard or cancel. The question waits in `unsaved_question` with what to
// do after it (open a file, or let the window close); the window shows it until one of
// the answers below is given.
//
// A save that fails, or whose file dialog is cancelled, ends the question with nothing
// else done: the old record stays loaded and the window stays open.
#pragma once

#include <filesystem>
#include <optional>

#include "app/viewer_app.h"
#include "formats/record_file.h"

namespace morvane {

enum class OpenOutcome { Opened, Failed, Asking };

// Opens the file now when nothing is unsaved; otherwise asks (a later request replaces
// the one waiting).
OpenOutcome request_open(ViewerApp& app, const std::filesystem::path& path);

// Whether the window may close now; otherwise asks, and `close_confirmed` is set once an
// answer lets it close.
bool request_close(ViewerApp& app);

enum class SaveAnswer { Done, NeedsSaveAs };

// Saves to the current file, then does what waited. A tree without a file needs a path:
// the window asks for one and hands it to answer_save_as.
SaveAnswer answer_save(ViewerApp& app);
// None when the file dialog was cancelled; `form` as for save_as.
void answer_save_as(ViewerApp& app, const std::optional<std::filesystem::path>& path,
                    DatabaseForm form = DatabaseForm::Plain);
void answer_discard(ViewerApp& app);
void answer_cancel(ViewerApp& app);

}  // namespace morvane

// Opening files the usual ways: the open dialog, the recent files, a drop on the window,
// and "Add library", which merges a second file into the open tree (see tree_merge.h).
//
// Opening another file or closing the window while the tree has unsaved edits asks first:
// save, discard or cancel. The question waits among the others (questions.h) with what to
// do after it (open a file, or let the window close); the window shows it until one of the
// answers is given. A save that fails keeps the question, with nothing else done (the old
// record stays loaded, the window open) while the status line says why, and Save As is
// offered beside Save; a cancelled file dialog ends the question the same way.
//
// A library that does not start with RenLib's header may be anything named .lib: before it
// replaces the open record, a NotLibraryQuestion asks whether to open it anyway.
//
// Every command here says how it ended in the status line (status_line.h). Opening and
// adding a library read off the frame (file_work.h): Working says the work goes on, and
// its end does the rest (a question's next step too). While file work runs, the commands
// that would start more are refused, saying so.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/settings.h"
#include "core/recoding_doubt.h"
#include "core/result.h"
#include "core/tree_merge.h"
#include "formats/record_file.h"

namespace morvane {

class ViewerApp;

// Asked before unsaved edits would be lost; what waits for the answer.
struct UnsavedQuestion {
  std::optional<std::filesystem::path> then_open;  // none: the window closes
  std::optional<std::string> save_failed;          // why the last "Save" failed, shown with the question
};

// Asked before a .lib that does not start like a RenLib library replaces the open record.
struct NotLibraryQuestion {
  std::filesystem::path path;
};

struct OpenFlow {
  bool close_confirmed = false;  // the window may close now
};

// [SECTION] Opening and closing, asking first

enum class OpenOutcome { Opened, Failed, Asking, Working };

// Opens the file now when nothing is unsaved and it looks like what its name says;
// otherwise asks (a later request replaces the one waiting).
OpenOutcome request_open(ViewerApp& app, const std::filesystem::path& path);

// Not like a library: open it anyway (asking about unsaved edits next, if there are any),
// or leave the open record as it is, which the status line says.
OpenOutcome answer_open_anyway(ViewerApp& app);
void answer_dont_open(ViewerApp& app);

// Whether the window may close now; otherwise asks, and `close_confirmed` is set once an
// answer lets it close. File work under way is cancelled first, as it would be lost.
bool request_close(ViewerApp& app);

enum class SaveAnswer { Done, NeedsSaveAs };

// The answers take the first unsaved-changes question waiting.
// Saves to the current file, then does what waited. A tree without a file needs a path:
// the window asks for one and hands it to answer_save_as.
SaveAnswer answer_save(ViewerApp& app);
// None when the file dialog was cancelled; `form` as for save_as.
void answer_save_as(ViewerApp& app, const std::optional<std::filesystem::path>& path,
                    DatabaseForm form = DatabaseForm::Plain);
void answer_discard(ViewerApp& app);
// A save the question waited on (it asked first, save_check.h, or wrote off the frame)
// has now ended: what waited goes on when it saved; otherwise the question stays.
void continue_after_save(ViewerApp& app, bool saved);
void answer_cancel(ViewerApp& app);

// [SECTION] Dropped files
// The first record file among them opens as one chosen with the open button would (asking
// first when edits are unsaved). A drop without one that holds game files or folders adds
// their games to the open tree, as "Add games…" would (add_games.h): a folder stands for
// the game files below it, and a .txt file only when chosen in the dialog, since every
// text file is named so. Any other drop is refused, and the status line names its first
// file.

// A name with the extension of a kind that opens as the record (".lib", ".db"), in any
// letter case.
bool is_record_file_name(const std::filesystem::path& path);

enum class DropOutcome { Opened, Failed, Asking, AddingGames, Refused, Working };

DropOutcome open_dropped_files(ViewerApp& app, std::span<const std::filesystem::path> paths);

// [SECTION] Recent files
// Newest first, each entry marked whether its file is still there (a missing one is
// shown, but can't be chosen).

struct RecentFile {
  std::string path;  // UTF-8, as remembered
  std::filesystem::path file;
  bool available = false;
};

// Looks at the disk, so the drop-down asks only while it is open.
std::vector<RecentFile> recent_files(const Options& options);

// [SECTION] Add library

// Reads the file with the open tree's node limit and text encoding, the reader chosen by
// its extension, and merges it into the open tree, which then counts as changed; the
// status line says what it added. A file that cannot be read changes nothing, nor does
// Cancel. The board, the current node and the file path stay. `read_as` reads the file's
// texts in that encoding instead, unless the file declares its own.
//
// Reading and working out the merge go on off the frame, the merge is applied on it.
// With `check_texts`, texts that would be re-encoded through a decoding they do not read
// well in (a MergeDoubt) stop it before anything is merged, for the caller to ask about
// (save_check.h). `then` hears how it ended; the return is the same when it ended before
// returning, and nothing added while it goes on.
struct MergeDoubt {
  TextEncoding decoding = TextEncoding::ShiftJIS;  // the file's texts as they would be read
  RecodingDoubt doubt;
};
using MergeEnd =
    std::function<void(ViewerApp& app, const Result<MergeCounts>& merged, const std::optional<MergeDoubt>& doubt)>;
Result<MergeCounts> merge_record_file(ViewerApp& app, const std::filesystem::path& path,
                                      std::optional<TextEncoding> read_as = std::nullopt, MergeEnd then = {},
                                      bool check_texts = false);

// What the status line says after a merge.
std::string merge_report(const MergeCounts& counts, UiLanguage language);

}  // namespace morvane

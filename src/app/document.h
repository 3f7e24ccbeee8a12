// The document: the record tree and the file it came from, and the only way to change it.
//
// Opening (or clearing) replaces the tree whole, through one function that tells every
// room to let go of the old tree; every edit (a move played, a deletion, a text, a pasted
// line, an engine's verdict, a merged library) is a TreeChange and goes through
// change_tree, which lets a running search finish before the tree changes under it,
// journals the change, notes it in the history Undo and Redo walk, forgets what was worked
// out from the old tree and marks the document unsaved (until Undo brings it back to what
// was saved). The tree itself keeps its derived data (position index, node counts) right,
// so no caller fixes caches by hand. Saving writes the tree; a failure leaves everything
// as it was.
//
// Loading and writing run off the frame (file_work.h): each command checks what it can at
// once, then hands its work over, and says how it ended once the work is over. Without
// the window's loop that happens before the command returns, which then returns how it
// ended; while the work goes on it returns how it stands (success, or Working).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "core/edit_history.h"
#include "core/record_tree.h"
#include "core/result.h"
#include "core/text_codec.h"
#include "core/texts_encoding.h"
#include "core/tree_change.h"
#include "core/unencodable_texts.h"
#include "formats/journal_format.h"
#include "formats/record_file.h"
#include "platform/file_stamp.h"

namespace morvane {

class ViewerApp;

struct Document {
  RecordTree tree = RecordTree::root_only();  // written by change_tree and the installs only
  std::optional<std::filesystem::path> path;  // target of Save
  std::optional<std::string> name;            // shown in the status line
  DatabaseForm form = DatabaseForm::Plain;    // as `path` was loaded or last saved; Save keeps it
  FileKind kind = FileKind::Library;          // of the last load, set only by one: how the board walks
  LibVersion lib_version;                     // the loaded library's header; every library saved keeps it
  bool unsaved = false;                       // the tree differs from the file last loaded or saved
  std::optional<double> load_time;            // seconds of the last successful load
  std::optional<TextEncoding> looks_like_encoding;  // what the loaded texts look like (declared or guessed)
  std::optional<TextEncoding> declared_encoding;    // the file's own word on it (a database's charset)
  std::optional<TextEncoding> chosen_encoding;      // accepted for the file from the offer, remembered
  std::optional<FileStamp> stamp;                   // `path` as loaded or last saved
  TextId texts_from_file = 0;  // pool ids below it came with the file; later ones were typed or merged here
  bool keep_texts_utf8 = false;  // chosen: a library written holds its texts in UTF-8 (see below)
  EditHistory history;  // the steps of Undo and Redo since the tree was loaded; noted by change_tree
};

// How the tree's records hang together, as the kind of the file last loaded has them; the
// board walks the tree accordingly (navigation.h).
RecordShape record_shape(const Document& document);

// Whether the document's file is there but not as it was loaded or last saved: another
// program (or another Morvane) wrote it since.
bool changed_on_disk(const Document& document);

// The window's title: the file's name, a mark while edits are unsaved, then the program's
// name ("定石.lib • — Morvane"); a new record edited is "Untitled" in the interface
// language; the program's name alone while no file is open and nothing is edited.
std::string window_title(const Document& document, UiLanguage language);

// [SECTION] Changing the tree

// Every change is journaled (journal.h) and noted in the edit history with where the board
// stood before it and stands after it, so a caller that moves the board with its edit does
// that in `after`, which runs before the change is noted. Replaying a journal changes the
// tree the same way, each change taking the place in the history its entry names, without
// journaling it again.

// The one way the open tree changes: applied, then `after`, then noted and journaled.
// False when the change does not apply, or while file work reads or writes the tree (the
// status line then says so): the tree is then as it was, and nothing is noted.
bool change_tree(ViewerApp& app, TreeChange change, const std::function<void()>& after = {},
                 const JournalEntry* replayed = nullptr);

// One action of the user: every change made while it lives is one step of Undo (a pasted
// line, a board text with the move it adds, an engine's verdict). Actions nest, and the
// outermost makes the step. `typing` names the text a keystroke types in: keystrokes into
// the same text, one action each, join one step until anything else is done.
class EditAction {
 public:
  explicit EditAction(ViewerApp& app, std::optional<std::uint64_t> typing = std::nullopt);
  ~EditAction();
  EditAction(const EditAction&) = delete;
  EditAction& operator=(const EditAction&) = delete;

 private:
  ViewerApp& app_;
};

// [SECTION] Undo and Redo
// Undo gives back the tree as it was before the last step and the board as it stood then;
// Redo makes the step again and puts the board where the step left it. Both are changes
// like any edit (journaled, so that a restored journal can still be undone), refused while
// a question waits (it may be about a node that would go), and each says in the status
// line what it took back or made again, or that there was nothing to.

bool can_undo_edit(const ViewerApp& app);
bool can_redo_edit(const ViewerApp& app);
void undo_edit(ViewerApp& app);
void redo_edit(ViewerApp& app);

// [SECTION] Opening
// Loading a record and clearing it both replace the document through one function, at
// which every room lets go of what named a node of the old tree.

// A tree with only the root and no file, as the program starts with.
void install_empty_record(ViewerApp& app);

// Replaces the record with a loaded one: the new tree, its file, the start position and
// no unsaved changes. `looks_like` is what its texts look like, for the encoding offer
// (likely_texts_encoding, judged with the load).
void install_loaded_record(ViewerApp& app, LoadedRecord&& loaded, std::optional<TextEncoding> looks_like);

// How a file command ended, heard on the frame once its work is over: success, the
// failure (also said in the status line), or Stopped when it was cancelled.
using FileCommandEnd = std::function<void(ViewerApp& app, const Status& status)>;

// Loads with the current node limit and text encoding, then installs and remembers the
// file among the recent ones. Cancelled, the record shown stays.
Status open_record_file(ViewerApp& app, const std::filesystem::path& path, FileCommandEnd then = {});

// [SECTION] Saving

enum class SaveOutcome { Saved, Failed, NeedsSaveAs, Working };

// Writes the whole tree to the document's path in the format its extension selects, a
// database in the form it had (plain or compressed); without a path, or when the path is
// read-only or no regular file (the status line then says so), the caller has to ask for
// another and call save_as. `then` hears how a write that began ended (not when no path
// was there to write to).
SaveOutcome save(ViewerApp& app, FileCommandEnd then = {});
// Both leave no unsaved changes when they succeed. On success of save_as the path becomes
// the document's file (and the newest recent one), its name the display name and `form`
// the form that Save keeps. `form` matters only for a kind with more than one (a database).
// A library keeps the texts' bytes but can't declare their encoding, so a library saved
// in another encoding than the setting's has it remembered, as an accepted offer would.
Status save_as(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form = DatabaseForm::Plain,
               FileCommandEnd then = {});

// Whether there is a branch to save: the shown node (in database mode the stored node of
// the board's position). The window asks before it shows a dialog.
bool can_save_branch(const ViewerApp& app);
// The line from the root to `branch` and everything below it; the document's file does
// not change.
Status save_branch(ViewerApp& app, NodeIndex branch, const std::filesystem::path& path,
                   DatabaseForm form = DatabaseForm::Plain, FileCommandEnd then = {});

// [SECTION] The save dialog's types
// The dialog lists the file types with the document's own first, so that a dialog left
// as it opened (or one whose system does not say which type was selected) answers with
// it. Its answer then writes the type chosen there, the name's extension changed to
// match ("a.lib" saved as a database is "a.db", "a" as a library "a.lib"); only while the
// type is still the one offered does a name that names a kind written choose that kind
// instead, as typing "a.db" always did.

// The type of the document's file as Save writes it: its kind (a library for a tree
// without a file) in the form Save keeps.
FileType document_file_type(const Document& document);

// Every file type, `offered` first and the others in their order.
std::vector<FileType> types_offering(FileType offered);

struct SaveTarget {
  std::filesystem::path path;
  DatabaseForm form = DatabaseForm::Plain;
  friend bool operator==(const SaveTarget&, const SaveTarget&) = default;
};
// Where the dialog's answer writes: the path as chosen with the type `selected` in a
// dialog that offered `offered`.
SaveTarget save_target(const std::filesystem::path& chosen, FileType offered, FileType selected);

// [SECTION] The texts' encoding
// As core/texts_encoding.h decides it: a file that declares its encoding is decoded as it
// declares; one that declares nothing in the encoding the user accepted for it (from the
// offer or the save's question), remembered per file in the options, else in the
// setting's encoding, the default for all such files.

TextsEncoding document_texts_encoding(const ViewerApp& app);
TextEncoding document_encoding(const ViewerApp& app);  // document_texts_encoding's encoding

// How another file's texts are read here (one being merged): as its texts declare, else as
// `read_as`, else as remembered for `file`, else in the setting's encoding.
TextsEncoding file_texts_encoding(const ViewerApp& app, const std::filesystem::path& file,
                                  std::optional<TextEncoding> declared,
                                  std::optional<TextEncoding> read_as = std::nullopt);

// The open file's texts read as `encoding` from now on, and whenever it opens again.
void read_texts_as(ViewerApp& app, TextEncoding encoding);

// The settings window's choice of encoding: the setting changes, and an open file that
// declares nothing follows it from now on, forgetting what was accepted for it.
void choose_text_encoding(ViewerApp& app, TextEncoding encoding);

// [SECTION] The encoding offer
// After a load the status line may offer the text encoding the texts look like (see
// core/text_encoding_guess.h). The offer changes nothing by itself: accepting it decodes
// this file in that encoding, now and whenever it opens again; the setting stays.

// Judged from every distinct text of the tree, once; a database's "charset=" label
// decides when it names one of the five encodings.
std::optional<TextEncoding> likely_texts_encoding(const RecordTree& tree);

// The encoding to offer: what the loaded texts look like, while they are decoded in
// another; never for a file that declares its encoding.
std::optional<TextEncoding> offered_encoding(const ViewerApp& app);
void accept_offered_encoding(ViewerApp& app);

// "Texts look like GBK: use it", the encoding named as its own standard names it.
std::string encoding_offer_text(TextEncoding offered, UiLanguage language);

// [SECTION] Characters the encoding cannot hold
// A text typed or merged here that holds characters the document's encoding cannot hold
// is kept as marked UTF-8 (core/text_codec.h): it shows as typed, and nothing is ever
// written as a code standing for a character. A database written holds such texts anyway
// (it declares UTF-8); a library can't say its texts are UTF-8, so the user chooses, beside
// the field where they were typed or when a library is written (save_check.h):
//  - keep this library's texts in UTF-8 from now on: a library written then holds every
//    text in UTF-8 (the tree takes those texts once its own file is written), and the
//    file is remembered as UTF-8 in the options, as an accepted offer is;
//  - save it as a database;
//  - take the characters out.
// Texts that came so with the file are its own and written back as they are.

// The encoding a library written from the document has to hold its texts in; none when
// every text fits: the texts are UTF-8, or the user chose to keep them in UTF-8.
std::optional<TextEncoding> library_texts_encoding(const ViewerApp& app);

// The texts typed or merged here that a library written from the document can't hold.
UnencodableTexts document_unencodable_texts(const ViewerApp& app);

// The user's choice: this library's texts in UTF-8 from now on. The status line says so.
void keep_texts_in_utf8(ViewerApp& app);

// Takes what the encoding cannot hold out of every text typed or merged here; the status
// line says of how many texts.
void take_out_unencodable(ViewerApp& app);
// "Took what Shift_JIS cannot hold out of 3 texts".
std::string taken_out_text(TextEncoding encoding, std::uint64_t texts, UiLanguage language);

}  // namespace morvane

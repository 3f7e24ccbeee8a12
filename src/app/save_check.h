// Asking before a save (or a merge) would destroy something: the file on disk changed
// since it was loaded or saved, texts would be re-encoded through a decoding they do not
// read well in (see core/recoding_doubt.h), or a library would have to hold texts typed or
// merged here that its encoding cannot hold (document.h).
//
// The window's file commands go through the requests here, not straight to document.h:
// each checks, then either does the save now or asks (questions.h), the question holding
// the request back: the file, the form, and for Save Branch the node it was asked for.
// Save checks the file on disk first, then the texts; Save As and Save Branch to a
// database, a library whose texts the user keeps in UTF-8, and a merge whose texts are
// re-encoded, check the texts. An encoding that was given counts as right: a database's
// declared charset, one accepted for the file from the offer, or one chosen for the file
// earlier. Last, every write of a library checks that its encoding holds the texts typed
// or merged here (Save Branch checks the whole tree's). Answering does what waited.
//
// The write (or the merge) itself runs off the frame (file_work.h): a request then returns
// Working, and its end finishes it, going on with the unsaved-changes question that waited
// on it. The merge's question about its texts is asked once the file is read, by the
// merge's end.
#pragma once

#include <filesystem>
#include <optional>

#include "core/recoding_doubt.h"
#include "core/record_tree.h"
#include "core/text_codec.h"
#include "core/unencodable_texts.h"
#include "formats/record_file.h"

namespace morvane {

class ViewerApp;

enum class WriteRequestKind { Save, SaveAs, SaveBranch, Merge };

// Who asked for a save: the user, or the answer "Save" to the unsaved-changes question,
// which waits for it: a question the save asks comes before it, and it goes on (or says
// why not) once the save has ended.
enum class RequestedBy { User, UnsavedQuestion };

struct WriteRequest {
  WriteRequestKind kind = WriteRequestKind::Save;
  std::filesystem::path path;  // none for Save, which writes the document's own file
  DatabaseForm form = DatabaseForm::Plain;
  RequestedBy by = RequestedBy::User;
  NodeIndex branch = kNoNode;    // Save Branch: the node whose branch is written
  bool disk_checked = false;     // the answer to "changed on disk" let it go on
  bool recoding_checked = false; // the answer to the texts' question let it go on
  bool unencodable_checked = false;  // the answer to "can't hold these characters" let it go on
};

enum class SaveQuestionAbout { ChangedOnDisk, Recoding, Unencodable };

struct SaveQuestion {
  SaveQuestionAbout about = SaveQuestionAbout::ChangedOnDisk;
  WriteRequest request;
  std::string file;             // the file the question is about, as the status line names it
  TextEncoding decoding = TextEncoding::ShiftJIS;  // the texts' decoding in use
  RecodingDoubt doubt;
  UnencodableTexts unencodable;  // what the library's encoding (`decoding`) cannot hold
};

// [SECTION] Requests

enum class RequestOutcome { Done, Failed, NeedsSaveAs, Asking, Working };

// Save to the document's file; a tree without one needs Save As.
RequestOutcome request_save(ViewerApp& app, RequestedBy by = RequestedBy::User);
RequestOutcome request_save_as(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form,
                               RequestedBy by = RequestedBy::User);
// The branch of `branch`, as save_branch writes it, whatever the board shows meanwhile.
RequestOutcome request_save_branch(ViewerApp& app, NodeIndex branch, const std::filesystem::path& path,
                                   DatabaseForm form);
RequestOutcome request_merge(ViewerApp& app, const std::filesystem::path& path);

// [SECTION] Answers
// Each ends the first save question waiting; what it lets go on says how it ended in the
// status line.

// Changed on disk: write over it anyway.
RequestOutcome answer_overwrite(ViewerApp& app);
// Changed on disk: the window asks for another file and hands it here (none when its
// dialog was cancelled, which ends it as Cancel does).
RequestOutcome answer_save_elsewhere(ViewerApp& app, const std::optional<std::filesystem::path>& path,
                                     DatabaseForm form = DatabaseForm::Plain);
// The texts: read them as `encoding` (the likely one, which a save then keeps for the
// file as an accepted offer would), or keep the decoding in use.
RequestOutcome answer_read_texts_as(ViewerApp& app, TextEncoding encoding);
RequestOutcome answer_keep_decoding(ViewerApp& app);
// What the library's encoding can't hold: keep this library's texts in UTF-8 from now on,
// or take the characters out, and write. (Or save it as a database: the window asks for
// the file and hands it to answer_save_elsewhere.)
RequestOutcome answer_keep_texts_utf8(ViewerApp& app);
RequestOutcome answer_take_out_unencodable(ViewerApp& app);
// Nothing is written; the status line says so.
void answer_cancel_save(ViewerApp& app);

}  // namespace morvane

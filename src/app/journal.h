// The journal of unsaved edits: every edit that marks the tree changed is appended to a
// file beside the options file (one per open record, a tree without a file too), so that
// a crash, a killed process or a log-off loses nothing. A successful save or "Don't Save"
// removes it, as does opening another record.
//
// At start the journals that no running Morvane holds are offered back, one at a time
// (each offer waits among the questions, questions.h):
// restoring loads the file and replays the edits, which gives the tree as it was (same
// nodes and ids, same texts, the board where it stood, the steps Undo and Redo walk)
// marked unsaved, and goes on writing to the same journal. A file that changed on disk
// since is said so, and still offered; the replay stops before an edit that names nodes
// the file read again does not hold as the edit found them. The bytes are
// formats/journal_format.h, the file and its writing thread platform/journal_file.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/settings.h"
#include "core/tree_change.h"
#include "formats/journal_format.h"
#include "platform/journal_file.h"

namespace morvane {

class ViewerApp;

struct JournalOffer {
  std::filesystem::path journal;
  JournalContents contents;
  bool file_changed = false;  // the file is not as the journal found it (or is gone)
};

struct Journal {
  std::filesystem::path folder;        // empty: edits are not journaled
  std::unique_ptr<JournalFile> file;   // the open record's, from its first edit on
};

// "morvane_journal" beside the options file.
std::filesystem::path journal_folder();

// From now on edits are journaled in `folder`; the journals there that no running program
// holds become offers, in place of any earlier ones (a journal without a whole edit is
// removed).
void start_journal(ViewerApp& app, const std::filesystem::path& folder);

// Appends the change with its place among the steps of Undo, where the board stood before
// it and where it stands now (change_tree calls it).
void journal_change(ViewerApp& app, const TreeChange& change, EditMark mark, const BoardAt& before);

// The record's journal goes: it was saved, its edits were given up, another replaced it.
void drop_journal(ViewerApp& app);

// [SECTION] The offer

// "Restore unsaved edits of 定石.lib (12 changes, 14:02)?", with a line more when the file
// changed on disk.
std::string journal_offer_text(const JournalOffer& offer, UiLanguage language);

// The answers take the first offer waiting.
// Restore: loads the offer's file (or starts from an empty tree), replays its edits and
// goes on with its journal. The status line says how many edits came back, or why none.
// While the open record has unsaved edits nothing replaces it: the journal is kept on
// disk for the next start, and the status line says so.
void restore_journal_offer(ViewerApp& app);
// Discard: the journal is deleted.
void discard_journal_offer(ViewerApp& app);

}  // namespace morvane

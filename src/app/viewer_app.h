// ViewerApp: everything the program knows between frames, one room per feature.
//
// Each room is a small struct that only its own files write (app/<room>.* for the state
// and the commands, ui/<room>_*.cpp for its window); the others read it, and change it
// through the room's commands:
//   document    the tree and the file it came from (document.h)
//   nav         the shown node and the board (navigation.h)
//   line_fields the current line as notation, SGF and board-service URLs (line_fields.h)
//   text_edit   the comment and the board-text window (text_edit.h)
//   open_flow   asking before unsaved edits are lost, drops, merging (open_flow.h)
//   questions   every question waiting for its answer, the first one shown (questions.h)
//   exports     picture and GIF captures (export_flow.h)
//   windows     the settings and About windows (window_flags.h)
//   search      the search window and its background job (search.h)
//   status      how the last file command ended, for the status line (status_line.h)
//   analysis    the engine judging the board's position, storing its verdicts (analysis.h)
//   journal     the unsaved edits kept on disk, and those offered back at start (journal.h)
//   file_work   opening, saving and adding a library off the frame, with its progress (file_work.h)
//   add_games   game files read and merged into the tree in the background (add_games.h)
//   explorer    the game base and how its games went on from the shown position (explorer.h)
// save_check (asking before a save would overwrite another's changes or ruin texts,
// save_check.h) keeps nothing but its questions. Settings and options are the user's and
// every room reads them.
#pragma once

#include <optional>

#include "app/add_games.h"
#include "app/analysis.h"
#include "app/document.h"
#include "app/explorer.h"
#include "app/export_flow.h"
#include "app/file_work.h"
#include "app/journal.h"
#include "app/line_fields.h"
#include "app/navigation.h"
#include "app/open_flow.h"
#include "app/options.h"
#include "app/questions.h"
#include "app/save_check.h"
#include "app/search.h"
#include "app/settings.h"
#include "app/status_line.h"
#include "app/text_edit.h"
#include "app/window_flags.h"

namespace morvane {

class ViewerApp {
 public:
  ViewerApp();
  explicit ViewerApp(SettingsData settings);

  SettingsData settings;
  Options options;
  Document document;
  Navigation nav;
  LineFields line_fields;
  TextEdit text_edit;
  OpenFlow open_flow;
  Questions questions;
  Exports exports;
  WindowFlags windows;
  StatusLine status;
  Analysis analysis;
  Journal journal;
  Explorer explorer;
  // Last: a running search, the planning of an import and a file job read the tree until
  // they are destroyed.
  AddGames add_games;
  SearchState search;
  FileWork file_work;
};

// Whether something goes on by itself (a search, a capture), so the window has to keep
// drawing without input; otherwise it may sleep until the next event.
bool app_wants_frames(const ViewerApp& app);
// When the window has to draw again by itself although nothing wants frames (a word of the
// engine held back, the bar of file work moving on), in seconds from `now`; none: only
// when an event comes.
std::optional<double> app_wake_in(const ViewerApp& app, double now);

}  // namespace morvane

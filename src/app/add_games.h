// "Add games…": the games of game files (or of every game file below a folder), or the
// games the opening explorer lists, merged into the open tree as one edit (core/
// game_import.h), which the journal keeps and Undo would take back whole.
//
// The files are read and the import is planned on a thread of its own (games_job.h), with
// a progress bar and Cancel; the finished plan goes through change_tree at the next frame,
// and the status line says what became of every game. A cancel leaves the tree as it was.
//
// The planning reads the open tree: a change of the tree meanwhile (an engine's verdict
// stored) first waits for it, and the games are then planned again against the changed
// tree. A new record replacing the tree abandons the import.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/games_job.h"
#include "app/settings.h"
#include "core/game_import.h"

namespace morvane {

class ViewerApp;

struct AddGames {
  std::unique_ptr<GamesJob> job;
  std::string source;                   // named in the progress and the report: "renjunet.rif"
  std::optional<GameImportPlan> plan;   // the job's, once it has finished
  bool plan_again = false;              // the tree changed while the job planned
};

// Starts reading and importing; a request while one runs is refused (the window shows
// the one running). `files_or_folders` in the order given.
void add_games(ViewerApp& app, std::vector<std::filesystem::path> files_or_folders);
// The games given (the explorer's list), named `source` in the report.
void add_given_games(ViewerApp& app, std::vector<Game> games, std::string source);

bool adding_games(const ViewerApp& app);
double add_games_progress(const ViewerApp& app);  // 0 to 1
// Stops the job; the tree stays as it was, which the status line says.
void cancel_add_games(ViewerApp& app);

// Once a frame: a finished job's plan is applied through change_tree (or planned again),
// and the status line says what was added.
void update_add_games(ViewerApp& app);
// Before the tree changes: lets the planning finish, to be planned again after.
void settle_added_games(ViewerApp& app);
// A new record: the import of the old one is abandoned.
void forget_added_games(ViewerApp& app);

// What the status line says of the games read and added, in the interface language:
// "Added 48,210 games from renjunet.rif: 12 cut at an illegal move, 3 skipped (20×20)".
std::string add_games_report(const GameTally& tally, const GameImportCounts& counts, const std::string& source,
                             UiLanguage language);

}  // namespace morvane

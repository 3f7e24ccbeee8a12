// What import and games share: reading the game files their arguments name, saying which
// could not be read, the lines that count what became of the games, and the exit status.
#pragma once

#include <string>
#include <vector>

#include "formats/game_file.h"

namespace morvane::cli {

// Reads every argument in turn; each file that could not be read at all is named on
// standard error ("error: <path>: <message>").
GameCollection read_games_or_report(const std::vector<std::string>& files_or_folders);

// "games_cut 12", "cut off_board 10", "skipped board_size 20×20 3", ...: one count a line,
// the reasons after the totals, only those that happened.
std::string tally_lines(const GameTally& tally);

// 0 when every game was read whole, 2 when none was read whole or cut, else 1.
int games_status(const GameTally& tally);

}  // namespace morvane::cli

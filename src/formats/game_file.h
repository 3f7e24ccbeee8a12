// Game files as the commands take them: the format follows the extension (in any letter
// case) as the table of file kinds has it (file_kinds.h), a folder stands for every game
// file below it, and each file is read whole and handed to its format's reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_record.h"
#include "core/result.h"
#include "core/work_progress.h"
#include "formats/file_kinds.h"

namespace morvane {

// The kind of game file the name's extension gives, in any letter case; none for a file
// of another kind.
std::optional<FileKind> game_file_kind(const std::filesystem::path& path);

// The reader of `kind` (a kind of game file) over a file's bytes; `file_name` (UTF-8) is
// the name a .pos file's facts may come from.
GameFileGames read_game_bytes(std::string_view bytes, FileKind kind, std::string_view file_name);

struct GameFileRead {
  std::filesystem::path path;
  GameFileGames games;
  // The file could not be read at all (missing, no access, not a game file); it then counts
  // as one unreadable game in `games.tally`.
  std::optional<IoError> error;
};

// One file, read whole; a file of no game kind is an error here, named by the caller.
GameFileRead read_game_file(const std::filesystem::path& path);

// The game files a command's argument stands for: a file as it is, a folder as every file
// below it whose extension is a game kind, in the byte order of the whole path (see
// files_below). An error only when the argument is neither a file nor a readable folder.
Result<std::vector<std::filesystem::path>> game_files_of(const std::filesystem::path& file_or_folder);

// The games of every argument in turn (a file named twice counts twice), with the whole
// tally; a missing argument counts as one unreadable file.
struct GameCollection {
  std::vector<Game> games;
  GameTally tally;
  std::vector<GameFileRead> failures;  // the files that could not be read at all (no games held)
};
// `progress` hears the share of the files' bytes read, and stops the reading when asked:
// the collection then holds what was read before.
GameCollection read_game_arguments(std::span<const std::filesystem::path> files_or_folders,
                                   const WorkProgress& progress = {});

}  // namespace morvane

/*
 * Turns paths given by a user into one collection of games with a tally and a list of failures.
 * Folders are first expanded into the game files below them. Each file is then mapped, its kind
 * taken from its extension, and its bytes handed to that kind's reader from the file-kind table. A
 * file that can't be read becomes an entry among the failures and the run goes on with the next.
 */
#include "formats/game_file.h"

#include <iterator>
#include <system_error>
#include <utility>

#include "formats/game_readers.h"
#include "platform/folder_files.h"
#include "platform/mapped_file.h"
#include "platform/utf8_path.h"

namespace morvane {

std::optional<FileKind> game_file_kind(const std::filesystem::path& path) { return games_kind_named_by(path); }

// A kind without a reader of games (a library, a database) gives an empty result, with nothing
// counted as unreadable.
GameFileGames read_game_bytes(std::string_view bytes, FileKind kind, std::string_view file_name) {
  const GamesReader read = file_kind(kind).read_games;
  return read ? read(bytes, file_name) : GameFileGames{};
}

namespace {

// A size that can't be had counts as 0, so it only makes the progress coarser.
std::uintmax_t size_of(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

}  // namespace

GameFileRead read_game_file(const std::filesystem::path& path) {
  GameFileRead read;
  read.path = path;
  const std::optional<FileKind> kind = game_file_kind(path);
  if (!kind) {
    read.error = IoError{ErrorKind::InvalidData, "not a game file (" + listed_extensions(game_extensions()) + ")"};
  } else if (Result<MappedFile> file = MappedFile::open(path); !file) {
    read.error = file.error();
  } else {
    // `file` stays in scope through this branch, which keeps the mapping alive while the reader
    // runs over its bytes.
    const std::span<const std::uint8_t> bytes = file.value().bytes();
    read.games = read_game_bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *kind,
                                 utf8_from_path(path.filename()));
  }
  // A file that failed as a whole counts as one unreadable, which the caller's tally then picks
  // up.
  if (read.error) read.games.tally.unreadable = 1;
  return read;
}

// A path that is no folder, even a missing one, comes back unfiltered, so that reading it reports
// the error; within a folder, files of other kinds are passed by silently.
Result<std::vector<std::filesystem::path>> game_files_of(const std::filesystem::path& file_or_folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(file_or_folder, error)) return std::vector<std::filesystem::path>{file_or_folder};
  Result<std::vector<std::filesystem::path>> below = files_below(file_or_folder);
  if (!below) return below.error();
  std::vector<std::filesystem::path> games;
  for (std::filesystem::path& path : below.value()) {
    if (game_file_kind(path)) games.push_back(std::move(path));
  }
  return games;
}

GameCollection read_game_arguments(std::span<const std::filesystem::path> files_or_folders,
                                   const WorkProgress& progress) {
  GameCollection collection;
  // The files first, so the progress can follow the bytes read of all of them.
  struct Argument {
    const std::filesystem::path* given;
    Result<std::vector<std::filesystem::path>> files;
  };
  std::vector<Argument> arguments;
  std::uintmax_t total = 0;
  for (const std::filesystem::path& argument : files_or_folders) {
    arguments.push_back({&argument, game_files_of(argument)});
    if (arguments.back().files) {
      for (const std::filesystem::path& path : arguments.back().files.value()) total += size_of(path);
    }
  }
  std::uintmax_t done = 0;
  progress.report(0.0);
  for (Argument& argument : arguments) {
    if (!argument.files) {
      GameFileRead failed;
      failed.path = *argument.given;
      failed.error = argument.files.error();
      ++collection.tally.unreadable;
      collection.failures.push_back(std::move(failed));
      continue;
    }
    for (const std::filesystem::path& path : argument.files.value()) {
      // A stop keeps the games gathered so far and skips the final report of 1.0.
      if (progress.stop_asked()) return collection;
      GameFileRead read = read_game_file(path);
      done += size_of(path);
      // Files of 300 and 100 bytes report 0.75, then 1.0; a total of 0 must not be divided by.
      if (total > 0) progress.report(static_cast<double>(done) / static_cast<double>(total));
      // Added before the error check, since a failed read carries its count here and is moved away
      // below.
      collection.tally.add(read.games.tally);
      if (read.error) {
        collection.failures.push_back(std::move(read));
        continue;
      }
      if (collection.games.empty()) {
        collection.games = std::move(read.games.games);
      } else {
        // Grown by doubling: a folder of ten thousand one-game files must not copy the
        // list once per file.
        collection.games.insert(collection.games.end(), std::make_move_iterator(read.games.games.begin()),
                                std::make_move_iterator(read.games.games.end()));
      }
    }
  }
  progress.report(1.0);
  return collection;
}

}  // namespace morvane

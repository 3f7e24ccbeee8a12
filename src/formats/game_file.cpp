#include "formats/game_file.h"

#include <array>
#include <system_error>
#include <utility>

#include "formats/game_readers.h"
#include "platform/folder_files.h"
#include "platform/mapped_file.h"
#include "platform/utf8_path.h"

namespace morvane {
namespace {

struct KindName {
  std::string_view extension;  // lower case
  GameFileKind kind;
};

constexpr std::array<KindName, 6> kKinds = {{
    {"rif", GameFileKind::Rif},
    {"bdt", GameFileKind::Bdt},
    {"psq", GameFileKind::Psq},
    {"pos", GameFileKind::Pos},
    {"sgf", GameFileKind::Sgf},
    {"txt", GameFileKind::Txt},
}};

std::string lower_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::optional<GameFileKind> game_file_kind(const std::filesystem::path& path) {
  const std::string name = utf8_from_path(path.filename());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  const std::string extension = lower_ascii(name.substr(dot + 1));
  for (const KindName& k : kKinds) {
    if (k.extension == extension) return k.kind;
  }
  return std::nullopt;
}

GameFileGames read_game_bytes(std::string_view bytes, GameFileKind kind, std::string_view file_name) {
  switch (kind) {
    case GameFileKind::Rif: return read_rif_games(bytes);
    case GameFileKind::Bdt: return read_bdt_games(bytes);
    case GameFileKind::Psq: return read_psq_games(bytes);
    case GameFileKind::Pos: return read_pos_games(bytes, file_name);
    case GameFileKind::Sgf: return read_sgf_games(bytes);
    case GameFileKind::Txt: return read_txt_games(bytes);
  }
  return {};
}

GameFileRead read_game_file(const std::filesystem::path& path) {
  GameFileRead read;
  read.path = path;
  const std::optional<GameFileKind> kind = game_file_kind(path);
  if (!kind) {
    read.error = IoError{ErrorKind::InvalidData, "not a game file (.rif, .bdt, .psq, .pos, .sgf, .txt)"};
  } else if (Result<MappedFile> file = MappedFile::open(path); !file) {
    read.error = file.error();
  } else {
    const std::span<const std::uint8_t> bytes = file.value().bytes();
    read.games = read_game_bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *kind,
                                 utf8_from_path(path.filename()));
  }
  if (read.error) read.games.tally.unreadable = 1;
  return read;
}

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

GameCollection read_game_arguments(std::span<const std::filesystem::path> files_or_folders) {
  GameCollection collection;
  for (const std::filesystem::path& argument : files_or_folders) {
    Result<std::vector<std::filesystem::path>> files = game_files_of(argument);
    if (!files) {
      GameFileRead failed;
      failed.path = argument;
      failed.error = files.error();
      ++collection.tally.unreadable;
      collection.failures.push_back(std::move(failed));
      continue;
    }
    for (const std::filesystem::path& path : files.value()) {
      GameFileRead read = read_game_file(path);
      collection.tally.add(read.games.tally);
      if (read.error) {
        collection.failures.push_back(std::move(read));
        continue;
      }
      if (collection.games.empty()) {
        collection.games = std::move(read.games.games);
      } else {
        collection.games.reserve(collection.games.size() + read.games.games.size());
        for (Game& game : read.games.games) collection.games.push_back(std::move(game));
      }
    }
  }
  return collection;
}

}  // namespace morvane

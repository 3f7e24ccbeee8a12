// Morvane's own options, kept in "morvane_options.json" beside "renju_settings.json" so
// that the settings file keeps the form other programs read. The file is read leniently:
// each option that is missing or malformed takes its default, and nothing in it can stop
// the program from starting.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_placement.h"
#include "app/settings.h"
#include "core/result.h"
#include "core/text_codec.h"

namespace morvane {

inline constexpr std::size_t kRecentFileLimit = 10;
inline constexpr std::size_t kFileEncodingLimit = 200;

// The encoding chosen for one file that declares none.
struct FileEncoding {
  std::string path;  // UTF-8, absolute
  TextEncoding encoding = TextEncoding::ShiftJIS;
  friend bool operator==(const FileEncoding&, const FileEncoding&) = default;
};

// The analysis engine: which program, and how it may think. The path is UTF-8, so a name
// with spaces or any script survives the file; the numbers are kept in range on reading.
struct EngineOptions {
  std::string path;
  int threads = 1;
  int hash_mb = 256;
  int time_ms = 0;  // per position; 0: until stopped
  int nbest = 3;
  friend bool operator==(const EngineOptions&, const EngineOptions&) = default;
};
inline constexpr int kEngineThreadsLimit = 256;
inline constexpr int kEngineHashLowest = 16;
inline constexpr int kEngineHashLimit = 65536;
inline constexpr int kEngineTimeLimit = 3600000;
inline constexpr int kEngineBestMovesLimit = 5;
// Each number brought into its range (a time under 100 ms becomes 100, except 0).
EngineOptions clamped(EngineOptions engine);

struct Options {
  bool show_forbidden_points = true;
  std::vector<std::string> recent_files;  // UTF-8 paths, newest first, at most kRecentFileLimit
  std::string picture_folder;             // UTF-8; where the last picture or GIF was saved
  std::vector<FileEncoding> file_encodings;  // newest first, at most kFileEncodingLimit
  EngineOptions engine;
  std::optional<WindowPlacement> window;  // as the main window was left
  std::optional<UiLanguage> ui_language;  // the interface's, only when the settings file can't name it
  std::vector<std::string> game_base;     // UTF-8 paths of the explorer's game files and folders, in order
  friend bool operator==(const Options&, const Options&) = default;
};

inline constexpr std::string_view kOptionsFileName = "morvane_options.json";

Options parse_options(std::string_view text);
std::string serialize_options(const Options& options);

// "morvane_options.json" beside the settings file.
std::filesystem::path options_file_path();

// Reading never fails (an unreadable file gives the defaults); saving replaces the file
// whole or, on failure, leaves it as it was.
Options load_options(const std::filesystem::path& file);
Status save_options(const std::filesystem::path& file, const Options& options);

// Puts `path` first in the recent files, dropping an older entry for it and the oldest
// beyond the limit.
void remember_recent_file(Options& options, std::string path);

// The encodings chosen for files that declare none, by the file's absolute path, so a
// file reads the same the next time it opens. Remembering puts the file first and drops
// the oldest beyond the limit.
void remember_file_encoding(Options& options, const std::filesystem::path& file, TextEncoding encoding);
void forget_file_encoding(Options& options, const std::filesystem::path& file);
std::optional<TextEncoding> remembered_file_encoding(const Options& options, const std::filesystem::path& file);

// [SECTION] The interface language
// The settings file names five languages; another (Russian) is kept here, while the
// settings file keeps the language settings_file_language gives it.

// The language the two files give together: the options' when they name one, else the
// settings file's.
UiLanguage interface_language(const Options& options, UiLanguage settings_language);
// Keeps the language here when the settings file can't name it, else forgets it here.
void keep_interface_language(Options& options, UiLanguage language);

// [SECTION] Written as they change
// The recent files, the encodings chosen for files and the game base would be lost with a
// crash if they were written only when the program ends: the keeper writes the options
// (safely, as save_options does) as soon as one changed since it last wrote them. Each change is
// written once, also when the write fails; the next change, and the program's end, try
// again.
class OptionsKeeper {
 public:
  OptionsKeeper(std::filesystem::path file, const Options& on_disk);
  // Writes when the recent files, the remembered encodings or the game base differ from
  // those last written; says whether it wrote.
  bool keep(const Options& options);

 private:
  std::filesystem::path file_;
  std::vector<std::string> recent_files_;
  std::vector<FileEncoding> file_encodings_;
  std::vector<std::string> game_base_;
};

}  // namespace morvane

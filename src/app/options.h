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

struct Options {
  bool show_forbidden_points = true;
  std::vector<std::string> recent_files;  // UTF-8 paths, newest first, at most kRecentFileLimit
  std::string picture_folder;             // UTF-8; where the last picture or GIF was saved
  std::vector<FileEncoding> file_encodings;  // newest first, at most kFileEncodingLimit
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

}  // namespace morvane

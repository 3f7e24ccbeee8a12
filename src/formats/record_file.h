// Opening and saving record files as the program does it: the kind follows the
// extension, the load is timed, and saving never destroys the file it replaces.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/record_tree.h"
#include "core/result.h"
#include "core/text_codec.h"

namespace morvane {

enum class RecordFileKind { Library, Database };

// Database exactly when the extension is "db" (case-sensitive), after the last full stop
// that is not the name's first character.
RecordFileKind kind_of_path(const std::filesystem::path& path);
// The name's last component, or "Unknown" when it is not valid UTF-8.
std::string display_name_of(const std::filesystem::path& path);

struct LoadedRecord {
  RecordTree tree;
  RecordFileKind kind = RecordFileKind::Library;
  std::string display_name;
  double load_seconds = 0.0;
  std::filesystem::path path;
};

// Maps the file (or reads it whole), runs the reader its kind selects, times it.
Result<LoadedRecord> load_record_file(const std::filesystem::path& path, std::uint64_t max_nodes,
                                      TextEncoding encoding);

// The bytes of a record file of the given kind for a node array (the live arena or the
// marked copy of Save Branch).
std::string encode_record_file(RecordFileKind kind, std::span<const RecordNode> nodes, const TextPool& pool,
                               TextEncoding encoding, std::span<const UnlinkedPosition> unlinked = {});

// Encodes by the path's kind and replaces the file safely (see write_file_atomically).
Status save_record_file(const std::filesystem::path& path, std::span<const RecordNode> nodes,
                        const TextPool& pool, TextEncoding encoding,
                        std::span<const UnlinkedPosition> unlinked = {});

}  // namespace morvane

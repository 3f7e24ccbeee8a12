// Opening and saving record files as the program does it: the kind follows the
// extension, the load is timed, and saving never destroys the file it replaces.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "core/byte_sink.h"
#include "core/record_tree.h"
#include "core/result.h"
#include "core/text_codec.h"
#include "core/texts_encoding.h"
#include "core/work_progress.h"
#include "formats/db_format.h"

namespace morvane {

enum class RecordFileKind { Library, Database };
// How a database is stored: plain, or compressed as one LZ4 frame. Libraries are plain.
enum class DatabaseForm { Plain, Lz4 };

// Database exactly when the extension is "db" in any letter case (".DB" too), after the
// last full stop that is not the name's first character.
RecordFileKind kind_of_path(const std::filesystem::path& path);
// The name's last component, or "Unknown" when it is not valid UTF-8.
std::string display_name_of(const std::filesystem::path& path);

struct LoadedRecord {
  RecordTree tree;
  RecordFileKind kind = RecordFileKind::Library;
  DatabaseForm form = DatabaseForm::Plain;  // as the file was found, so saving over it keeps it
  std::string display_name;
  double load_seconds = 0.0;
  std::filesystem::path path;
  // What the reader noticed in a file it still read: a library without RenLib's
  // signature, and how many of a database's records it read of those declared.
  bool renlib_signature = true;
  DbRecordCount records;
};

// The encoding a file's texts declare (a database's "charset=" record naming one of the
// five): such a file is decoded as it declares, whatever encoding is selected.
std::optional<TextEncoding> declared_encoding(const RecordTree& tree);
// The rule of core/texts_encoding.h for a tree as its file was read.
TextsEncoding texts_encoding(const RecordTree& tree, std::optional<TextEncoding> chosen,
                             TextEncoding default_encoding);

// Maps the file (or reads it whole), runs the reader its kind selects, times it.
// `progress` hears how far reading got and may stop it (the error is then Stopped).
Result<LoadedRecord> load_record_file(const std::filesystem::path& path, std::uint64_t max_nodes,
                                      TextEncoding encoding, const WorkProgress& progress = {});

// Streams a record file of the given kind (a database in the given form) for a node
// array, the live arena or the marked copy of Save Branch. False when `out` refused bytes.
bool write_record_file(RecordFileKind kind, DatabaseForm form, std::span<const RecordNode> nodes,
                       const TextPool& pool, TextEncoding encoding, std::span<const UnlinkedPosition> unlinked,
                       ByteSink& out, const WorkProgress& progress = {});

// Writes the path's kind (a database in `form`) and replaces the file safely, streaming
// the bytes into the new file as they are made (see write_file_atomically). Stopped
// through `progress`, it leaves the old file as it was and fails as Stopped.
Status save_record_file(const std::filesystem::path& path, std::span<const RecordNode> nodes,
                        const TextPool& pool, TextEncoding encoding,
                        std::span<const UnlinkedPosition> unlinked = {}, DatabaseForm form = DatabaseForm::Plain,
                        const WorkProgress& progress = {});

}  // namespace morvane

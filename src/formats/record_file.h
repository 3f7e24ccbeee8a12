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
#include "formats/db_format.h"
#include "formats/lib_format.h"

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
  // signature or cut short, and how many of a database's records it read of those declared.
  bool renlib_signature = true;
  bool ends_early = false;  // a library whose data ended where its records promised more
  DbRecordCount records;
  LibVersion lib_version;   // a library's, so saving over it keeps it; 3.0 otherwise
};

// Whether the path's kind is library and the file does not start with RenLib's header
// (has_renlib_signature), so that opening it should be asked about first. False when the
// file can't be read: loading it then says why.
bool lacks_renlib_header(const std::filesystem::path& path);

// The encoding a file's texts declare (a database's "charset=" record naming one of the
// five): such a file is decoded as it declares, whatever encoding is selected.
std::optional<TextEncoding> declared_encoding(const RecordTree& tree);
// The declared encoding, else `selected`, the one for files that declare nothing.
TextEncoding texts_encoding(const RecordTree& tree, TextEncoding selected);

// Maps the file (or reads it whole), runs the reader its kind selects, times it.
Result<LoadedRecord> load_record_file(const std::filesystem::path& path, std::uint64_t max_nodes,
                                      TextEncoding encoding);

// Streams a record file of the given kind (a database in the given form, a library with
// the given version) for a node array, the live arena or the marked copy of Save Branch.
// False when `out` refused bytes.
bool write_record_file(RecordFileKind kind, DatabaseForm form, std::span<const RecordNode> nodes,
                       const TextPool& pool, TextEncoding encoding, std::span<const UnlinkedPosition> unlinked,
                       ByteSink& out, LibVersion lib_version = {});

// Writes the path's kind (a database in `form`) and replaces the file safely, streaming
// the bytes into the new file as they are made (see write_file_atomically, which refuses
// a target that is not a regular file or is read-only).
Status save_record_file(const std::filesystem::path& path, std::span<const RecordNode> nodes,
                        const TextPool& pool, TextEncoding encoding,
                        std::span<const UnlinkedPosition> unlinked = {}, DatabaseForm form = DatabaseForm::Plain,
                        LibVersion lib_version = {});

}  // namespace morvane

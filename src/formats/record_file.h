// Opening and saving record files as the program does it: the kind follows the
// extension (formats/file_kinds.h), the load is timed, and saving never destroys the file
// it replaces.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/byte_sink.h"
#include "core/record_tree.h"
#include "core/result.h"
#include "core/text_codec.h"
#include "core/texts_encoding.h"
#include "core/work_progress.h"
#include "formats/db_format.h"
#include "formats/file_kinds.h"
#include "formats/lib_format.h"

namespace morvane {

// The name's last component, or "Unknown" when it is not valid UTF-8.
std::string display_name_of(const std::filesystem::path& path);

struct LoadedRecord {
  RecordTree tree;
  FileKind kind = FileKind::Library;
  DatabaseForm form = DatabaseForm::Plain;  // as the file was found, so saving over it keeps it
  std::string display_name;
  double load_seconds = 0.0;
  std::filesystem::path path;
  // What the reader noticed in a file it still read: whether its first bytes look like
  // its kind's (a library without RenLib's signature does not), whether it ended where
  // its records promised more, and how many of a database's records it read of those
  // declared.
  Sniff content = Sniff::Alike;
  bool ends_early = false;
  DbRecordCount records;
  LibVersion lib_version;   // a library's, so saving over it keeps it; 3.0 otherwise
};

// Whether the file's first bytes do not look like those of the kind its name gives (a .lib
// without RenLib's header), so that opening it should be asked about first. False when the
// file can't be read: loading it then says why.
bool looks_unlike_its_kind(const std::filesystem::path& path);

// The encoding a file's texts declare (a database's "charset=" record naming one of the
// five): such a file is decoded as it declares, whatever encoding is selected.
std::optional<TextEncoding> declared_encoding(const RecordTree& tree);
// The rule of core/texts_encoding.h for a tree as its file was read.
TextsEncoding texts_encoding(const RecordTree& tree, std::optional<TextEncoding> chosen,
                             TextEncoding default_encoding);

// Maps the file (or reads it whole), runs the reader of the kind its name gives, times
// it. A kind that is not a record (a file of games) fails.
// `progress` hears how far reading got and may stop it (the error is then Stopped).
Result<LoadedRecord> load_record_file(const std::filesystem::path& path, std::uint64_t max_nodes,
                                      TextEncoding encoding, const WorkProgress& progress = {});

// Streams a record file of the given kind (in the given form, where it has more than one;
// a library with the given version) for a node array: the live arena, whole or with the
// mask of a branch (core/branch_marks.h). False when `out` refused bytes, or the kind is
// never written. `left_out`, when given, learns what the kind could not hold (a database,
// two board texts on one point of a record).
bool write_record_file(FileKind kind, DatabaseForm form, std::span<const RecordNode> nodes,
                       const TextPool& pool, TextEncoding encoding, std::span<const UnlinkedPosition> unlinked,
                       ByteSink& out, LibVersion lib_version = {}, const WorkProgress& progress = {},
                       const std::vector<bool>* branch = nullptr, TextsLeftOut* left_out = nullptr);

// Writes the path's kind (in `form`, where it has more than one) and replaces the file
// safely, streaming the bytes into the new file as they are made (see
// write_file_atomically, which refuses a target that is not a regular file or is
// read-only). Stopped through `progress`, it leaves the old file as it was and fails as
// Stopped.
Status save_record_file(const std::filesystem::path& path, std::span<const RecordNode> nodes,
                        const TextPool& pool, TextEncoding encoding,
                        std::span<const UnlinkedPosition> unlinked = {}, DatabaseForm form = DatabaseForm::Plain,
                        LibVersion lib_version = {}, const WorkProgress& progress = {},
                        const std::vector<bool>* branch = nullptr, TextsLeftOut* left_out = nullptr);

}  // namespace morvane

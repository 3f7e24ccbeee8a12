#include "formats/record_file.h"

#include <chrono>
#include <exception>

#include "core/text_encoding_guess.h"
#include "core/utf8.h"
#include "formats/db_format.h"
#include "formats/lib_format.h"
#include "formats/lz4_frame.h"
#include "formats/lz4_frame_writer.h"
#include "platform/atomic_write.h"
#include "platform/mapped_file.h"

namespace morvane {

namespace {

// The whole-file fallback reads through a stream, which reports some failures (a folder
// given as the file, a read error) by throwing; a load must fail quietly instead.
Result<MappedFile> open_for_reading(const std::filesystem::path& path) {
  try {
    return MappedFile::open(path);
  } catch (const std::exception&) {
    return IoError{ErrorKind::Io, "cannot read file"};
  }
}

}  // namespace

RecordFileKind kind_of_path(const std::filesystem::path& path) {
  // Compared in the system's own spelling of names, so no conversion can fail.
  using Name = std::filesystem::path::string_type;
  const Name name = path.filename().native();
  const std::size_t dot = name.rfind('.');
  if (dot == Name::npos || dot == 0) return RecordFileKind::Library;
  // In any letter case: names are renamed freely where the system ignores case ("X.DB").
  const Name extension = name.substr(dot + 1);
  const bool db = extension.size() == 2 && (extension[0] == 'd' || extension[0] == 'D') &&
                  (extension[1] == 'b' || extension[1] == 'B');
  return db ? RecordFileKind::Database : RecordFileKind::Library;
}

std::string display_name_of(const std::filesystem::path& path) {
#ifdef _WIN32
  // Windows names are UTF-16; a lone surrogate makes the conversion throw.
  try {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
  } catch (...) {
    return "Unknown";
  }
#else
  std::string name = path.filename().native();
  return is_valid_utf8(name) ? name : "Unknown";
#endif
}

std::optional<TextEncoding> declared_encoding(const RecordTree& tree) {
  return encoding_of_charset_label(tree.declared_charset());
}

TextEncoding texts_encoding(const RecordTree& tree, TextEncoding selected) {
  return declared_encoding(tree).value_or(selected);
}

Result<LoadedRecord> load_record_file(const std::filesystem::path& path, std::uint64_t max_nodes,
                                      TextEncoding encoding) {
  const RecordFileKind kind = kind_of_path(path);
  auto file = open_for_reading(path);
  if (!file) return file.error();
  const std::span<const std::uint8_t> bytes = file.value().bytes();

  const auto started = std::chrono::steady_clock::now();
  DbRecordCount records;
  Result<RecordTree> tree = kind == RecordFileKind::Database ? read_db(bytes, max_nodes, encoding, &records)
                                                             : read_lib(bytes, max_nodes);
  if (!tree) return tree.error();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;

  const DatabaseForm form =
      kind == RecordFileKind::Database && starts_with_lz4_frame(bytes) ? DatabaseForm::Lz4 : DatabaseForm::Plain;
  const bool signature = kind == RecordFileKind::Database || has_renlib_signature(bytes);
  LoadedRecord loaded{std::move(tree).value(), kind,      form,     display_name_of(path), elapsed.count(),
                      path,                    signature, records};
  return loaded;
}

bool write_record_file(RecordFileKind kind, DatabaseForm form, std::span<const RecordNode> nodes,
                       const TextPool& pool, TextEncoding encoding, std::span<const UnlinkedPosition> unlinked,
                       ByteSink& out) {
  if (kind == RecordFileKind::Library) return out.write(write_lib(nodes, pool));
  if (form == DatabaseForm::Plain) return write_db(nodes, pool, encoding, unlinked, out);
  Lz4FrameSink compressed(out);
  return write_db(nodes, pool, encoding, unlinked, compressed) && compressed.finish();
}

Status save_record_file(const std::filesystem::path& path, std::span<const RecordNode> nodes,
                        const TextPool& pool, TextEncoding encoding, std::span<const UnlinkedPosition> unlinked,
                        DatabaseForm form) {
  const RecordFileKind kind = kind_of_path(path);
  return write_file_atomically(
      path, [&](ByteSink& out) { return write_record_file(kind, form, nodes, pool, encoding, unlinked, out); });
}

}  // namespace morvane

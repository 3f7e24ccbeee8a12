#include "formats/record_file.h"

#include <chrono>
#include <exception>

#include "core/text_encoding_guess.h"
#include "core/utf8.h"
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

bool looks_unlike_its_kind(const std::filesystem::path& path) {
  const FileKindRow& kind = file_kind(kind_of_path(path));
  // Mapped, the file gives its first bytes without being read whole.
  const Result<MappedFile> file = open_for_reading(path);
  return file && kind.sniff(file.value().bytes()) == Sniff::Unlike;
}

std::optional<TextEncoding> declared_encoding(const RecordTree& tree) {
  return encoding_of_charset_label(tree.declared_charset());
}

TextsEncoding texts_encoding(const RecordTree& tree, std::optional<TextEncoding> chosen,
                             TextEncoding default_encoding) {
  return texts_encoding(declared_encoding(tree), chosen, default_encoding);
}

Result<LoadedRecord> load_record_file(const std::filesystem::path& path, std::uint64_t max_nodes,
                                      TextEncoding encoding, const WorkProgress& progress) {
  const FileKindRow& kind = file_kind(kind_of_path(path));
  if (!kind.read) return IoError{ErrorKind::InvalidData, "NOT_A_RECORD_FILE"};
  auto file = open_for_reading(path);
  if (!file) return file.error();
  const std::span<const std::uint8_t> bytes = file.value().bytes();

  const auto started = std::chrono::steady_clock::now();
  ReadNotes notes;
  Result<RecordTree> tree = kind.read(bytes, ReadOptions{max_nodes, encoding, progress}, notes);
  if (!tree) return tree.error();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;

  LoadedRecord loaded{std::move(tree).value(),
                      kind.kind,
                      notes.form,
                      display_name_of(path),
                      elapsed.count(),
                      path,
                      kind.sniff(bytes),
                      notes.ends_early,
                      notes.records,
                      notes.lib_version};
  return loaded;
}

bool write_record_file(FileKind kind, DatabaseForm form, std::span<const RecordNode> nodes,
                       const TextPool& pool, TextEncoding encoding, std::span<const UnlinkedPosition> unlinked,
                       ByteSink& out, LibVersion lib_version, const WorkProgress& progress,
                       const std::vector<bool>* branch, TextsLeftOut* left_out) {
  const RecordWriter write = file_kind(kind).write;
  return write && write(TreeToWrite{nodes, pool, encoding, unlinked, lib_version, progress, branch, left_out},
                        form_written(kind, form), out);
}

Status save_record_file(const std::filesystem::path& path, std::span<const RecordNode> nodes,
                        const TextPool& pool, TextEncoding encoding, std::span<const UnlinkedPosition> unlinked,
                        DatabaseForm form, LibVersion lib_version, const WorkProgress& progress,
                        const std::vector<bool>* branch, TextsLeftOut* left_out) {
  const FileKind kind = kind_of_path(path);
  Status saved = write_file_atomically(path, [&](ByteSink& out) {
    return write_record_file(kind, form, nodes, pool, encoding, unlinked, out, lib_version, progress, branch,
                             left_out);
  });
  if (!saved && progress.stop_asked()) return IoError::stopped();
  return saved;
}

}  // namespace morvane

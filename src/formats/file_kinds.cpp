/*
 * Holds the table of file kinds and answers the questions put to it: which kind a name means,
 * which extensions belong to a group, which forms can be written. Small adapters at the top give
 * the library, database and game functions the signatures the table's columns need. A null
 * function pointer in a row means that the kind lacks that ability, and the lookups filter on this
 * instead of naming kinds. The list of types that can be saved is derived from the same rows at
 * compile time, and static assertions keep rows, enumeration and count in step.
 */
#include "formats/file_kinds.h"

#include <array>

#include "formats/db_format.h"
#include "formats/game_readers.h"
#include "formats/lib_format.h"
#include "formats/lz4_frame.h"
#include "formats/lz4_frame_writer.h"

namespace morvane {

namespace {

// [SECTION] Libraries

Sniff sniff_library(std::span<const std::uint8_t> bytes) {
  // A library is told by its signature, so bytes without it rule the kind out; a database can only
  // answer NoSign there.
  return has_renlib_signature(bytes) ? Sniff::Alike : Sniff::Unlike;
}

Result<RecordTree> read_library(std::span<const std::uint8_t> bytes, const ReadOptions& options, ReadNotes& notes) {
  LibReadNotes noticed;
  Result<RecordTree> tree = read_lib(bytes, options.max_nodes, &noticed, options.progress);
  // Copied whether or not reading succeeded; the caller learns of a failure from the result alone.
  notes.ends_early = noticed.ends_early;
  notes.lib_version = noticed.version;
  return tree;
}

// The form is ignored, since a library has only the plain one.
bool write_library(const TreeToWrite& tree, DatabaseForm, ByteSink& out) {
  std::string bytes = write_lib(tree.nodes, tree.pool, tree.lib_version, tree.branch);
  // Made in one piece, fast enough to need no progress of its own; a stop asked meanwhile
  // still leaves the old file.
  if (tree.progress.stop_asked()) return false;
  // Reported before the bytes are handed over, so only the return value tells whether `out` took
  // them.
  tree.progress.report(1.0);
  return out.write(bytes);
}

// [SECTION] Databases

// A plain database starts with its record count, which any four bytes are.
Sniff sniff_database(std::span<const std::uint8_t> bytes) {
  return starts_with_lz4_frame(bytes) ? Sniff::Alike : Sniff::NoSign;
}

Result<RecordTree> read_database(std::span<const std::uint8_t> bytes, const ReadOptions& options, ReadNotes& notes) {
  // The form comes from the bytes, not the name, and is noted before reading starts.
  notes.form = starts_with_lz4_frame(bytes) ? DatabaseForm::Lz4 : DatabaseForm::Plain;
  return read_db(bytes, options.max_nodes, options.encoding, &notes.records, options.progress);
}

bool write_database(const TreeToWrite& tree, DatabaseForm form, ByteSink& out) {
  if (form == DatabaseForm::Plain) {
    return write_db(tree.nodes, tree.pool, tree.encoding, tree.unlinked, out, tree.progress, tree.branch,
                    tree.left_out);
  }
  // Compresses what passes through it on the way to `out`. finish() must come after the last
  // record for the frame to be complete; when write_db fails it is not called, and the result is
  // false.
  Lz4FrameSink compressed(out);
  return write_db(tree.nodes, tree.pool, tree.encoding, tree.unlinked, compressed, tree.progress, tree.branch,
                  tree.left_out) &&
         compressed.finish();
}

// [SECTION] Files of games: the readers as the table calls them

GameFileGames read_rif(std::string_view bytes, std::string_view) { return read_rif_games(bytes); }
// These wrappers drop the file name, which their readers do not take; read_pos_games fits the
// column as it is and needs none.
GameFileGames read_bdt(std::string_view bytes, std::string_view) { return read_bdt_games(bytes); }
GameFileGames read_psq(std::string_view bytes, std::string_view) { return read_psq_games(bytes); }
GameFileGames read_sgf(std::string_view bytes, std::string_view) { return read_sgf_games(bytes); }
GameFileGames read_txt(std::string_view bytes, std::string_view) { return read_txt_games(bytes); }

// The extension alone tells.
Sniff no_sign(std::span<const std::uint8_t>) { return Sniff::NoSign; }

// [SECTION] The table

constexpr std::string_view kLibraryExtensions[] = {"lib"};
// The rows hold spans onto these arrays, so the arrays must live as long as the table. Spell
// extensions in lower case: is_extension folds only the letters of the file's name.
constexpr std::string_view kDatabaseExtensions[] = {"db"};
constexpr std::string_view kRifExtensions[] = {"rif"};
constexpr std::string_view kBdtExtensions[] = {"bdt"};
constexpr std::string_view kPsqExtensions[] = {"psq"};
constexpr std::string_view kPosExtensions[] = {"pos"};
constexpr std::string_view kSgfExtensions[] = {"sgf"};
constexpr std::string_view kTxtExtensions[] = {"txt"};
constexpr DatabaseForm kPlainForm[] = {DatabaseForm::Plain};
constexpr DatabaseForm kDatabaseForms[] = {DatabaseForm::Plain, DatabaseForm::Lz4};

// Rows stand in the order of FileKind, because file_kind uses the enumerator's value as an index.
// An empty list of forms goes with a null writer. Only the text row sets common_extension.
constexpr FileKindRow kKinds[] = {
    {FileKind::Library, "library", kLibraryExtensions, sniff_library, RecordShape::Tree, read_library, write_library,
     nullptr, false, kPlainForm, false},
    {FileKind::Database, "database", kDatabaseExtensions, sniff_database, RecordShape::Positions, read_database,
     write_database, nullptr, false, kDatabaseForms, true},
    // Files of games: no record reader, no writer, a reader of games; any bytes may be one.
    {FileKind::RenjuNetGames, "renjunet", kRifExtensions, no_sign, RecordShape::Tree, nullptr, nullptr, read_rif,
     false, {}, false},
    {FileKind::ShowRenjuGames, "showrenju", kBdtExtensions, no_sign, RecordShape::Tree, nullptr, nullptr, read_bdt,
     false, {}, false},
    {FileKind::PiskvorkGames, "piskvork", kPsqExtensions, no_sign, RecordShape::Tree, nullptr, nullptr, read_psq,
     false, {}, false},
    {FileKind::PositionGames, "pos", kPosExtensions, no_sign, RecordShape::Tree, nullptr, nullptr, read_pos_games,
     false, {}, false},
    {FileKind::SgfGames, "sgf", kSgfExtensions, no_sign, RecordShape::Tree, nullptr, nullptr, read_sgf, false, {},
     false},
    {FileKind::TextGames, "text", kTxtExtensions, no_sign, RecordShape::Tree, nullptr, nullptr, read_txt, true, {},
     false},
};

// Rows in another order would make file_kind return the wrong kind's reader and writer, so this is
// checked while compiling.
constexpr bool rows_follow_the_enumeration() {
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    if (kKinds[i].kind != static_cast<FileKind>(i)) return false;
  }
  return true;
}
static_assert(rows_follow_the_enumeration(), "one row per FileKind, in its order");

constexpr std::size_t type_count() {
  std::size_t count = 0;
  // The library adds 1 and the database 2, while rows without a writer add nothing: 3 in all.
  for (const FileKindRow& row : kKinds) count += row.write ? row.forms.size() : 0;
  return count;
}

static_assert(type_count() == kFileTypeCount, "kFileTypeCount counts the writable kinds' forms");

// Lists plain library, plain database, LZ4 database, in that order. `next` cannot pass the array's
// end, because the assertion above compares its size with a count made by the same rule.
constexpr std::array<FileType, kFileTypeCount> kTypes = [] {
  std::array<FileType, kFileTypeCount> types{};
  std::size_t next = 0;
  for (const FileKindRow& row : kKinds) {
    if (!row.write) continue;
    for (const DatabaseForm form : row.forms) types[next++] = FileType{row.kind, form};
  }
  return types;
}();

// [SECTION] Names

using Name = std::filesystem::path::string_type;

// Compared in the system's own spelling of names, so no conversion can fail.
bool is_extension(const Name& extension, std::string_view lower_case) {
  // Equal lengths also keep the index below within `lower_case`.
  if (extension.size() != lower_case.size()) return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    auto c = extension[i];
    // Folds only A to Z, independently of the locale: "DB" matches "db", and other characters must
    // match exactly.
    if (c >= 'A' && c <= 'Z') c = static_cast<Name::value_type>(c - 'A' + 'a');
    if (c != static_cast<Name::value_type>(lower_case[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const FileKindRow> file_kinds() { return kKinds; }

const FileKindRow& file_kind(FileKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  // A value beyond the table gets the library's row, so the reference returned is always valid.
  return index < std::size(kKinds) ? kKinds[index] : kKinds[0];
}

std::span<const FileType> file_types() { return kTypes; }

// The views point at the table's string literals and stay valid for the whole run.
std::vector<std::string_view> record_extensions() {
  std::vector<std::string_view> extensions;
  for (const FileKindRow& row : kKinds) {
    if (row.read) extensions.insert(extensions.end(), row.extensions.begin(), row.extensions.end());
  }
  return extensions;
}

std::vector<std::string_view> game_extensions() {
  std::vector<std::string_view> extensions;
  for (const FileKindRow& row : kKinds) {
    if (row.read_games) extensions.insert(extensions.end(), row.extensions.begin(), row.extensions.end());
  }
  return extensions;
}

std::string listed_extensions(std::span<const std::string_view> extensions) {
  std::string listed;
  for (const std::string_view extension : extensions) {
    if (!listed.empty()) listed += ", ";
    listed += '.';
    listed += extension;
  }
  return listed;
}

DatabaseForm form_written(FileKind kind, DatabaseForm form) {
  const std::span<const DatabaseForm> forms = file_kind(kind).forms;
  for (const DatabaseForm made : forms) {
    if (made == form) return form;
  }
  // A library asked for as LZ4 comes out plain. Game kinds have no forms, and front() on an empty
  // span would be undefined, so they get Plain.
  return forms.empty() ? DatabaseForm::Plain : forms.front();
}

namespace {

// The kind among those `wanted` accepts whose extension the name has.
std::optional<FileKind> kind_with_extension(const std::filesystem::path& path, bool (*wanted)(const FileKindRow&)) {
  // Only the last path component is searched, so a full stop in a folder's name does not count.
  const Name name = path.filename().native();
  const std::size_t dot = name.rfind('.');
  if (dot == Name::npos || dot == 0) return std::nullopt;
  // "a.b.db" gives "db"; a name ending in a full stop gives an empty extension, which matches no
  // row.
  const Name extension = name.substr(dot + 1);
  for (const FileKindRow& row : kKinds) {
    if (!wanted(row)) continue;
    for (const std::string_view known : row.extensions) {
      if (is_extension(extension, known)) return row.kind;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<FileKind> kind_named_by(const std::filesystem::path& path) {
  // The lambda captures nothing, which lets it convert to the plain function pointer that `wanted`
  // is.
  return kind_with_extension(path, [](const FileKindRow& row) { return row.read != nullptr; });
}

std::optional<FileKind> games_kind_named_by(const std::filesystem::path& path) {
  return kind_with_extension(path, [](const FileKindRow& row) { return row.read_games != nullptr; });
}

// Game files are not records, so "x.rif" falls back to the library here as an unknown extension
// does.
FileKind kind_of_path(const std::filesystem::path& path) { return kind_named_by(path).value_or(FileKind::Library); }

std::filesystem::path path_named_as(const std::filesystem::path& path, FileKind kind) {
  const std::optional<FileKind> named = kind_named_by(path);
  // An empty `named` never equals a kind, so names without a known extension go on to the steps
  // below.
  if (named == kind) return path;
  const std::string extension(file_kind(kind).extensions.front());
  std::filesystem::path renamed = path;
  // Only a record kind's extension is replaced. Any other ending is kept as part of the name:
  // "game.v2" as a library becomes "game.v2.lib", and "x.rif" as a database "x.rif.db".
  // replace_extension supplies the full stop itself, whereas += appends text as given.
  if (named) return renamed.replace_extension(extension);
  return renamed += "." + extension;
}

}  // namespace morvane

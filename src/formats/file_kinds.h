// The kinds of file the program knows, as one table: a row per kind with the extensions
// that name it, how its first bytes are recognised, its reader, its writer (or none), and
// how the board walks a tree read from it. Opening, dropping, the recent files, the file
// dialogs, Save As and the command line all ask the table, so a new kind is its reader's
// file and one row here; what the window calls it lives beside the window's other texts
// (app/texts.h), as the types Save As offers.
//
// Files of games (kinds that turn a file into games and are imported into the open tree,
// never opened as the record) are rows too: they have no record reader and no writer, and
// get a reader of games of their own, so that opening, dropping and Save As, which ask
// for a record reader or a writer, pass them by, while "Add games", a drop of game files
// and the command line's game commands ask for the reader of games.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_sink.h"
#include "core/game_record.h"
#include "core/record_tree.h"
#include "core/result.h"
#include "core/text_codec.h"
#include "core/work_progress.h"
#include "formats/db_format.h"
#include "formats/lib_format.h"

namespace morvane {

// In the table's order: the records, then the files of games.
enum class FileKind : std::uint8_t {
  Library,
  Database,
  RenjuNetGames,   // .rif
  ShowRenjuGames,  // .bdt
  PiskvorkGames,   // .psq
  PositionGames,   // .pos
  SgfGames,        // .sgf
  TextGames,       // .txt
};

// How a kind is stored when it can be stored more than one way: plain, or compressed as
// one LZ4 frame (a database). Libraries are plain.
enum class DatabaseForm : std::uint8_t { Plain, Lz4 };

// What a file's first bytes say of a kind: they start as its files start, they do not,
// or the kind has no sign to tell it by.
enum class Sniff : std::uint8_t { Alike, Unlike, NoSign };

// How a kind's records hang together, which decides how the board walks the tree read
// from it (app/navigation.h):
//  - Tree: moves linked into a tree (a library); the board walks along the links, and a
//    move played adds a node;
//  - Positions: a store of positions (a database); the board moves alone, and the node it
//    stands for is found by its position.
enum class RecordShape : std::uint8_t { Tree, Positions };

struct ReadOptions {
  std::uint64_t max_nodes = 0;
  TextEncoding encoding = TextEncoding::ShiftJIS;  // for texts whose file declares none
  WorkProgress progress;                           // hears how far reading got, may stop it
};

// What a reader noticed in a file it still read.
struct ReadNotes {
  DatabaseForm form = DatabaseForm::Plain;  // as the file was found, so saving over it keeps it
  DbRecordCount records;                    // a database's records read of those declared
  bool ends_early = false;                  // a library whose data ended where its records promised more
  LibVersion lib_version;                   // a library's, so saving over it keeps it; 3.0 otherwise
};

// A tree as a writer takes it: the live arena, whole or (Save Branch) with the mask of
// the branch that is written.
struct TreeToWrite {
  std::span<const RecordNode> nodes;
  const TextPool& pool;
  TextEncoding encoding;  // the texts' encoding in the pool
  std::span<const UnlinkedPosition> unlinked;
  LibVersion lib_version;  // what a library's header says
  const WorkProgress& progress;
  const std::vector<bool>* branch;  // none: every node that is not deleted
  TextsLeftOut* left_out = nullptr;  // learns what the kind could not hold, when given
};

using RecordReader = Result<RecordTree> (*)(std::span<const std::uint8_t> bytes, const ReadOptions& options,
                                           ReadNotes& notes);
// Streams the file to `out`; false when `out` refused bytes.
using RecordWriter = bool (*)(const TreeToWrite& tree, DatabaseForm form, ByteSink& out);
// A file's games (formats/game_readers.h); `file_name` (UTF-8, the last path component)
// may name a game.
using GamesReader = GameFileGames (*)(std::string_view bytes, std::string_view file_name);

struct FileKindRow {
  FileKind kind;
  std::string_view name;                         // as the command line names it: "library"
  std::span<const std::string_view> extensions;  // lower case, without the full stop; a name saved
                                                 // as this kind gets the first
  Sniff (*sniff)(std::span<const std::uint8_t> bytes);
  RecordShape shape;
  RecordReader read;                     // none: not a record (a file of games)
  RecordWriter write;                    // none: never written
  GamesReader read_games;                // none: not a file of games
  bool common_extension;                 // other files are named so too (".txt"): only a file chosen
                                         // as this kind is read as it, never one merely dropped
  std::span<const DatabaseForm> forms;   // the forms `write` makes, the usual one first
  bool declares_encoding;                // written texts are re-encoded as UTF-8, which the file says;
                                         // otherwise their bytes are written as they are, unnamed
};

std::span<const FileKindRow> file_kinds();
const FileKindRow& file_kind(FileKind kind);

// A kind as the save dialog offers it: each writable kind in each of its forms, in the
// table's order. The window names each (app/texts.h), so it keeps the count.
struct FileType {
  FileKind kind;
  DatabaseForm form;
  bool operator==(const FileType&) const = default;
};
inline constexpr std::size_t kFileTypeCount = 3;
std::span<const FileType> file_types();

// The extensions of every kind that opens as a record, in the table's order.
std::vector<std::string_view> record_extensions();
// The extensions of every kind of game file, in the table's order.
std::vector<std::string_view> game_extensions();
// The extensions as a person reads them: ".lib, .db".
std::string listed_extensions(std::span<const std::string_view> extensions);

// The form a kind is written in when `form` is asked for: that one if the kind makes it,
// else its usual one.
DatabaseForm form_written(FileKind kind, DatabaseForm form);

// [SECTION] Names
// A name's extension is what follows its last full stop, unless that stop is the name's
// first character (".db" is a hidden file named "db"). Extensions match in any letter
// case: names are renamed freely where the system ignores case ("X.DB").

// The kind of record whose extension the name has; none when no such kind's.
std::optional<FileKind> kind_named_by(const std::filesystem::path& path);
// The kind of game file whose extension the name has; none when no such kind's.
std::optional<FileKind> games_kind_named_by(const std::filesystem::path& path);
// The kind a file is read as: the one its name gives, a library when the name gives none.
FileKind kind_of_path(const std::filesystem::path& path);
// The path renamed to name `kind`: as it is when its extension is one of the kind's; with
// the kind's first extension in place of another kind's ("a.lib" as a database is
// "a.db"); with it added to any other name ("a" as a library is "a.lib").
std::filesystem::path path_named_as(const std::filesystem::path& path, FileKind kind);

}  // namespace morvane

// morvane-cli import [--encoding ENC] OUT FILE|FOLDER...: played games merged into OUT as
// the window's "Add games…" merges them (core/game_import.h), saved through the same safe
// save. OUT is read when it exists (its texts as ENC says, as for convert; a database
// declares its own) and made otherwise, a library or a database by its extension. The
// games' texts are written in OUT's encoding; one that it cannot hold stops the import
// before anything is written, naming --encoding. Says what was done:
//
//   games_added <count>          the games merged (whole or cut)
//   nodes_added <count>
//   games_without_texts <count>  games whose texts passed the library's limit
//   games_whole, games_cut, games_skipped, games_unreadable <count>, then each reason
//
// The status is 0 when every game was read whole, 1 when some were cut, skipped or not
// read, and 2 when none could be read, a text does not fit OUT's encoding, or OUT could
// not be read or written.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "core/game_import.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"

namespace morvane::cli {

namespace {

constexpr int kExitNothing = 2;

}  // namespace

int run_import(const Args& args) {
  std::optional<TextEncoding> given;
  std::string out_path;
  std::vector<std::string> inputs(1);
  ArgumentReader reader;
  reader.encoding("--encoding", given);
  reader.operand("OUT", out_path);
  reader.operand("FILE|FOLDER", inputs[0]);
  reader.more_operands(inputs);
  if (const auto status = reader.read(args)) return *status;

  const GameCollection collection = read_games_or_report(inputs);
  const GameTally& tally = collection.tally;
  if (tally.read() == 0) {
    put_output(tally_lines(tally));
    finish_output();
    return kExitNothing;
  }

  const std::filesystem::path out = path_from_utf8(out_path);
  std::error_code error;
  RecordTree tree = RecordTree::root_only();
  LibVersion lib_version;
  // A kind that declares its texts' encoding writes them as UTF-8.
  TextEncoding texts = file_kind(kind_of_path(out)).declares_encoding ? TextEncoding::UTF8
                                                                      : given.value_or(kDefaultTextEncoding);
  if (std::filesystem::exists(out, error)) {
    std::optional<LoadedRecord> loaded = load_or_report(out_path, given);
    if (!loaded) return kExitNothing;
    texts = texts_encoding_of(*loaded, given).encoding;
    lib_version = loaded->lib_version;
    tree = std::move(loaded->tree);
  }
  if (const std::optional<UnheldText> unheld = first_text_not_held(collection.games, texts)) {
    fail(out_path + ": the games' text \"" + unheld->text + "\" cannot be written in " +
         std::string(encoding_spelling(texts)) + ": give --encoding with one that holds it (UTF8 holds every text)");
    return kExitNothing;
  }
  const GameImportCounts counts = import_games(tree, collection.games, texts);
  if (!save_or_report(out_path, tree, texts, DatabaseForm::Plain, lib_version)) return kExitNothing;

  std::string lines = "games_added " + std::to_string(counts.games_added) + "\nnodes_added " +
                      std::to_string(counts.nodes_added) + "\ngames_without_texts " +
                      std::to_string(counts.games_without_texts) + '\n';
  lines += tally_lines(tally);
  put_output(lines);
  if (const int status = finish_output(); status != 0) return status;
  return games_status(tally);
}

}  // namespace morvane::cli

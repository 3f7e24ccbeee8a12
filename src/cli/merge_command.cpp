// morvane-cli merge [--encoding ENC] A B OUT: A with B merged into it exactly as the
// viewer's "Add library" does, saved to OUT in the format its extension selects, through
// the same safe save. Texts that get re-encoded (all of them into a database, B's into
// A's encoding when that differs) must read well without ENC, else the command refuses
// with exit status 2 until ENC is given. Says how much was added:
//
//   nodes_added <count>
//   texts_added <count>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/tree_merge.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"

namespace morvane::cli {

int run_merge(const Args& args) {
  std::optional<TextEncoding> given;
  std::string into_path;
  std::string other_path;
  std::string out_path;
  ArgumentReader reader;
  reader.encoding("--encoding", given);
  reader.operand("A", into_path);
  reader.operand("B", other_path);
  reader.operand("OUT", out_path);
  if (const auto status = reader.read(args)) return *status;

  const TextEncoding encoding = given.value_or(TextEncoding::ShiftJIS);
  std::optional<LoadedRecord> into = load_or_report(into_path, encoding);
  if (!into) return kExitError;
  std::optional<LoadedRecord> other = load_or_report(other_path, encoding);
  if (!other) return kExitError;
  RecordTree& tree = into->tree;
  // B's texts join A's in A's encoding, each read as its file declares, else as ENC.
  const TextEncoding into_encoding = texts_encoding(tree, encoding);
  RecordTree& added = other->tree;
  const bool into_database = kind_of_path(path_from_utf8(out_path)) == RecordFileKind::Database;
  const TextEncoding added_encoding = texts_encoding(added, encoding);
  if ((into_database && !may_recode_or_report(into_path, tree, encoding, given.has_value())) ||
      ((into_database || added_encoding != into_encoding) &&
       !may_recode_or_report(other_path, added, encoding, given.has_value()))) {
    return kExitUsage;
  }
  added = recode_texts(std::move(added), added_encoding, into_encoding);
  MergeCounts counts;
  if (!merge_tree(tree, added, counts)) return fail(other_path + ": NODE_LIMIT_REACHED");
  if (!save_or_report(out_path, tree, into_encoding)) return kExitError;
  std::printf("nodes_added %llu\ntexts_added %llu\n", static_cast<unsigned long long>(counts.nodes_added),
              static_cast<unsigned long long>(counts.texts_added));
  return 0;
}

}  // namespace morvane::cli

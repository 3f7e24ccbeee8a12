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
#include "core/library_merge.h"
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

  std::optional<LoadedRecord> into = load_or_report(into_path, given);
  if (!into) return kExitError;
  std::optional<LoadedRecord> other = load_or_report(other_path, given);
  if (!other) return kExitError;
  RecordTree& tree = into->tree;
  // B's texts join A's in A's encoding, each read as its file declares, else as ENC.
  const TextsEncoding into_encoding = texts_encoding_of(*into, given);
  const TextsEncoding added_encoding = texts_encoding_of(*other, given);
  // A kind that declares its texts' encoding re-encodes all of them as it writes.
  const bool recoded = file_kind(kind_of_path(path_from_utf8(out_path))).declares_encoding;
  if ((recoded && !may_recode_or_report(into_path, tree, into_encoding)) ||
      ((recoded || added_encoding.encoding != into_encoding.encoding) &&
       !may_recode_or_report(other_path, other->tree, added_encoding))) {
    return kExitUsage;
  }
  const Result<MergeCounts> merged =
      merge_library(tree, into_encoding.encoding, std::move(other->tree), added_encoding.encoding);
  if (!merged) return fail(other_path + ": " + merged.error().message);
  if (!save_or_report(out_path, tree, into_encoding.encoding, DatabaseForm::Plain, into->lib_version)) {
    return kExitError;
  }
  const MergeCounts& counts = merged.value();
  std::printf("nodes_added %llu\ntexts_added %llu\n", static_cast<unsigned long long>(counts.nodes_added),
              static_cast<unsigned long long>(counts.texts_added));
  return 0;
}

}  // namespace morvane::cli

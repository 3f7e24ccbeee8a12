// morvane-cli merge [--encoding ENC] A B OUT: A with B merged into it exactly as the
// viewer's "Add library" does, saved to OUT in the format its extension selects, through
// the same safe save. Says how much was added:
//
//   nodes_added <count>
//   texts_added <count>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/tree_merge.h"
#include "formats/record_file.h"

namespace morvane::cli {

int run_merge(const Args& args) {
  TextEncoding encoding = TextEncoding::ShiftJIS;
  std::string into_path;
  std::string other_path;
  std::string out_path;
  ArgumentReader reader;
  reader.encoding("--encoding", encoding);
  reader.operand("A", into_path);
  reader.operand("B", other_path);
  reader.operand("OUT", out_path);
  if (const auto status = reader.read(args)) return *status;

  std::optional<LoadedRecord> into = load_or_report(into_path, encoding);
  if (!into) return kExitError;
  std::optional<LoadedRecord> other = load_or_report(other_path, encoding);
  if (!other) return kExitError;
  RecordTree& tree = into->tree;
  // B's texts join A's in A's encoding, each read as its file declares, else as ENC.
  const TextEncoding into_encoding = texts_encoding(tree, encoding);
  RecordTree& added = other->tree;
  recode_texts(added, texts_encoding(added, encoding), into_encoding);
  MergeCounts counts;
  if (!merge_tree(tree, added, counts)) return fail(other_path + ": NODE_LIMIT_REACHED");
  if (!save_or_report(out_path, tree, into_encoding)) return kExitError;
  std::printf("nodes_added %llu\ntexts_added %llu\n", static_cast<unsigned long long>(counts.nodes_added),
              static_cast<unsigned long long>(counts.texts_added));
  return 0;
}

}  // namespace morvane::cli

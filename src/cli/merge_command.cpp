// morvane-cli merge [--encoding ENC] A B OUT: A with B merged into it exactly as the
// viewer's "Add library" does, saved to OUT in the format its extension selects, through
// the same safe save. Says how much was added:
//
//   nodes_added <count>
//   texts_added <count>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/tree_merge.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"

namespace morvane::cli {

int run_merge(const Args& args) {
  TextEncoding encoding = TextEncoding::ShiftJIS;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") return print_usage();
    if (arg == "--encoding") {
      if (!read_encoding_option(args, i, encoding)) return usage_error();
      continue;
    }
    if (!arg.empty() && arg[0] == '-') return usage_error();
    paths.push_back(arg);
  }
  if (paths.size() != 3) return usage_error();

  auto into = load_record_file(path_from_utf8(paths[0]), kDefaultMaxNodes, encoding);
  if (!into) return fail(paths[0] + ": " + into.error().message);
  auto other = load_record_file(path_from_utf8(paths[1]), kDefaultMaxNodes, encoding);
  if (!other) return fail(paths[1] + ": " + other.error().message);
  RecordTree& tree = into.value().tree;
  MergeCounts counts;
  if (!merge_tree(tree, other.value().tree, counts)) return fail(paths[1] + ": NODE_LIMIT_REACHED");
  const Status saved = save_record_file(path_from_utf8(paths[2]), tree.nodes, tree.text_pool, encoding,
                                        tree.unlinked_positions);
  if (!saved) return fail(paths[2] + ": " + saved.error().message);
  std::printf("nodes_added %llu\ntexts_added %llu\n", static_cast<unsigned long long>(counts.nodes_added),
              static_cast<unsigned long long>(counts.texts_added));
  return 0;
}

}  // namespace morvane::cli

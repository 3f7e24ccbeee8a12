// morvane-cli info FILE: what the viewer's status line knows about a file, and a little more.
#include <cstdio>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"

namespace morvane::cli {

int run_info(const Args& args) {
  std::string path;
  for (const std::string& arg : args) {
    if (arg == "--help") return print_usage();
    if (!arg.empty() && arg[0] == '-') return usage_error();
    if (!path.empty()) return usage_error();
    path = arg;
  }
  if (path.empty()) return usage_error();

  auto loaded = load_record_file(path_from_utf8(path), kDefaultMaxNodes, TextEncoding::ShiftJIS);
  if (!loaded) return fail(path + ": " + loaded.error().message);
  LoadedRecord& record = loaded.value();
  RecordTree& tree = record.tree;
  const std::uint64_t reachable = tree.node_count() == 0 ? 0 : tree.below(kRootNode) + 1;
  std::printf("kind %s\n", record.kind == RecordFileKind::Database ? "database" : "library");
  std::printf("nodes %zu\n", tree.node_count());
  std::printf("reachable %llu\n", static_cast<unsigned long long>(reachable));
  std::printf("positions %zu\n", tree.position_index.size());
  std::printf("texts %zu\n", tree.text_pool.size());
  std::printf("load_ms %.3f\n", record.load_seconds * 1000.0);
  return 0;
}

}  // namespace morvane::cli

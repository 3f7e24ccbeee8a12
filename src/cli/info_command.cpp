// morvane-cli info FILE: what the viewer's status line knows about a file, and a little more.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "formats/record_file.h"

namespace morvane::cli {

int run_info(const Args& args) {
  std::string path;
  ArgumentReader reader;
  reader.operand("FILE", path);
  if (const auto status = reader.read(args)) return *status;

  std::optional<LoadedRecord> record = load_or_report(path, std::nullopt);
  if (!record) return kExitError;
  RecordTree& tree = record->tree;
  const std::uint64_t reachable = tree.node_count() == 0 ? 0 : tree.below(kRootNode) + 1;
  std::printf("kind %s\n", std::string(file_kind(record->kind).name).c_str());
  std::printf("nodes %zu\n", tree.node_count());
  std::printf("reachable %llu\n", static_cast<unsigned long long>(reachable));
  std::printf("positions %zu\n", tree.position_index().size());
  std::printf("texts %zu\n", tree.text_pool().size());
  std::printf("load_ms %.3f\n", record->load_seconds * 1000.0);
  return 0;
}

}  // namespace morvane::cli

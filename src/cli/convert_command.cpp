// morvane-cli convert [--encoding ENC] [--lz4] IN OUT: read one record file and save it as
// another, each in the format its extension selects, through the same safe save as the
// viewer; with --lz4 the database written is compressed.
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"

namespace morvane::cli {

int run_convert(const Args& args) {
  TextEncoding encoding = TextEncoding::ShiftJIS;
  DatabaseForm form = DatabaseForm::Plain;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") return print_usage();
    if (arg == "--encoding") {
      if (!read_encoding_option(args, i, encoding)) return usage_error();
      continue;
    }
    if (arg == "--lz4") {
      form = DatabaseForm::Lz4;
      continue;
    }
    if (!arg.empty() && arg[0] == '-') return usage_error();
    paths.push_back(arg);
  }
  if (paths.size() != 2) return usage_error();
  // Only a database can be compressed; a library named with --lz4 is a mistake, not a wish.
  if (form == DatabaseForm::Lz4 && kind_of_path(path_from_utf8(paths[1])) != RecordFileKind::Database) {
    return usage_error();
  }

  auto loaded = load_record_file(path_from_utf8(paths[0]), kDefaultMaxNodes, encoding);
  if (!loaded) return fail(paths[0] + ": " + loaded.error().message);
  const RecordTree& tree = loaded.value().tree;
  const Status saved =
      save_record_file(path_from_utf8(paths[1]), tree.nodes, tree.text_pool, encoding, tree.unlinked_positions, form);
  if (!saved) return fail(paths[1] + ": " + saved.error().message);
  return 0;
}

}  // namespace morvane::cli

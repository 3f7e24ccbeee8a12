// morvane-cli: the record files from the command line, loaded and written exactly as the
// viewer does it. One file per subcommand; this one only dispatches.
#include <cstring>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  using namespace morvane::cli;
  if (argc < 2) return usage_error();
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") return print_usage();
  const Args args(argv + 2, argv + argc);
  if (command == "info") return run_info(args);
  if (command == "convert") return run_convert(args);
  if (command == "dump") return run_dump(args);
  if (command == "line") return run_line(args);
  if (command == "rules") return run_rules(args);
  return usage_error();
}

// morvane-cli: the record files from the command line, loaded and written exactly as the
// viewer does it. One file per subcommand; this one only dispatches.
#include <cstdio>
#include <string>

#include <morvane_version.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
  using namespace morvane::cli;
#ifdef _WIN32
  // The output is bytes (UTF-8 texts, one LF per line) that scripts compare across systems.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::vector<std::string> arguments = morvane::command_line_arguments(argc, argv);
  if (arguments.size() < 2) return usage_error("missing command");
  const std::string& command = arguments[1];
  if (command == "--help" || command == "-h" || command == "help") return print_usage();
  if (command == "--version") {
    std::fputs("morvane-cli " MORVANE_VERSION "\n", stdout);
    return 0;
  }
  const Args args(arguments.begin() + 2, arguments.end());
  if (command == "info") return exit_status(run_info(args));
  if (command == "convert") return exit_status(run_convert(args));
  if (command == "dump") return exit_status(run_dump(args));
  if (command == "line") return exit_status(run_line(args));
  if (command == "rules") return exit_status(run_rules(args));
  if (command == "search") return exit_status(run_search(args));
  if (command == "merge") return exit_status(run_merge(args));
  if (command == "analyse") return exit_status(run_analyse(args));
  if (command == "import") return exit_status(run_import(args));
  if (command == "games") return exit_status(run_games(args));
  return usage_error("unknown command " + in_quotes(command));
}

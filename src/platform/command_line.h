// The program's arguments as UTF-8. Windows hands main() its arguments in the ANSI code
// page, where a file named 定石.lib may not survive; the wide command line always does.
#pragma once

#include <string>
#include <vector>

namespace morvane {

// argv[0] included; on Linux simply argv.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Windows starts a window program with no standard output or error; one started from a
// console (morvane --version) writes to that console instead. Elsewhere nothing to do.
void write_to_parent_console();

// Whether standard error goes to a terminal (a console window), where a line rewritten in
// place shows progress; not when it goes to a file or a pipe.
bool standard_error_is_terminal();

}  // namespace morvane

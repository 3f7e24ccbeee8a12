/*
 * Puts the process's arguments and standard streams into the form the program expects on both
 * Windows and Linux. The functions share no variables, but the terminal check looks at stderr as
 * it stands at the call, so its answer can change once the parent's console has been attached.
 */
#include "platform/command_line.h"

#include <cstdio>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include "platform/utf8_path.h"
#include <io.h>
#else
#include <unistd.h>
#endif

namespace morvane {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8_from_path(std::filesystem::path(wide[i])));
    // One call frees the pointer array and its strings together, so the copies must be made first.
    LocalFree(wide);
    return arguments;
  }
#endif
  // Windows comes here too when the wide command line cannot be split.
  return std::vector<std::string>(argv, argv + argc);
}

void write_to_parent_console() {
#ifdef _WIN32
  // Output already redirected (to a file, a pipe, Wine's terminal) stays where it goes.
  const auto missing = [](HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; };
  const bool no_out = missing(GetStdHandle(STD_OUTPUT_HANDLE));
  const bool no_err = missing(GetStdHandle(STD_ERROR_HANDLE));
  if (!no_out && !no_err) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  // Only a missing stream is reopened: with stdout sent to a file and no stderr, just stderr goes
  // to the console.
  if (no_out) (void)std::freopen("CONOUT$", "w", stdout);
  if (no_err) (void)std::freopen("CONOUT$", "w", stderr);
#endif
}

bool standard_error_is_terminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return ::isatty(::fileno(stderr)) != 0;
#endif
}

}  // namespace morvane

// Runs the built morvane-cli (beside the test program's folder) and collects what it says.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/utf8_path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace morvane::testing_cli {

#ifdef _WIN32
inline std::filesystem::path cli_path() {
  std::wstring buffer(32768, L'\0');
  buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  return std::filesystem::path(buffer).parent_path().parent_path() / "morvane-cli.exe";
}
inline constexpr const char* kNoOutput = "NUL";
// The command is UTF-8 text (a test may search for "黒番"); the wide call keeps every
// character, where the narrow one would pass it through the system's code page.
inline FILE* start_command(const std::string& command) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, command.data(), static_cast<int>(command.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, command.data(), static_cast<int>(command.size()), wide.data(), size);
  return ::_wpopen(wide.c_str(), L"rb");
}
inline int finish_command(FILE* pipe) { return ::_pclose(pipe); }
// The tests write their arguments as POSIX shell text; cmd.exe knows only double quotes.
inline std::string for_shell(std::string arguments) {
  for (char& c : arguments) {
    if (c == '\'') c = '"';
  }
  return arguments;
}
#else
inline std::filesystem::path cli_path() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "morvane-cli";
}
inline constexpr const char* kNoOutput = "/dev/null";
inline FILE* start_command(const std::string& command) { return ::popen(command.c_str(), "r"); }
inline int finish_command(FILE* pipe) {
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
inline std::string for_shell(std::string arguments) { return arguments; }
#endif

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// `arguments` is shell text written by the test itself. Standard error is kept when a
// file for it is given, dropped otherwise.
inline CliRun run_cli(const std::string& arguments, const std::filesystem::path& err_file = {}) {
  const std::string err_target = err_file.empty() ? std::string(kNoOutput) : utf8_from_path(err_file);
  std::string command = utf8_from_path(cli_path());
  command += ' ';
  command += for_shell(arguments);
  command += " 2>";
  command += err_target;
  CliRun result;
  // Under Wine the command processor now and then fails to start at all (-1, before the
  // program ran); a second try tells that apart from a real failure.
  for (int attempt = 0; attempt < 2 && result.status == -1; ++attempt) {
    result.out.clear();
    FILE* pipe = start_command(command);
    if (pipe == nullptr) continue;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), got);
    result.status = finish_command(pipe);
  }
  if (!err_file.empty()) {
    std::ifstream in(err_file, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#ifdef _WIN32
    std::erase(result.err, '\r');  // standard error is text, with the console's CR LF line ends
#endif
  }
  return result;
}

}  // namespace morvane::testing_cli

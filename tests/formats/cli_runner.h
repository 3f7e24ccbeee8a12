// Runs the built morvane-cli (beside the test program's folder) and collects what it says.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

namespace morvane::testing_cli {

inline std::filesystem::path cli_path() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "morvane-cli";
}

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// `arguments` is shell text written by the test itself. Standard error is kept when a
// file for it is given, dropped otherwise.
inline CliRun run_cli(const std::string& arguments, const std::filesystem::path& err_file = {}) {
  const std::string err_target = err_file.empty() ? std::string("/dev/null") : err_file.string();
  std::string command = cli_path().string();
  command += ' ';
  command += arguments;
  command += " 2>";
  command += err_target;
  CliRun result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), got);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!err_file.empty()) {
    std::ifstream in(err_file, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return result;
}

}  // namespace morvane::testing_cli

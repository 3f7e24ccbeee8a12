#include "platform/program_dir.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace morvane {
namespace {

std::filesystem::path program_file() {
#ifdef _WIN32
  // The path can be longer than MAX_PATH; grow the buffer until it fits.
  std::vector<wchar_t> buffer(MAX_PATH);
  while (buffer.size() <= 32768) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
  return {};
#else
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : path;
#endif
}

}  // namespace

std::filesystem::path program_directory() {
  const std::filesystem::path file = program_file();
  std::filesystem::path directory = file.parent_path();
  if (directory.empty()) return ".";
  return directory;
}

}  // namespace morvane

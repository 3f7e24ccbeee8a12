#include "platform/program_dir.h"

#include <cstdlib>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

#include "platform/private_temp_file.h"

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

// Asked by writing, not by permissions: on Windows the folder's access list, a read-only
// share or a locked-down Program Files all answer the same way.
bool can_write_into(const std::filesystem::path& folder) {
  const auto probe = PrivateTempFile::create(folder, [](int attempt) {
    return ".morvane-write-test-" + std::to_string(current_process_id()) + "-" + std::to_string(attempt);
  });
  return probe.ok();
}

bool is_system_program_folder(const std::filesystem::path& folder) {
#ifdef _WIN32
  (void)folder;
  return false;
#else
  // Even root, who may write into /usr/bin, keeps settings in a home folder.
  return folder.filename() == "bin";
#endif
}

}  // namespace

std::filesystem::path program_directory() {
  const std::filesystem::path file = program_file();
  std::filesystem::path directory = file.parent_path();
  if (directory.empty()) return ".";
  return directory;
}

std::filesystem::path settings_directory_for(const std::filesystem::path& program_folder,
                                             const std::filesystem::path& user_folder) {
  if (user_folder.empty()) return program_folder;
  if (!is_system_program_folder(program_folder) && can_write_into(program_folder)) return program_folder;
  std::error_code error;
  std::filesystem::create_directories(user_folder, error);
  return user_folder;
}

std::filesystem::path user_settings_directory() {
#ifdef _WIN32
  const wchar_t* roaming = _wgetenv(L"APPDATA");
  if (roaming == nullptr || *roaming == L'\0') return {};
  return std::filesystem::path(roaming) / "Morvane";
#else
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::filesystem::path(config) / "morvane";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return std::filesystem::path(home) / ".config" / "morvane";
#endif
}

std::filesystem::path settings_directory() {
#ifdef __EMSCRIPTEN__
  // A web page's files are the browser's storage, which the page mirrors into this folder
  // of its file system in memory (platform/web/web_page.h).
  return "/settings";
#endif
  static const std::filesystem::path chosen = settings_directory_for(program_directory(), user_settings_directory());
  return chosen;
}

}  // namespace morvane

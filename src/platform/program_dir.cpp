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

#ifdef _WIN32
std::wstring lower_case(std::wstring text) {
  if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::wstring environment_folder(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}
#endif

// Whether `folder` is `base` or lies inside it, comparing whole names (Windows' without
// regard to case).
bool inside(const std::filesystem::path& folder, const std::filesystem::path& base) {
  if (base.empty() || !base.is_absolute()) return false;
#ifdef _WIN32
  const std::filesystem::path a(lower_case(folder.lexically_normal().wstring()));
  const std::filesystem::path b(lower_case(base.lexically_normal().wstring()));
#else
  const std::filesystem::path a = folder.lexically_normal();
  const std::filesystem::path b = base.lexically_normal();
#endif
  auto at = a.begin();
  for (auto part = b.begin(); part != b.end(); ++part, ++at) {
    if (part->empty()) continue;  // the empty name after a trailing separator
    if (at == a.end() || *at != *part) return false;
  }
  return true;
}

// The folders the system installs programs into, whoever may write there: an
// administrator, or root, keeps their settings in their own folder all the same, and the
// next user of the machine starts from the defaults rather than from theirs.
bool is_system_program_folder(const std::filesystem::path& folder) {
#ifdef _WIN32
  for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"SystemRoot"}) {
    if (inside(folder, environment_folder(name))) return true;
  }
  return false;
#else
  // Where packages and administrators put programs; a folder of one's own named "bin"
  // (~/bin, ~/.local/bin, a USB stick's) is no such place.
  for (const char* base : {"/usr", "/bin", "/sbin", "/opt", "/snap", "/nix/store"}) {
    if (inside(folder, base)) return true;
  }
  return false;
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

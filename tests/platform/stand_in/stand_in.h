// Where the stand-in engine is: built beside the test programs.
#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace morvane::test {

inline std::filesystem::path stand_in_engine() {
#ifdef _WIN32
  std::wstring buffer(32768, L'\0');
  buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  return std::filesystem::path(buffer).parent_path() / "engine_stand_in.exe";
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "engine_stand_in";
#endif
}

}  // namespace morvane::test

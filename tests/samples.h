// The real record files some tests read. They may not be redistributed, so they live
// outside the repository: by default in the folder the build names in MORVANE_SAMPLES_DIR
// (beside the repository), or wherever the environment variable MORVANE_SAMPLES points.
// Without them those tests skip and say where they looked; every other test still runs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace morvane::test {

inline std::filesystem::path samples_folder_looked_at() {
  const char* chosen = std::getenv("MORVANE_SAMPLES");
  return (chosen != nullptr && *chosen != '\0') ? std::filesystem::path(chosen)
                                                 : std::filesystem::path(MORVANE_SAMPLES_DIR).lexically_normal();
}

inline std::optional<std::filesystem::path> samples_folder() {
  std::error_code error;
  const std::filesystem::path folder = samples_folder_looked_at();
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

inline std::string samples_missing_message() {
  return "sample files not found in " + samples_folder_looked_at().string() +
         "; set MORVANE_SAMPLES to the folder that holds them";
}

// The whole file; empty when it can't be read.
inline std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace morvane::test

// Declares `const std::filesystem::path name`, the samples folder, or skips the test
// (from its body: GTEST_SKIP returns from the enclosing function).
#define MORVANE_SAMPLES_OR_SKIP(name)                                                     \
  const std::optional<std::filesystem::path> name##_found = ::morvane::test::samples_folder(); \
  if (!name##_found) GTEST_SKIP() << ::morvane::test::samples_missing_message();             \
  const std::filesystem::path name = *name##_found

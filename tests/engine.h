// The real Renju engine some tests talk to, built outside the repository by
// scripts/engine.sh: the build names it in MORVANE_TEST_ENGINE, or the environment variable
// of the same name points at it. Without it those tests skip and say why.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace morvane::test {

inline std::string test_engine_named() {
  const char* chosen = std::getenv("MORVANE_TEST_ENGINE");
  return (chosen != nullptr && *chosen != '\0') ? std::string(chosen) : std::string(MORVANE_TEST_ENGINE);
}

inline std::optional<std::filesystem::path> test_engine() {
  const std::string named = test_engine_named();
  std::error_code error;
  if (named.empty() || !std::filesystem::is_regular_file(named, error)) return std::nullopt;
  return std::filesystem::path(named);
}

inline std::string test_engine_missing_message() {
#ifdef _WIN32
  return "no test engine in the Windows build: the stand-in engine's tests cover the process layer";
#else
  const std::string named = test_engine_named();
  return named.empty() ? "no test engine: configure with -DMORVANE_TEST_ENGINE=$(scripts/engine.sh), which needs "
                         "../shared/engines/rapfi"
                       : "test engine " + named + " not found; scripts/engine.sh builds it";
#endif
}

}  // namespace morvane::test

// Declares `const std::filesystem::path name`, the engine's program, or skips the test.
#define MORVANE_ENGINE_OR_SKIP(name)                                                        \
  const std::optional<std::filesystem::path> name##_found = ::morvane::test::test_engine(); \
  if (!name##_found) GTEST_SKIP() << ::morvane::test::test_engine_missing_message();      \
  const std::filesystem::path name = *name##_found

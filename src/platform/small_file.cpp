#include "platform/small_file.h"

#include <cstdio>

namespace morvane {

// Read with C streams: the C++ file streams throw from inside their iterators when the
// path names a folder, and loading must never fail.
std::optional<std::string> read_small_file(const std::filesystem::path& file) {
#ifdef _WIN32
  std::FILE* in = _wfopen(file.c_str(), L"rb");
#else
  std::FILE* in = std::fopen(file.c_str(), "rb");
#endif
  if (in == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, count);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return std::nullopt;
  return text;
}

}  // namespace morvane

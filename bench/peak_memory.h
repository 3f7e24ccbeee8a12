// The peak resident set of the benchmark's own process, for the runs that report memory.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace morvane::bench {

// Peak resident set of this process so far, in bytes (0 where the system does not say).
inline std::size_t peak_resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

}  // namespace morvane::bench

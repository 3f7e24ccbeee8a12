// What a benchmark that runs once measures of its own process: the peak resident size,
// the processor time and the wall clock.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <string>

namespace morvane::bench {

// Peak resident set of this process so far, in bytes.
inline std::size_t peak_resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// User plus system time of this process so far: on a shared machine the wall clock also
// counts the time other programs held the processor.
inline double cpu_seconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace morvane::bench

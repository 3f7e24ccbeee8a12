// Ctrl+C, and the system's request that a program end (SIGINT, SIGTERM and SIGHUP; on
// Windows the console's Ctrl+C and Ctrl+Break), turned from an end into a request that a
// long command answers at its next step: it keeps what it has done and ends by itself.
//
// The signal handler only sets a flag and writes a byte to a pipe, the two things that are
// safe there; a thread of the watch's own reads the pipe and tells the owner. A second
// request while the first is being answered ends the program at once, as without a watch.
#pragma once

#include <functional>
#include <memory>

namespace morvane {

class InterruptWatch {
 public:
  // Watches until destroyed; `heard` runs on another thread, once, at the first request.
  // One watch at a time in a program.
  explicit InterruptWatch(std::function<void()> heard);
  ~InterruptWatch();  // the requests end the program again
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  bool requested() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace morvane

// A program run as a child process with its standard input and output as pipes, started
// without a shell (the path and arguments reach it as they are, spaces and all), inheriting
// no other open file of ours, its standard error dropped, and on Windows without a console
// window. What it writes is handed over, as it comes, on a thread of the child's own, which
// sleeps in a blocking read, so a quiet child costs nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace morvane {

class ChildProcess {
 public:
  struct Handlers {
    std::function<void(std::string_view)> output;  // bytes as the child wrote them
    std::function<void()> ended;                   // its output closed: it ended or crashed
  };

  // Runs `program` with `arguments` (not counting the program itself).
  static Result<std::unique_ptr<ChildProcess>> start(const std::filesystem::path& program,
                                                     const std::vector<std::string>& arguments, Handlers handlers);
  ~ChildProcess();  // kills the child if it still runs and waits for the reading thread
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Writes all of the bytes to the child's input; false when it no longer reads.
  bool write(std::string_view bytes);
  // Waits up to `timeout_ms` for the child to end; whether it has.
  bool wait_for_exit(int timeout_ms);
  void kill();

 private:
  struct Impl;
  explicit ChildProcess(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace morvane

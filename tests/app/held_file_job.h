// A file job the test holds: its work reports a quarter done, then waits until the test
// lets it go or Cancel stops it, so that a test sees the job running for as long as it
// needs, whatever the speed of the machine.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include "app/file_work.h"

namespace morvane::testing {

struct HeldFileJob {
  std::atomic<bool> reported{false};
  std::atomic<bool> released{false};
  int ends = 0;
  bool ended_cancelled = false;

  FileJob job(FileWorkKind kind, std::string file) {
    return FileJob{kind, std::move(file),
                   [this](const WorkProgress& progress) {
                     progress.report(0.25);
                     reported = true;
                     while (!released && !progress.stop_asked()) std::this_thread::yield();
                   },
                   [this](ViewerApp&, bool cancelled) {
                     ++ends;
                     ended_cancelled = cancelled;
                   }};
  }

  // Until the work has reported.
  void wait_until_reported() const {
    while (!reported) std::this_thread::yield();
  }
};

}  // namespace morvane::testing

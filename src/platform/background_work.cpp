#include "platform/background_work.h"

#include <system_error>
#include <thread>

namespace morvane {

struct BackgroundWork::Impl {
  Slice slice;
  std::thread thread;
  void run_all() {
    while (slice()) {
    }
  }
};

BackgroundWork::BackgroundWork(Slice slice) : impl_(std::make_unique<Impl>()) {
  impl_->slice = std::move(slice);
  try {
    impl_->thread = std::thread([impl = impl_.get()] { impl->run_all(); });
  } catch (const std::system_error&) {
    // No thread to be had: the work is done before the caller goes on.
    impl_->run_all();
  }
}

BackgroundWork::~BackgroundWork() { wait(); }

void BackgroundWork::wait() {
  if (impl_->thread.joinable()) impl_->thread.join();
}

bool run_background_slices(double /*seconds*/) { return false; }

}  // namespace morvane

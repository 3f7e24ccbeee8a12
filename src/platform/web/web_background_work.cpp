// The page's form of background work: no threads, so every piece of work waits in a list
// and the loop runs its slices between frames, each piece in turn, for the time it gives.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/background_work.h"

namespace morvane {

struct BackgroundWork::Impl {
  Slice slice;
  bool done = false;
  bool step() {
    if (!done) done = !slice();
    return !done;
  }
};

namespace {

// The work under way, in the order it started; a piece leaves the list when it is destroyed.
std::vector<BackgroundWork::Impl*>& under_way() {
  static std::vector<BackgroundWork::Impl*> list;
  return list;
}
std::size_t next_turn = 0;

}  // namespace

BackgroundWork::BackgroundWork(Slice slice) : impl_(std::make_unique<Impl>()) {
  impl_->slice = std::move(slice);
  under_way().push_back(impl_.get());
}

BackgroundWork::~BackgroundWork() {
  wait();
  auto& list = under_way();
  list.erase(std::remove(list.begin(), list.end(), impl_.get()), list.end());
}

void BackgroundWork::wait() {
  while (impl_->step()) {
  }
}

bool run_background_slices(double seconds) {
  auto& list = under_way();
  const double end = emscripten_get_now() + seconds * 1000.0;
  bool left = false;
  while (!list.empty()) {
    left = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      next_turn = (next_turn + 1) % list.size();
      if (list[next_turn]->step()) left = true;
      if (emscripten_get_now() >= end) return std::any_of(list.begin(), list.end(), [](const BackgroundWork::Impl* w) { return !w->done; });
    }
    if (!left) break;
  }
  return left;
}

}  // namespace morvane

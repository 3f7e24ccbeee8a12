// How far a long piece of work (reading, converting or saving a large file) has got, and
// whether whoever started it wants it stopped. The work reports now and then, every few
// thousand records, so that asking costs nothing beside the work itself; the window can
// run the work on another thread and read both sides from there.
#pragma once

#include <atomic>
#include <functional>
#include <utility>

namespace morvane {

class WorkProgress {
 public:
  // Hears the part done, 0 to 1, on the thread doing the work.
  using Listener = std::function<void(double done)>;

  WorkProgress() = default;
  explicit WorkProgress(Listener listener, const std::atomic<bool>* stop = nullptr)
      : listener_(std::move(listener)), stop_(stop) {}

  void report(double done) const {
    if (listener_) listener_(from_ + done * (to_ - from_));
  }
  // Whether the work should stop now, leaving everything as it was before it began.
  bool stop_asked() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }

  // The same progress for one stage of the work, which takes its part [from, to) of it.
  WorkProgress stage(double from, double to) const {
    WorkProgress part = *this;
    part.from_ = from_ + from * (to_ - from_);
    part.to_ = from_ + to * (to_ - from_);
    return part;
  }

 private:
  Listener listener_;
  const std::atomic<bool>* stop_ = nullptr;
  double from_ = 0.0;
  double to_ = 1.0;
};

}  // namespace morvane

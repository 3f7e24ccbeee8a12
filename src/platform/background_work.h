// Work that goes on while the window keeps drawing (a search through a large library).
//
// Where the system gives threads, the work runs on a thread of its own. A web page served
// by any static host has none (threads there need shared memory, which needs special HTTP
// headers), so there the same work runs in slices between frames, the page's loop handing
// out a few milliseconds at a time (run_background_slices). The work is written once, as
// a function that does one slice and says whether any is left; a slice should take a few
// milliseconds at most, so the page keeps drawing.
#pragma once

#include <functional>
#include <memory>

namespace morvane {

class BackgroundWork {
 public:
  using Slice = std::function<bool()>;  // does a piece; true while there is more

  // Starts at once; `slice` is called until it returns false.
  explicit BackgroundWork(Slice slice);
  ~BackgroundWork();  // waits for the work to end
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Returns once the last slice has run: joins the thread, or runs the slices left here.
  void wait();

  struct Impl;  // the system's form of the work

 private:
  std::unique_ptr<Impl> impl_;
};

// For a loop without threads: runs slices of the work under way, in turn, for about
// `seconds`; whether any work is left. Where work has threads of its own: false at once.
bool run_background_slices(double seconds);

}  // namespace morvane

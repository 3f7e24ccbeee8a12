// Long file work off the frame: opening, saving (Save, Save As, Save Branch, a conversion
// to another kind) and adding a library read and write large files, which may take
// seconds, so the window keeps drawing meanwhile, shows what is being done with a
// progress bar and Cancel, and takes no edits to the record until the work is done.
//
// A job comes in two halves. Its `work` runs off the frame (platform/background_work.h:
// a thread on the desktop; in a page, between frames) and does what takes long (reading,
// planning a merge, writing) through the WorkProgress it is handed, which hears how far
// it got and tells it when to stop. Its `end` runs on the frame once the work is over,
// and does what changes the program: installs the tree read, applies the merge, says in
// the status line how it ended. What the work made passes to the end in what both
// captured; the end hears whether Cancel was asked, and a cancelled read or plan is
// dropped, so that Cancel leaves the record as it was (a save stopped on its way leaves
// the old file, see save_record_file; one already written is said so).
//
// One job at a time. While one waits or runs, the record is not edited (change_tree
// refuses, saying why in the status line), no other file command starts, and the
// questions wait; walking the record shown stays, as it only reads the tree. Another
// kind of long file work (importing games) joins with a kind of its own, its words, and a
// job given to start_file_work.
//
// The window's loop runs the jobs in the background (`in_background`): a job starts in the
// frame after it was asked for, the window keeps drawing while it runs and sleeps again
// once it has ended; the bar shows only for work that lasts (`show_after`), so that a
// small file does not flash one. Without such a loop (the commands driven one by one, as
// the tests do) a job is done, its end too, before the command that started it returns.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/texts.h"
#include "core/work_progress.h"
#include "platform/background_work.h"

namespace morvane {

class ViewerApp;

enum class FileWorkKind { Open, Save, SaveBranch, Merge };

// What the bar says the work does: "Opening {file}…".
Text file_work_text(FileWorkKind kind);

struct FileJob {
  FileWorkKind kind = FileWorkKind::Open;
  std::string file;  // as the status line names it
  std::function<void(const WorkProgress& progress)> work;
  std::function<void(ViewerApp& app, bool cancelled)> end;
};

// A job once it was handed over: the job itself, and what its work and the frame share.
class RunningFileJob {
 public:
  explicit RunningFileJob(FileJob job);
  ~RunningFileJob();  // stops the work and waits for it; its end is not run
  RunningFileJob(const RunningFileJob&) = delete;
  RunningFileJob& operator=(const RunningFileJob&) = delete;

  const FileJob& job() const { return job_; }
  // Starts the work in the background; `wake` is called from there when it is over.
  void launch(std::function<void()> wake);
  // Does the work here and now.
  void run_here();
  bool launched() const { return work_ != nullptr; }
  bool over() const { return over_.load(std::memory_order_acquire); }
  void wait();  // until the work is over
  double progress() const { return progress_.load(std::memory_order_relaxed); }
  void cancel() { stop_.store(true, std::memory_order_relaxed); }
  bool cancelled() const { return stop_.load(std::memory_order_relaxed); }
  // Runs the end on the frame.
  void end(ViewerApp& app) { job_.end(app, cancelled()); }

  std::optional<double> shown_since;  // the frame's time when it launched the work
  bool refused = false;               // an edit or a file command was refused meanwhile

 private:
  void do_work();

  FileJob job_;
  std::atomic<double> progress_{0.0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> over_{false};
  std::unique_ptr<BackgroundWork> work_;  // last: it runs while everything above exists
};

struct FileWork {
  bool in_background = false;   // set by the window's loop
  double show_after = 0.3;      // seconds before the bar shows
  std::function<void()> wake;   // the window's: wakes its loop when a job's work is over
  std::unique_ptr<RunningFileJob> job;  // the one waiting or running
};

// The window's loop runs the jobs off the frame from now on, `wake` telling it of each end,
// and shows the bar for work that lasts `show_after` seconds.
inline void run_file_work_in_background(FileWork& work, std::function<void()> wake, double show_after = 0.3) {
  work.in_background = true;
  work.wake = std::move(wake);
  work.show_after = show_after;
}

// Hands the job over: done at once without a loop, else started in the next frame. False
// (the status line says why, and the job's end is not run) while another job runs.
bool start_file_work(ViewerApp& app, FileJob job);

bool file_work_running(const ViewerApp& app);
// While a job runs an edit, or another file command, is refused: true then, and the
// status line says what it waits for.
bool refused_for_file_work(ViewerApp& app);

// Cancel: the work stops as soon as it can, and its end says so. A job not started yet
// ends at once, its work never done.
void cancel_file_work(ViewerApp& app);
// Waits for the job's work (asking it to stop when `cancel`) and runs its end: before the
// program lets go of the record, as when the window closes.
void finish_file_work(ViewerApp& app, bool cancel);

// Once a frame, at its start (`now` in the frame's seconds): starts the job waiting, or
// runs the end of one whose work is over (never in the frame that started it).
void update_file_work(ViewerApp& app, double now);
// While a job runs the window draws a few times a second, for its bar, and not at every
// display frame, which would take the time the work needs; the end of the work wakes the
// window at once (`wake`). Seconds from now until the next frame: none without a job, 0
// for one still to be started.
inline constexpr double kFileWorkRefreshSeconds = 0.05;
std::optional<double> file_work_wake_in(const FileWork& work);

// What a command that hands a job over returns: how it ended, when its end ran before the
// command returned (no window's loop); none while its work goes on.
template <class Outcome>
class CommandEnding {
 public:
  void operator()(Outcome outcome) const { *ended_ = std::move(outcome); }
  std::optional<Outcome> ended() const { return *ended_; }

 private:
  std::shared_ptr<std::optional<Outcome>> ended_ = std::make_shared<std::optional<Outcome>>();
};

// What the window shows of the job: none while none runs, or before it has lasted
// `show_after` (unless something was refused for it, which the bar then says).
struct FileWorkShown {
  FileWorkKind kind = FileWorkKind::Open;
  std::string file;
  double progress = 0.0;  // 0 to 1
  bool cancelled = false; // Cancel was asked, the work is stopping
  bool refused = false;   // an edit or a file command was refused meanwhile
};
std::optional<FileWorkShown> shown_file_work(const ViewerApp& app, double now);

}  // namespace morvane

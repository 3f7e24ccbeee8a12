#include "app/file_work.h"

#include <utility>

#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/viewer_app.h"

namespace morvane {

Text file_work_text(FileWorkKind kind) {
  switch (kind) {
    case FileWorkKind::Open: return Text::FileWorkOpening;
    case FileWorkKind::Save: return Text::FileWorkSaving;
    case FileWorkKind::SaveBranch: return Text::FileWorkSavingBranch;
    case FileWorkKind::Merge: return Text::FileWorkAdding;
  }
  return Text::FileWorkOpening;
}

// [SECTION] One job

RunningFileJob::RunningFileJob(FileJob job) : job_(std::move(job)) {}

RunningFileJob::~RunningFileJob() {
  cancel();
  work_.reset();
}

void RunningFileJob::do_work() {
  // Asked to stop before it began: nothing is read or written.
  if (!cancelled()) {
    const WorkProgress progress([this](double done) { progress_.store(done, std::memory_order_relaxed); }, &stop_);
    job_.work(progress);
  }
  progress_.store(1.0, std::memory_order_relaxed);
  over_.store(true, std::memory_order_release);
}

void RunningFileJob::launch(std::function<void()> wake) {
  // In a page without threads the work is one slice: the readers and writers go through
  // a file in one call, so the page waits for it, having drawn the bar first.
  work_ = std::make_unique<BackgroundWork>([this, wake = std::move(wake)] {
    do_work();
    if (wake) wake();
    return false;
  });
}

void RunningFileJob::run_here() { do_work(); }

void RunningFileJob::wait() {
  if (work_) work_->wait();
}

// [SECTION] The room

namespace {

// The job leaves the room before its end runs, so that the end may start the next one (a
// save the unsaved-changes question asked for goes on to open the next file).
void end_job(ViewerApp& app) {
  std::unique_ptr<RunningFileJob> job = std::move(app.file_work.job);
  job->wait();
  job->end(app);
}

}  // namespace

bool start_file_work(ViewerApp& app, FileJob job) {
  if (refused_for_file_work(app)) return false;
  if (!app.file_work.in_background) {
    RunningFileJob here(std::move(job));
    here.run_here();
    here.end(app);
    return true;
  }
  app.file_work.job = std::make_unique<RunningFileJob>(std::move(job));
  return true;
}

bool file_work_running(const ViewerApp& app) { return app.file_work.job != nullptr; }

bool refused_for_file_work(ViewerApp& app) {
  if (!file_work_running(app)) return false;
  RunningFileJob& job = *app.file_work.job;
  job.refused = true;
  report(app, fill_text(text(Text::FileWorkBusy, app.settings.ui_language), "file", job.job().file), true);
  return true;
}

void cancel_file_work(ViewerApp& app) {
  RunningFileJob* job = app.file_work.job.get();
  if (job == nullptr) return;
  job->cancel();
  if (!job->launched()) end_job(app);
}

void finish_file_work(ViewerApp& app, bool cancel) {
  if (!app.file_work.job) return;
  if (cancel) app.file_work.job->cancel();
  if (!app.file_work.job->launched()) app.file_work.job->run_here();
  end_job(app);
}

void update_file_work(ViewerApp& app, double now) {
  RunningFileJob* job = app.file_work.job.get();
  if (job == nullptr) return;
  if (!job->launched()) {
    // Its end comes in a later frame, which its `wake` asks for, so that Cancel may still
    // come in between, whatever the work's speed.
    job->shown_since = now;
    job->launch(app.file_work.wake);
    return;
  }
  if (job->over()) end_job(app);
}

std::optional<double> file_work_wake_in(const FileWork& work) {
  if (!work.job) return std::nullopt;
  return work.job->launched() ? kFileWorkRefreshSeconds : 0.0;
}

std::optional<FileWorkShown> shown_file_work(const ViewerApp& app, double now) {
  const RunningFileJob* job = app.file_work.job.get();
  if (job == nullptr || !job->shown_since) return std::nullopt;
  if (!job->refused && now - *job->shown_since < app.file_work.show_after) return std::nullopt;
  return FileWorkShown{job->job().kind, job->job().file, job->progress(), job->cancelled(), job->refused};
}

}  // namespace morvane

// Played games read from their files on a thread of their own, then worked on there (an
// import planned, the explorer's index built), so that the window keeps drawing while a
// large base is read. The job reports how far it got and stops early when cancelled;
// what it made is handed over once it has finished.
//
// The work after the reading may read the open tree: whoever changes the tree waits for
// the job first (see settle_added_games in add_games.h).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/work_progress.h"
#include "formats/game_file.h"

namespace morvane {

class GamesJob {
 public:
  // The work after the reading, on the job's thread: the games read, and the progress of
  // its own stage (it may stop when asked).
  using Work = std::function<void(GameCollection& games, const WorkProgress& progress)>;

  // Reads the files and folders in order (none: the games given), then does the work.
  // `reading_share` is the part of the progress bar the reading takes.
  GamesJob(std::vector<std::filesystem::path> files_or_folders, GameCollection given, Work work,
           double reading_share = 0.5);
  ~GamesJob();  // cancels, and waits for the thread
  GamesJob(const GamesJob&) = delete;
  GamesJob& operator=(const GamesJob&) = delete;

  bool finished() const { return finished_.load(std::memory_order_acquire); }
  double progress() const { return progress_.load(std::memory_order_relaxed); }  // 0 to 1
  void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  // Waits for the thread to finish.
  void wait();
  // Waits for the thread and takes the games (all read, or those read before a cancel).
  GameCollection take_games();

 private:
  void run();

  const std::vector<std::filesystem::path> files_;
  const Work work_;
  const double reading_share_;
  GameCollection games_;  // the thread's own until finished
  std::atomic<double> progress_{0.0};
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace morvane

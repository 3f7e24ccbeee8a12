/*
 * Reads games and runs the caller's work on one background thread, which has games_ to itself
 * until a join hands it back.
 */
#include "app/games_job.h"

#include <utility>

namespace morvane {

GamesJob::GamesJob(std::vector<std::filesystem::path> files_or_folders, GameCollection given, Work work,
                   double reading_share)
    : files_(std::move(files_or_folders)), work_(std::move(work)), reading_share_(reading_share),
      games_(std::move(given)), thread_([this] { run(); }) {}

GamesJob::~GamesJob() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

void GamesJob::wait() {
  if (thread_.joinable()) thread_.join();
}

GameCollection GamesJob::take_games() {
  wait();
  return std::move(games_);
}

void GamesJob::run() {
  const WorkProgress progress([this](double done) { progress_.store(done, std::memory_order_relaxed); },
                              &cancelled_);
  if (!files_.empty()) games_ = read_game_arguments(files_, progress.stage(0.0, reading_share_));
  // A cancel during the reading skips the work; with no files the work's stage spans the whole
  // bar, from 0.0.
  if (work_ && !cancelled()) work_(games_, progress.stage(files_.empty() ? 0.0 : reading_share_, 1.0));
  progress_.store(1.0, std::memory_order_relaxed);
  // Release pairs with the acquire in finished(): whoever sees true also sees the thread's writes
  // to games_.
  finished_.store(true, std::memory_order_release);
}

}  // namespace morvane

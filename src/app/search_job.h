// One search of the tree's texts, run on a thread of its own so that the window keeps
// drawing while a very large library is searched. The job reports how far it got and
// stops early when cancelled; its hits are handed over once it has finished.
//
// The job reads the tree as it was when it started: whoever changes the tree (adds or
// deletes nodes, interns texts, replaces it) waits for the job first (see
// settle_search in search.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "core/record_tree.h"
#include "core/text_search.h"

namespace morvane {

class SearchJob {
 public:
  SearchJob(const RecordTree& tree, std::string query, TextEncoding encoding);
  ~SearchJob();  // cancels, and waits for the thread
  SearchJob(const SearchJob&) = delete;
  SearchJob& operator=(const SearchJob&) = delete;

  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // The share of the nodes looked at, 0 to 1.
  double progress() const;
  void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  // Waits for the thread and takes the hits (those found before a cancel, if cancelled).
  HitList take_hits();

 private:
  void run();

  const RecordTree& tree_;
  const TextQuery query_;
  const TextEncoding encoding_;
  const std::size_t node_count_;
  HitList hits_;  // the thread's own until finished
  std::atomic<std::uint64_t> nodes_done_{0};
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace morvane

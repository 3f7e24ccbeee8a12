// One search of the tree's texts, run as background work (platform/background_work.h) so
// that the window keeps drawing while a very large library is searched. The job reports
// how far it got and stops early when cancelled; its hits are handed over once it has
// finished.
//
// The job reads the tree as it was when it started: whoever changes the tree (adds or
// deletes nodes, interns texts, replaces it) waits for the job first (see
// settle_search in search.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "core/record_tree.h"
#include "core/text_search.h"
#include "platform/background_work.h"

namespace morvane {

class SearchJob {
 public:
  SearchJob(const RecordTree& tree, std::string query, TextEncoding encoding);
  ~SearchJob();  // cancels, and waits for the work
  SearchJob(const SearchJob&) = delete;
  SearchJob& operator=(const SearchJob&) = delete;

  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // The share of the nodes looked at, 0 to 1.
  double progress() const;
  void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  // Waits for the work and takes the hits (those found before a cancel, if cancelled).
  HitList take_hits();

 private:
  // One step of the scan; false once it is over.
  bool step();

  const RecordTree& tree_;
  const TextQuery query_;
  const TextEncoding encoding_;
  const std::size_t node_count_;
  std::optional<MatchingTexts> texts_;  // the work's own, made by its first step
  std::size_t next_node_ = 0;           // the work's own
  HitList hits_;  // the work's own until finished
  std::atomic<std::uint64_t> nodes_done_{0};
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
  BackgroundWork work_;  // last: it starts once everything above exists
};

}  // namespace morvane

#include "app/search_job.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

// Small enough that a cancel or a progress step shows within a few milliseconds (and that
// a page without threads draws between steps), large enough that checking costs nothing
// next to the scan.
constexpr std::size_t kNodesPerStep = 1 << 16;

}  // namespace

SearchJob::SearchJob(const RecordTree& tree, std::string query, TextEncoding encoding)
    : tree_(tree), query_(query), encoding_(encoding), node_count_(tree.node_count()),
      work_([this] { return step(); }) {}

SearchJob::~SearchJob() {
  cancel();
  work_.wait();
}

double SearchJob::progress() const {
  if (node_count_ == 0) return 1.0;
  return static_cast<double>(nodes_done_.load(std::memory_order_relaxed)) / static_cast<double>(node_count_);
}

HitList SearchJob::take_hits() {
  work_.wait();
  return std::move(hits_);
}

bool SearchJob::step() {
  if (!texts_) texts_.emplace(tree_.text_pool(), query_, encoding_);
  if (texts_->count() > 0 && next_node_ < node_count_ && !cancelled()) {
    const std::size_t end = std::min(node_count_, next_node_ + kNodesPerStep);
    collect_hits(tree_.nodes(), next_node_, end, *texts_, hits_);
    next_node_ = end;
    nodes_done_.store(end, std::memory_order_relaxed);
    if (end < node_count_) return true;
  }
  nodes_done_.store(node_count_, std::memory_order_relaxed);
  finished_.store(true, std::memory_order_release);
  return false;
}

}  // namespace morvane

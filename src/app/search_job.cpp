#include "app/search_job.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

// Small enough that a cancel or a progress step shows within a few milliseconds, large
// enough that checking costs nothing next to the scan.
constexpr std::size_t kNodesPerStep = 1 << 18;

}  // namespace

SearchJob::SearchJob(const RecordTree& tree, std::string query, TextEncoding encoding)
    : tree_(tree), query_(query), encoding_(encoding), node_count_(tree.node_count()),
      thread_([this] { run(); }) {}

SearchJob::~SearchJob() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

double SearchJob::progress() const {
  if (node_count_ == 0) return 1.0;
  return static_cast<double>(nodes_done_.load(std::memory_order_relaxed)) / static_cast<double>(node_count_);
}

HitList SearchJob::take_hits() {
  if (thread_.joinable()) thread_.join();
  return std::move(hits_);
}

void SearchJob::run() {
  const MatchingTexts texts(tree_.text_pool(), query_, encoding_);
  if (texts.count() > 0) {
    for (std::size_t first = 0; first < node_count_ && !cancelled(); first += kNodesPerStep) {
      const std::size_t end = std::min(node_count_, first + kNodesPerStep);
      collect_hits(tree_.nodes(), first, end, texts, hits_);
      nodes_done_.store(end, std::memory_order_relaxed);
    }
  }
  nodes_done_.store(node_count_, std::memory_order_relaxed);
  finished_.store(true, std::memory_order_release);
}

}  // namespace morvane

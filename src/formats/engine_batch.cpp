/*
 * Plans and tracks a run in which an engine judges positions of a record tree one at a time.
 * plan_engine_batch fills a queue once; the caller then asks batch_position for the current entry
 * and reports its outcome through batch_judged or batch_skip, which move the shared cursor `next`.
 * The tree may change meanwhile, so wants_verdict is asked both when planning and again when an
 * entry comes up.
 */
#include "formats/engine_batch.h"

#include <algorithm>

#include "core/board_position.h"
#include "core/renju_rules.h"
#include "formats/engine_store.h"
#include "formats/node_line.h"

namespace morvane {

namespace {

// Deleted children stay in the sibling chain, so a non-empty chain alone does not prove that a
// move follows.
bool has_live_child(const RecordTree& tree, NodeIndex node) {
  for (NodeIndex child = tree.nodes()[node].first_child; child != kNoNode; child = tree.nodes()[child].next_sibling) {
    if (!tree.nodes()[child].mv.is_deleted()) return true;
  }
  return false;
}

// What a verdict adds looks so: a leaf labelled as a verdict labels its moves.
bool added_by_verdict(const RecordTree& tree, NodeIndex node) {
  return carries_evaluation(tree, node) && !has_live_child(tree, node);
}

}  // namespace

std::optional<std::vector<Point>> judgeable_moves(const RecordTree& tree, NodeIndex node) {
  if (!reaches_root(tree, node)) return std::nullopt;
  std::vector<NodeIndex> path = tree.ancestors(node);
  // ancestors() lists the nearest first, so with the node in front the reversed walk plays from
  // the root down.
  path.insert(path.begin(), node);
  BoardPosition position;
  for (auto at = path.rbegin(); at != path.rend(); ++at) {
    const Move mv = tree.nodes()[*at].mv;
    if (!mv.has_move()) continue;
    if (!mv.on_board() || !position.is_empty(mv.x(), mv.y())) return std::nullopt;
    position.play(mv.x(), mv.y());
  }
  if (position.moves().size() >= static_cast<std::size_t>(kPointCount) || find_winner(position)) return std::nullopt;
  return position.moves();
}

bool wants_verdict(const RecordTree& tree, NodeIndex node) {
  return judgeable_moves(tree, node) && !has_evaluation(tree, node) && !added_by_verdict(tree, node);
}

EngineBatch plan_engine_batch(const RecordTree& tree, NodeIndex top) {
  EngineBatch batch;
  if (!tree.contains(top)) return batch;
  std::vector<NodeIndex> order = tree.collect_subtree(top);  // parents before children
  // With B below `top` A and C below B, the order A, B, C becomes C, B, A, and A's ancestors
  // follow.
  std::reverse(order.begin(), order.end());
  const std::vector<NodeIndex> above = tree.ancestors(top);  // nearest first
  order.insert(order.end(), above.begin(), above.end());
  std::vector<bool> seen(tree.node_count(), false);
  for (const NodeIndex node : order) {
    if (seen[node]) continue;
    seen[node] = true;
    if (wants_verdict(tree, node)) batch.queue.push_back(node);
  }
  return batch;
}

// Does not step past the entry it returns: asking again gives the same one until its outcome is
// reported.
std::optional<NodeIndex> batch_position(const RecordTree& tree, EngineBatch& batch) {
  while (batch.next < batch.queue.size() && !wants_verdict(tree, batch.queue[batch.next])) ++batch.next;
  if (batch.next == batch.queue.size()) return std::nullopt;
  return batch.queue[batch.next];
}

void batch_judged(EngineBatch& batch, bool stored) {
  if (batch.next >= batch.queue.size()) return;
  ++batch.judged;
  if (stored) ++batch.stored;
  ++batch.next;
}

bool failure_ends_batch(std::optional<EngineFailure> failure) {
  // An empty `failure` equals neither value, so a search that ran out of time does not end the
  // batch.
  return failure == EngineFailure::CannotStart || failure == EngineFailure::NoAnswer;
}

bool batch_skip(EngineBatch& batch, std::optional<EngineFailure> failure) {
  // Returns before anything is recorded, so the position stays current and still counts as left.
  if (failure_ends_batch(failure)) return false;
  if (batch.next >= batch.queue.size()) return false;
  batch.skipped.push_back({batch.queue[batch.next], failure});
  ++batch.next;
  return true;
}

double batch_seconds_left(const EngineBatch& batch, double seconds_so_far, double seconds_per_position) {
  const std::size_t done = std::min(batch.next, batch.queue.size());
  // std::clamp needs its upper bound to be no less than its lower one, hence no negative limit.
  double each = std::max(seconds_per_position, 0.0);
  // With 10 queued, 4 done in 20 seconds and a limit of 8, each takes 5 and 30 seconds are left;
  // had they taken 60, the average of 15 is cut to 8, giving 48.
  if (done > 0) each = std::clamp(seconds_so_far / static_cast<double>(done), 0.0, each);
  return static_cast<double>(batch.queue.size() - done) * each;
}

}  // namespace morvane

// Many positions of a tree judged by an engine one after the other: morvane-cli analyse
// --store over a whole file, the viewer's Analyse branch over a line and what lies below
// it. What both need: which positions, in which order, what a failure on one of them does
// to the rest, and how a run over its own output goes on where an earlier one stopped.
//
// A position has its verdict when one of its moves carries an evaluation label (as
// has_evaluation says). The moves a verdict adds are leaves that carry a label, and their
// positions count as judged too (as their parent's best moves), so that a second run does
// not go on to judge what the first one added. Children are asked about before their
// parents, so a run that stops half-way never leaves a leaf of its own file labelled by a
// parent's verdict before the leaf itself was asked about.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/point.h"
#include "core/record_tree.h"
#include "platform/engine_connection.h"

namespace morvane {

// The moves that make the node's position, Black first, when it is one for an engine: it
// hangs from the root, no stone of its line is played twice, nobody has won yet and the
// board is not full.
std::optional<std::vector<Point>> judgeable_moves(const RecordTree& tree, NodeIndex node);
// Whether the node's position is one for an engine and has no verdict yet.
bool wants_verdict(const RecordTree& tree, NodeIndex node);

struct SkippedPosition {
  NodeIndex node = kNoNode;
  std::optional<EngineFailure> failure;  // none: the engine did not end its search in time
};

struct EngineBatch {
  std::vector<NodeIndex> queue;
  std::size_t next = 0;    // the position being judged, counted in `queue`
  std::size_t judged = 0;  // positions whose verdict came
  std::size_t stored = 0;  // those whose verdict changed the tree
  std::vector<SkippedPosition> skipped;
};

// The positions below `top` and on the line from the root to it that want a verdict, each
// node once: everything below `top` with children before parents, then `top`, then the
// line up to the root.
EngineBatch plan_engine_batch(const RecordTree& tree, NodeIndex top);
// The position to ask about now, passing those that no longer want a verdict (judged or
// deleted since the plan was made); none once the batch is through.
std::optional<NodeIndex> batch_position(const RecordTree& tree, EngineBatch& batch);
// The engine's verdict on the current position came; `stored`: it changed the tree.
void batch_judged(EngineBatch& batch, bool stored);
// Whether no engine of that program can be used at all after this failure: one that can't
// be started or does not answer START would fail every position alike.
bool failure_ends_batch(std::optional<EngineFailure> failure);
// The engine failed on the current position. It is skipped, and the batch goes on with a
// new engine (true), unless the failure ends the batch (false, the batch ends there).
bool batch_skip(EngineBatch& batch, std::optional<EngineFailure> failure);
// How long the positions not judged yet take, about: each as long as those so far took on
// average (`seconds_so_far` over the positions before the current one), but no longer than
// the engine is given for one (`seconds_per_position`); before the first, that long.
double batch_seconds_left(const EngineBatch& batch, double seconds_so_far, double seconds_per_position);

}  // namespace morvane

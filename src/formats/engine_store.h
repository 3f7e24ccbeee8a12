// An engine's verdict kept in a record tree as the database keeps evaluations: as board
// texts of the moves ("W12", "L3", "63%"), so that a tree saved as a database and read back
// shows the same labels.
#pragma once

#include <functional>
#include <string>

#include "core/engine_protocol.h"
#include "core/record_tree.h"
#include "core/tree_change.h"

namespace morvane {

// The board text of a move the engine judged so (its evaluation is for the side that
// plays the move), one that the database round trip keeps unchanged.
std::string engine_eval_label(const EngineEval& eval);

// Each line's move becomes a child of `node` unless the node has a child of that position
// already (the move itself, or its mirror image or turn), which the label then goes onto:
// a child without a board text gets it, and so does one labelled with an older evaluation;
// a text of the user's own stays. Returns whether the tree changed.
bool store_verdict(RecordTree& tree, NodeIndex node, const EngineVerdict& verdict);
// The same as a sequence of the tree's own edits, each handed to `apply` (which makes it,
// and says whether it did), so that an editor can keep a record of every one. `tree` is
// the tree `apply` changes, read again after each edit.
bool store_verdict(const RecordTree& tree, NodeIndex node, const EngineVerdict& verdict,
                   const std::function<bool(const TreeChange&)>& apply);

// Whether the move of `node` carries an evaluation label as its board text.
bool carries_evaluation(const RecordTree& tree, NodeIndex node);
// Whether the position of `node` has been judged: one of its children carries an
// evaluation label.
bool has_evaluation(const RecordTree& tree, NodeIndex node);

}  // namespace morvane

// A node of the tree as the user meets it outside the board: the line of play that leads
// to it, as the stones it places and written in coordinate notation. The viewer's search
// lists and morvane-cli search both show nodes this way.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "core/record_tree.h"

namespace morvane {

// The stones the board holds once the node's line is played from the root: each move of
// the line that lands on a free point, in order. Passes, points off the board and
// occupied points place nothing.
std::vector<Point> line_points(const RecordTree& tree, NodeIndex node);

// Whether the node hangs from the root; a database can hold positions whose predecessor
// is missing from the file, and a deleted node hangs from nothing.
bool reaches_root(const RecordTree& tree, NodeIndex node);

// The line in coordinate notation ("h8i9j10"). Longer than `max_chars`, it keeps whole
// moves from both ends around a "…" in the middle, so the opening and the last moves
// stay readable.
std::string line_notation(const RecordTree& tree, NodeIndex node,
                          std::size_t max_chars = std::numeric_limits<std::size_t>::max());

}  // namespace morvane

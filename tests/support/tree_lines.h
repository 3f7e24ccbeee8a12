// Trees for tests, grown a line at a time.
#pragma once

#include <vector>

#include "core/point.h"
#include "core/position_keys.h"
#include "core/record_tree.h"
#include "tests/support/make_more.h"

namespace morvane::test {

// Adds the moves of the line that the tree lacks; the node of its last move (the root for
// the empty line).
inline NodeIndex play_line(RecordTree& tree, const std::vector<Point>& moves) {
  NodeIndex node = kRootNode;
  make_more(tree, [&](RecordTreeBuilder& made) {
    std::vector<Point> so_far;
    for (const Point p : moves) {
      so_far.push_back(p);
      const auto child = made.tree().find_child(node, p.x(), p.y());
      node = child ? *child : made.add_child(node, p.x(), p.y(), canonical_key(so_far));
    }
  });
  return node;
}

}  // namespace morvane::test

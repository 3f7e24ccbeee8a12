// What a restore, an Undo or a replayed journal has to give back: the tree node for node,
// its texts id for id, the index's head of every position, and where the board stands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/viewer_app.h"

namespace morvane::testing_snapshots {

struct Snapshot {
  std::vector<RecordNode> nodes;
  std::vector<std::string> texts;
  std::vector<NodeIndex> heads;  // the position index's head for each node's key
  std::size_t positions = 0;     // keys in the index, so that none is left behind
  std::size_t live_nodes = 0;
  std::vector<Point> board;
  std::optional<NodeIndex> current_node;
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot snapshot(const ViewerApp& app) {
  const RecordTree& tree = app.document.tree;
  Snapshot s{{tree.nodes().begin(), tree.nodes().end()}, {}, {}, tree.position_index().size(),
             tree.live_node_count(), app.nav.board.moves(), app.nav.current_node};
  for (TextId id = 0; id < tree.text_pool().size(); ++id) s.texts.emplace_back(tree.text_pool().raw_bytes(id));
  for (const RecordNode& node : tree.nodes()) s.heads.push_back(tree.position_index().find(node.key));
  return s;
}

}  // namespace morvane::testing_snapshots

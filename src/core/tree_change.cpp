#include "core/tree_change.h"

#include <algorithm>

namespace morvane {

namespace {

bool apply(RecordTree& tree, const AddMoveChange& change) {
  if (!tree.contains(change.parent) || change.x >= kBoardSize || change.y >= kBoardSize) return false;
  tree.add_child(change.parent, change.x, change.y, change.key);
  return true;
}

bool apply(RecordTree& tree, const DeleteSubtreeChange& change) {
  if (change.node == kRootNode || !tree.contains(change.node)) return false;
  tree.delete_subtree(change.node);
  return true;
}

bool apply(RecordTree& tree, const SetTextChange& change) {
  // An empty text is none.
  const TextId id = change.bytes.empty() ? kNoText16 : tree.text_pool.intern(change.bytes);
  if (id > kNoText16 || (id == kNoText16 && !change.bytes.empty())) return false;
  for (const NodeIndex node : change.nodes) {
    if (!tree.contains(node)) return false;
    if (change.board_text) {
      tree.set_board_text(node, static_cast<std::uint16_t>(id));
    } else {
      tree.set_comment(node, static_cast<std::uint16_t>(id));
    }
  }
  return true;
}

// Whether every link of the node names a node of an arena of `size`, so no walk of the
// tree can leave it.
bool links_within(const RecordNode& node, std::size_t size) {
  const auto valid = [size](NodeIndex i) { return i == kNoNode || i < size; };
  return valid(node.parent) && valid(node.first_child) && valid(node.next_sibling) &&
         valid(node.same_position_next);
}

bool apply(RecordTree& tree, const ArenaChange& change) {
  if (tree.nodes.size() + change.added_nodes.size() >= kNoNode) return false;
  const std::size_t size = tree.nodes.size() + change.added_nodes.size();
  for (const RecordNode& node : change.added_nodes) {
    if (!links_within(node, size)) return false;
  }
  for (const auto& [index, node] : change.rewritten) {
    if (!tree.contains(index) || !links_within(node, size)) return false;
  }
  for (const auto& [key, head] : change.index_heads) {
    if (head != kNoNode && head >= size) return false;
  }
  for (const std::string& text : change.added_texts) tree.text_pool.intern(text);
  for (const RecordNode& node : change.added_nodes) tree.append_node(node);
  for (const auto& [index, node] : change.rewritten) {
    tree.nodes[index] = node;
    // Through a setter of the tree's own, so the memo of subtree sizes is forgotten.
    tree.set_comment(index, comment_half(node.texts));
  }
  for (const auto& [key, head] : change.index_heads) {
    if (head == kNoNode) {
      tree.position_index.erase(key);
    } else {
      tree.position_index.set(key, head);
    }
  }
  return true;
}

}  // namespace

bool apply_tree_change(RecordTree& tree, const TreeChange& change) {
  return std::visit([&tree](const auto& c) { return apply(tree, c); }, change);
}

TreeBefore tree_before(const RecordTree& tree) { return {tree.nodes, tree.text_pool.size()}; }

std::optional<ArenaChange> arena_change(const TreeBefore& before, const RecordTree& after) {
  ArenaChange change;
  for (TextId id = static_cast<TextId>(before.texts); id < after.text_pool.size(); ++id) {
    change.added_texts.emplace_back(after.text_pool.raw_bytes(id));
  }
  const std::size_t kept = std::min(before.nodes.size(), after.nodes.size());
  std::vector<PositionKey> keys;
  for (std::size_t i = 0; i < kept; ++i) {
    if (before.nodes[i] == after.nodes[i]) continue;
    change.rewritten.emplace_back(static_cast<NodeIndex>(i), after.nodes[i]);
    keys.push_back(before.nodes[i].key);
    keys.push_back(after.nodes[i].key);
  }
  for (std::size_t i = kept; i < after.nodes.size(); ++i) {
    change.added_nodes.push_back(after.nodes[i]);
    keys.push_back(after.nodes[i].key);
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const PositionKey key : keys) change.index_heads.emplace_back(key, after.position_index.find(key));
  if (change.added_texts.empty() && change.added_nodes.empty() && change.rewritten.empty()) return std::nullopt;
  return change;
}

}  // namespace morvane

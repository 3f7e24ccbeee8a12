#include "core/record_tree.h"

namespace morvane {

RecordTree RecordTree::root_only() {
  RecordTree tree;
  tree.nodes_.push_back(RecordNode{});
  tree.position_index_.set(0, kRootNode);
  return tree;
}

NodeIndex RecordTree::append_node(const RecordNode& node) {
  forget_counts();
  nodes_.push_back(node);
  return static_cast<NodeIndex>(nodes_.size() - 1);
}

NodeIndex RecordTree::add_child(NodeIndex parent, int x, int y, PositionKey key) {
  RecordNode node;
  node.key = key;
  node.parent = parent;
  node.next_sibling = nodes_[parent].first_child;
  node.mv = Move::at(x, y);
  node.move_number = static_cast<std::uint8_t>(nodes_[parent].move_number + 1);
  const NodeIndex index = append_node(node);
  nodes_[parent].first_child = index;
  index_node(index);
  return index;
}

void RecordTree::index_node(NodeIndex node) {
  RecordNode& n = nodes_[node];
  n.same_position_next = position_index_.find(n.key);
  position_index_.set(n.key, node);
}

std::optional<NodeIndex> RecordTree::find_child(NodeIndex parent, int x, int y) const {
  const Move wanted = Move::at(x, y);
  for (NodeIndex c = nodes_[parent].first_child; c != kNoNode; c = nodes_[c].next_sibling) {
    if (nodes_[c].mv == wanted) return c;
  }
  return std::nullopt;
}

std::vector<NodeIndex> RecordTree::collect_subtree(NodeIndex node) const {
  std::vector<NodeIndex> out;
  if (!contains(node)) return out;
  out.push_back(node);
  // A stack of "next node to visit": each entry, once visited, is replaced by its sibling,
  // and its first child goes on top, which yields preorder without recursion.
  std::vector<NodeIndex> stack;
  stack.push_back(nodes_[node].first_child);
  // Links of a corrupt database can loop among unreachable nodes; no real subtree is
  // larger than the arena.
  while (!stack.empty() && out.size() <= nodes_.size()) {
    const NodeIndex top = stack.back();
    if (top == kNoNode) {
      stack.pop_back();
      continue;
    }
    out.push_back(top);
    stack.back() = nodes_[top].next_sibling;
    stack.push_back(nodes_[top].first_child);
  }
  return out;
}

void RecordTree::unlink_from_chain(NodeIndex node) {
  const PositionKey key = nodes_[node].key;
  const NodeIndex head = position_index_.find(key);
  if (head == kNoNode) return;
  const NodeIndex next = nodes_[node].same_position_next;
  if (head == node) {
    if (next == kNoNode) {
      position_index_.erase(key);
    } else {
      position_index_.set(key, next);
    }
    return;
  }
  // Links of a corrupt file (or journal) can loop; no chain is longer than the arena.
  std::size_t seen = 0;
  for (NodeIndex n = head; n != kNoNode && seen <= nodes_.size(); n = nodes_[n].same_position_next, ++seen) {
    if (nodes_[n].same_position_next == node) {
      nodes_[n].same_position_next = next;
      return;
    }
  }
}

void RecordTree::unlink_from_parent(NodeIndex target) {
  const NodeIndex parent = nodes_[target].parent;
  if (parent == kNoNode) return;
  if (nodes_[parent].first_child == target) {
    nodes_[parent].first_child = nodes_[target].next_sibling;
    return;
  }
  std::size_t seen = 0;
  for (NodeIndex c = nodes_[parent].first_child; c != kNoNode && seen <= nodes_.size(); c = nodes_[c].next_sibling, ++seen) {
    if (nodes_[c].next_sibling == target) {
      nodes_[c].next_sibling = nodes_[target].next_sibling;
      return;
    }
  }
}

void RecordTree::delete_subtree(NodeIndex target) {
  if (target == kRootNode || !contains(target)) return;
  const std::vector<NodeIndex> doomed = collect_subtree(target);
  for (NodeIndex n : doomed) unlink_from_chain(n);
  unlink_from_parent(target);
  for (NodeIndex n : doomed) {
    if (nodes_[n].mv.is_deleted()) continue;
    nodes_[n].mv = Move::deleted();
    ++deleted_count_;
  }
  forget_counts();
}

std::vector<NodeIndex> RecordTree::ancestors(NodeIndex node) const {
  std::vector<NodeIndex> out;
  if (!contains(node)) return out;
  // A parent chain is never longer than the arena; anything longer is a loop.
  for (NodeIndex p = nodes_[node].parent; p != kNoNode && out.size() < nodes_.size(); p = nodes_[p].parent) {
    out.push_back(p);
  }
  return out;
}

std::optional<NodeIndex> RecordTree::lookup_position(PositionKey key) const {
  const NodeIndex head = position_index_.find(key);
  if (head == kNoNode) return std::nullopt;
  for (NodeIndex n = head; n != kNoNode; n = nodes_[n].same_position_next) {
    if (nodes_[n].texts != kNoTexts) return n;
  }
  return head;
}

void RecordTree::set_comment(NodeIndex node, std::uint16_t id) {
  nodes_[node].texts = (nodes_[node].texts & 0xFFFF0000u) | id;
  forget_counts();
}

void RecordTree::set_board_text(NodeIndex node, std::uint16_t id) {
  nodes_[node].texts = (nodes_[node].texts & 0x0000FFFFu) | (static_cast<std::uint32_t>(id) << 16);
  forget_counts();
}

namespace {

// Nodes below the one whose first child is `next`. Libraries are mostly long lines:
// follow first children straight down and keep only the siblings still to visit, so a
// node without a side branch costs no stack traffic. The walk visits each reachable node
// once; links of a corrupt file that loop are cut off after as many nodes as the arena
// holds. Out of line, with the stack of siblings handed in: inlined beside the memo's
// probing, or owning its vector, the loop lost registers and took a third more
// instructions per node.
[[gnu::noinline]] std::uint64_t count_below(const std::vector<RecordNode>& nodes, NodeIndex next,
                                            std::vector<NodeIndex>& pending) {
  const RecordNode* arena = nodes.data();
  const std::uint64_t limit = nodes.size();
  std::uint64_t count = 0;
  for (;;) {
    while (next != kNoNode && count <= limit) {
      ++count;
      const NodeIndex child = arena[next].first_child;
      const NodeIndex sibling = arena[next].next_sibling;
      if (child == kNoNode) {
        next = sibling;
        continue;
      }
      if (sibling != kNoNode) pending.push_back(sibling);
      next = child;
    }
    if (pending.empty() || count > limit) break;
    next = pending.back();
    pending.pop_back();
  }
  return count;
}

}  // namespace

std::uint64_t RecordTree::below(NodeIndex node) {
  if (const std::uint64_t* known = subtree_count_cache_.find(node)) return *known;
  std::vector<NodeIndex> pending;
  const std::uint64_t count = count_below(nodes_, nodes_[node].first_child, pending);
  subtree_count_cache_[node] = count;
  return count;
}

}  // namespace morvane

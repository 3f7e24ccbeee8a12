#include "core/tree_change.h"

#include "core/record_tree.h"

namespace morvane {

bool RecordTree::apply(const AddMoveChange& change) {
  if (!contains(change.parent) || change.x >= kBoardSize || change.y >= kBoardSize) return false;
  add_child(change.parent, change.x, change.y, change.key);
  return true;
}

bool RecordTree::apply(const DeleteSubtreeChange& change) {
  if (change.node == kRootNode || !contains(change.node)) return false;
  delete_subtree(change.node);
  return true;
}

bool RecordTree::apply(const SetTextChange& change) {
  // An empty text is none.
  const TextId id = change.bytes.empty() ? kNoText16 : text_pool_.intern(change.bytes);
  if (id > kNoText16 || (id == kNoText16 && !change.bytes.empty())) return false;
  for (const NodeIndex node : change.nodes) {
    if (!contains(node)) return false;
    if (change.board_text) {
      set_board_text(node, static_cast<std::uint16_t>(id));
    } else {
      set_comment(node, static_cast<std::uint16_t>(id));
    }
  }
  return true;
}

namespace {

// Whether every link names a node of an arena of `size`, so no walk of the tree can
// leave it.
bool within(NodeIndex link, std::size_t size) { return link == kNoNode || link < size; }

bool links_within(const RecordNode& node, std::size_t size) {
  return within(node.parent, size) && within(node.first_child, size) && within(node.next_sibling, size) &&
         within(node.same_position_next, size);
}

}  // namespace

// Out of line: inlined into the dispatch below, its registers cost every small edit a few
// instructions.
[[gnu::noinline]] bool RecordTree::apply(const MergeChange& change) {
  if (nodes_.size() + change.added_nodes.size() >= kNoNode) return false;
  const std::size_t size = nodes_.size() + change.added_nodes.size();
  for (const RecordNode& node : change.added_nodes) {
    if (!links_within(node, size)) return false;
  }
  for (const MergeChange::Relinked& r : change.relinked) {
    if (!contains(r.node) || !within(r.first_child, size) || !within(r.next_sibling, size)) return false;
  }
  // The added nodes name the texts by the ids they get here, which a pool that holds one
  // of them already would not give.
  const TextId first_text = static_cast<TextId>(text_pool_.size());
  for (std::size_t i = 0; i < change.added_texts.size(); ++i) {
    if (text_pool_.intern(change.added_texts[i]) != first_text + i) return false;
  }
  if (!change.added_nodes.empty()) {
    // Room for everything at once: growing by doubling would, for a large merge, copy the
    // arena and the index several times and briefly hold both copies.
    nodes_.reserve(size);
    position_index_.reserve(position_index_.size() + change.added_nodes.size());
  }
  const auto first_added = static_cast<NodeIndex>(nodes_.size());
  nodes_.insert(nodes_.end(), change.added_nodes.begin(), change.added_nodes.end());
  for (NodeIndex added = first_added; added < nodes_.size(); ++added) {
    // The reader leaves a move it could not place (an occupied point, row 15) with key
    // and move number 0 and out of the index; every placed move or pass has a number.
    if (nodes_[added].key != 0 || nodes_[added].move_number != 0) index_node(added);
  }
  for (const MergeChange::Relinked& r : change.relinked) {
    RecordNode& node = nodes_[r.node];
    node.first_child = r.first_child;
    node.next_sibling = r.next_sibling;
    node.texts = r.texts;
    node.flags = r.flags;
  }
  forget_counts();
  return true;
}

bool apply_tree_change(RecordTree& tree, const TreeChange& change) {
  return std::visit([&tree](const auto& c) { return tree.apply(c); }, change);
}

}  // namespace morvane

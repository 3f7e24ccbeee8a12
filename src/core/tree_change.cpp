#include "core/tree_change.h"

#include <algorithm>
#include <unordered_set>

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

bool RecordTree::apply(const RestoreChange& change) {
  // Everything is checked first, so a restore that does not fit leaves the tree alone.
  if (change.node_count == 0 || change.node_count > nodes_.size() || change.text_count > text_pool_.size()) {
    return false;
  }
  for (const RestoreChange::Node& n : change.nodes) {
    if (n.index >= change.node_count || !links_within(n.node, change.node_count)) return false;
  }
  for (const RestoreChange::Head& h : change.heads) {
    if (!within(h.node, change.node_count)) return false;
  }
  for (std::size_t i = change.node_count; i < nodes_.size(); ++i) {
    if (nodes_[i].mv.is_deleted()) --deleted_count_;
  }
  nodes_.resize(change.node_count);
  text_pool_.truncate(change.text_count);
  for (const RestoreChange::Node& n : change.nodes) {
    if (nodes_[n.index].mv.is_deleted()) --deleted_count_;
    if (n.node.mv.is_deleted()) ++deleted_count_;
    nodes_[n.index] = n.node;
  }
  for (const RestoreChange::Head& h : change.heads) {
    if (h.node == kNoNode) {
      position_index_.erase(h.key);
    } else {
      position_index_.set(h.key, h.node);
    }
  }
  forget_counts();
  return true;
}

bool apply_tree_change(RecordTree& tree, const TreeChange& change) {
  return std::visit([&tree](const auto& c) { return tree.apply(c); }, change);
}

// [SECTION] What a change replaces

namespace {

// Collects the nodes and positions a change is about to write, as they are. All are read
// from the tree before the change, so a node or position met twice reads the same twice,
// and finish() keeps one of each.
class RestoreMaker {
 public:
  explicit RestoreMaker(const RecordTree& tree) : tree_(tree) {
    restore_.node_count = static_cast<std::uint32_t>(tree.node_count());
    restore_.text_count = static_cast<std::uint32_t>(tree.text_pool().size());
  }

  void node(NodeIndex index) {
    if (tree_.contains(index)) restore_.nodes.push_back({index, tree_.nodes()[index]});
  }
  void head(PositionKey key) { restore_.heads.push_back({key, tree_.position_index().find(key)}); }
  // Every node of the position's chain (any of them may be the one before a node taken
  // out of it) and its head.
  void chain(PositionKey key) {
    head(key);
    // Same-position links of a corrupt file can loop; no chain is longer than the arena.
    std::size_t seen = 0;
    for (NodeIndex n = tree_.position_index().find(key); n != kNoNode && tree_.contains(n) && seen < tree_.node_count();
         n = tree_.nodes()[n].same_position_next, ++seen) {
      node(n);
    }
  }
  // The parent and each of its children: one of them links past a child taken out.
  void family_of(NodeIndex child) {
    const NodeIndex parent = tree_.nodes()[child].parent;
    if (!tree_.contains(parent)) return;
    node(parent);
    std::size_t seen = 0;
    for (NodeIndex c = tree_.nodes()[parent].first_child;
         c != kNoNode && tree_.contains(c) && seen < tree_.node_count(); c = tree_.nodes()[c].next_sibling, ++seen) {
      node(c);
    }
  }

  RestoreChange finish() && {
    const auto by_index = [](const RestoreChange::Node& a, const RestoreChange::Node& b) { return a.index < b.index; };
    const auto same_index = [](const RestoreChange::Node& a, const RestoreChange::Node& b) {
      return a.index == b.index;
    };
    std::sort(restore_.nodes.begin(), restore_.nodes.end(), by_index);
    restore_.nodes.erase(std::unique(restore_.nodes.begin(), restore_.nodes.end(), same_index), restore_.nodes.end());
    const auto by_key = [](const RestoreChange::Head& a, const RestoreChange::Head& b) { return a.key < b.key; };
    const auto same_key = [](const RestoreChange::Head& a, const RestoreChange::Head& b) { return a.key == b.key; };
    std::sort(restore_.heads.begin(), restore_.heads.end(), by_key);
    restore_.heads.erase(std::unique(restore_.heads.begin(), restore_.heads.end(), same_key), restore_.heads.end());
    return std::move(restore_);
  }

 private:
  const RecordTree& tree_;
  RestoreChange restore_;
};

void note_writes(RestoreMaker& made, const RecordTree&, const AddMoveChange& change) {
  made.node(change.parent);
  made.head(change.key);
}

void note_writes(RestoreMaker& made, const RecordTree& tree, const DeleteSubtreeChange& change) {
  if (change.node == kRootNode || !tree.contains(change.node)) return;
  const std::vector<NodeIndex> doomed = tree.collect_subtree(change.node);
  made.family_of(change.node);
  // A position reached many ways inside the subtree has its chain walked once.
  std::unordered_set<PositionKey> walked;
  for (const NodeIndex n : doomed) {
    made.node(n);
    if (walked.insert(tree.nodes()[n].key).second) made.chain(tree.nodes()[n].key);
  }
}

void note_writes(RestoreMaker& made, const RecordTree&, const SetTextChange& change) {
  for (const NodeIndex n : change.nodes) made.node(n);
}

void note_writes(RestoreMaker& made, const RecordTree&, const MergeChange& change) {
  for (const MergeChange::Relinked& r : change.relinked) made.node(r.node);
  for (const RecordNode& added : change.added_nodes) {
    if (added.key != 0 || added.move_number != 0) made.head(added.key);
  }
}

}  // namespace

std::optional<RestoreChange> restore_before(const RecordTree& tree, const TreeChange& change) {
  if (std::holds_alternative<RestoreChange>(change)) return std::nullopt;
  RestoreMaker made(tree);
  std::visit(
      [&](const auto& c) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(c)>, RestoreChange>) note_writes(made, tree, c);
      },
      change);
  return std::move(made).finish();
}

void fold_restore(RestoreChange& earlier, const RestoreChange& later) {
  std::unordered_set<NodeIndex> held;
  for (const RestoreChange::Node& n : earlier.nodes) held.insert(n.index);
  for (const RestoreChange::Node& n : later.nodes) {
    // A node appended after `earlier` goes with the arena's cut.
    if (n.index < earlier.node_count && held.insert(n.index).second) earlier.nodes.push_back(n);
  }
  std::unordered_set<PositionKey> named;
  for (const RestoreChange::Head& h : earlier.heads) named.insert(h.key);
  for (const RestoreChange::Head& h : later.heads) {
    if (named.insert(h.key).second) earlier.heads.push_back(h);
  }
}

}  // namespace morvane

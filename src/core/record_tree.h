// RecordTree: one loaded library as an arena of fixed-size nodes linked by 32-bit indices,
// with its text pool, the index that finds nodes by position, and the memo of subtree
// sizes. Nodes own no heap memory, the arena only grows, and deleting leaves tombstones,
// so an index, once handed out, names the same node for the life of the tree.
//
// Everything in it is read through const accessors. It is made by a RecordTreeBuilder
// (the readers, recoding, tests), which owns it while it is made, and once finished it
// changes only by a TreeChange (tree_change.h): every step of either is the tree's own,
// so the index and the memo stay right without any caller's help.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/flat_map.h"
#include "core/point.h"
#include "core/position_index.h"
#include "core/position_keys.h"
#include "core/record_node.h"
#include "core/text_pool.h"
#include "core/tree_change.h"

namespace morvane {

// The stones of a database record whose predecessor position is missing from the file.
// Its node stays unreachable from the root, so the stones are kept beside the tree for
// the database writer to write back.
struct UnlinkedPosition {
  NodeIndex node = kNoNode;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> black;  // (x, y) as stored
  std::vector<std::pair<std::uint8_t, std::uint8_t>> white;
};

class RecordTree {
 public:
  // A tree holding only the root; the index maps the empty board (key 0) to it.
  static RecordTree root_only();
  // Nothing at all, not even the root: for readers, which push the root themselves.
  RecordTree() = default;

  std::span<const RecordNode> nodes() const { return nodes_; }
  const TextPool& text_pool() const { return text_pool_; }
  const PositionIndex& position_index() const { return position_index_; }
  const std::vector<UnlinkedPosition>& unlinked_positions() const { return unlinked_positions_; }  // databases only
  const std::string& declared_charset() const { return declared_charset_; }  // a database's "charset=", as stored
  std::size_t node_count() const { return nodes_.size(); }  // the arena's, deleted nodes included
  // The nodes a file saved from the tree holds: every one but those deleted.
  std::size_t live_node_count() const { return nodes_.size() - deleted_count_; }
  bool contains(NodeIndex node) const { return node < nodes_.size(); }

  std::optional<NodeIndex> find_child(NodeIndex parent, int x, int y) const;
  std::vector<NodeIndex> collect_subtree(NodeIndex node) const;
  // From the node's parent up to the root, nearest first. Stops if the parent links
  // loop, which only a corrupt file can cause.
  std::vector<NodeIndex> ancestors(NodeIndex node) const;
  std::optional<NodeIndex> lookup_position(PositionKey key) const;

  // Nodes strictly below `node`, memoised until the tree changes: every step that adds,
  // links or deletes nodes forgets the memo itself, so no caller has to.
  std::uint64_t below(NodeIndex node);

 private:
  friend class RecordTreeBuilder;
  friend bool apply_tree_change(RecordTree& tree, const TreeChange& change);

  // [SECTION] The tree's own steps, each keeping the index and the memo right
  NodeIndex append_node(const RecordNode& node);
  NodeIndex add_child(NodeIndex parent, int x, int y, PositionKey key);
  // Links a node that already carries its key in front of its key's chain.
  void index_node(NodeIndex node);
  void delete_subtree(NodeIndex target);
  void set_comment(NodeIndex node, std::uint16_t id);
  void set_board_text(NodeIndex node, std::uint16_t id);
  void unlink_from_chain(NodeIndex node);
  void unlink_from_parent(NodeIndex target);
  void forget_counts() {
    if (!subtree_count_cache_.empty()) subtree_count_cache_.clear();
  }

  // [SECTION] Applying a TreeChange, one kind each (tree_change.cpp)
  bool apply(const AddMoveChange& change);
  bool apply(const DeleteSubtreeChange& change);
  bool apply(const SetTextChange& change);
  bool apply(const MergeChange& change);
  bool apply(const RestoreChange& change);

  std::vector<RecordNode> nodes_;
  TextPool text_pool_;
  PositionIndex position_index_;
  std::vector<UnlinkedPosition> unlinked_positions_;
  std::string declared_charset_;
  FlatMap<NodeIndex, std::uint64_t> subtree_count_cache_;
  std::size_t deleted_count_ = 0;  // nodes whose move delete_subtree made Move::deleted()
};

// Makes a tree. It owns the tree while it is made and hands it over finished; meanwhile
// whoever makes it (a reader above all, which must stay as fast as a loop over an array)
// has the arena, the text pool and the index in hand, besides the tree's own steps.
class RecordTreeBuilder {
 public:
  // Nothing at all, not even the root; or going on from a tree, which it takes over.
  RecordTreeBuilder() = default;
  explicit RecordTreeBuilder(RecordTree tree) : tree_(std::move(tree)) {}

  // What has been made so far.
  const RecordTree& tree() const { return tree_; }

  std::vector<RecordNode>& nodes() { return tree_.nodes_; }
  TextPool& text_pool() { return tree_.text_pool_; }
  PositionIndex& position_index() { return tree_.position_index_; }
  std::vector<UnlinkedPosition>& unlinked_positions() { return tree_.unlinked_positions_; }
  std::string& declared_charset() { return tree_.declared_charset_; }

  NodeIndex append_node(const RecordNode& node) { return tree_.append_node(node); }
  NodeIndex add_child(NodeIndex parent, int x, int y, PositionKey key) { return tree_.add_child(parent, x, y, key); }
  void index_node(NodeIndex node) { tree_.index_node(node); }
  void delete_subtree(NodeIndex target) { tree_.delete_subtree(target); }
  void set_comment(NodeIndex node, std::uint16_t id) { tree_.set_comment(node, id); }
  void set_board_text(NodeIndex node, std::uint16_t id) { tree_.set_board_text(node, id); }

  // The arena was in the maker's hands, so nothing memoised before is trusted.
  RecordTree finish() && {
    tree_.forget_counts();
    return std::move(tree_);
  }

 private:
  RecordTree tree_;
};

}  // namespace morvane

// RecordTree: one loaded library as an arena of fixed-size nodes linked by 32-bit indices,
// with its text pool, the index that finds nodes by position, and the memo of subtree
// sizes. Nodes own no heap memory, the arena only grows, and deleting leaves tombstones,
// so an index, once handed out, names the same node for the life of the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/flat_map.h"
#include "core/point.h"
#include "core/position_index.h"
#include "core/position_keys.h"
#include "core/text_pool.h"

namespace morvane {

struct RecordNode {
  PositionKey key = 0;                   // position after this move; 0 while not computed
  NodeIndex parent = kNoNode;
  NodeIndex first_child = kNoNode;
  NodeIndex next_sibling = kNoNode;
  NodeIndex same_position_next = kNoNode;  // next older node with the same key
  std::uint32_t texts = kNoTexts;        // low half comment id, high half board-text id
  Move mv = Move::none();
  std::uint8_t move_number = 0;          // moves from the root, this one included
  std::uint8_t flags = 0;                // the marks below, and flags a library gave it
  friend bool operator==(const RecordNode&, const RecordNode&) = default;
};
static_assert(sizeof(RecordNode) == 32, "nodes are packed 32-byte records");

// A node's marks, with the values a library's record flags give them, so that reading and
// writing a library copy them as they are. The other bits of `flags` are flags of the
// record that this program does not use but writes back as it read them.
inline constexpr std::uint8_t kNodeMarked = 0x10;     // a marked move, shown with a sign on the board
inline constexpr std::uint8_t kNodeStartMark = 0x04;  // a start mark

inline constexpr NodeIndex kRootNode = 0;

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

  NodeIndex append_node(const RecordNode& node);
  NodeIndex add_child(NodeIndex parent, int x, int y, PositionKey key);
  std::optional<NodeIndex> find_child(NodeIndex parent, int x, int y) const;
  std::vector<NodeIndex> collect_subtree(NodeIndex node) const;
  void delete_subtree(NodeIndex target);
  // From the node's parent up to the root, nearest first. Stops if the parent links
  // loop, which only a corrupt file can cause.
  std::vector<NodeIndex> ancestors(NodeIndex node) const;
  std::optional<NodeIndex> lookup_position(PositionKey key) const;
  void set_comment(NodeIndex node, std::uint16_t id);
  void set_board_text(NodeIndex node, std::uint16_t id);
  std::size_t node_count() const { return nodes.size(); }
  bool contains(NodeIndex node) const { return node < nodes.size(); }

  // Links a node that already carries its key in front of its key's chain.
  void index_node(NodeIndex node);
  // Nodes strictly below `node`, memoised until the tree changes: every member that adds,
  // links or deletes nodes forgets the memo itself, so no caller has to.
  std::uint64_t below(NodeIndex node);

  std::vector<RecordNode> nodes;
  TextPool text_pool;
  PositionIndex position_index;
  std::vector<UnlinkedPosition> unlinked_positions;  // only the database reader fills it
  std::string declared_charset;  // likewise: the label of its "charset=" record, as stored

 private:
  void forget_counts() {
    if (!subtree_count_cache.empty()) subtree_count_cache.clear();
  }

  FlatMap<NodeIndex, std::uint64_t> subtree_count_cache;
  void unlink_from_chain(NodeIndex node);
  void unlink_from_parent(NodeIndex target);
};

}  // namespace morvane

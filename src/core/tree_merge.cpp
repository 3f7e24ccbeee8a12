#include "core/tree_merge.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

namespace {

enum class TextHalf { Comment, BoardText };

// A library stores a pass as position 0, but also reads a position byte whose column
// nibble is 0 as no move (0x01FF, say): every such move is the one pass, as writing the
// file would make it.
Move same_move(Move mv) { return mv.has_move() ? mv : Move::none(); }

// The next node of `other` to visit, beside the node of this tree its parent became. A
// node, once visited, is replaced by its next sibling and its first child goes on top:
// preorder without recursion, however deep the lines.
struct Pending {
  NodeIndex other;
  NodeIndex parent;
  NodeIndex first_sibling;  // of `other`, where its sibling list starts
};

// Works the merge out against the tree as it stands, which it only reads: the nodes it
// adds, the nodes already there it links them to or gives texts, and the texts new to the
// pool are kept aside, where the rest of the merge reads them back, and become the change.
class MergePlanner {
 public:
  MergePlanner(const RecordTree& tree, const RecordTree& other, TextEncoding encoding)
      : tree_(tree),
        other_(other),
        encoding_(encoding),
        arena_(tree.nodes().data()),
        arena_size_(static_cast<NodeIndex>(tree.node_count())),
        pool_size_(static_cast<TextId>(tree.text_pool().size())),
        relinked_bits_((tree.node_count() + 63) / 64, 0),
        text_ids_(other.text_pool().size(), kUnmapped) {}

  // Nodes the merge would add, at most: a line that leaves this tree is new from there on.
  std::size_t count_new_nodes() const {
    std::size_t added = 0;
    walk_other([&](NodeIndex o, NodeIndex first_sibling, NodeIndex parent) -> NodeIndex {
      if (parent == kNoNode) {
        ++added;
        return kNoNode;
      }
      const NodeIndex match = find_child(parent, o, first_sibling).match;
      if (match == kNoNode) ++added;
      return match;
    });
    return added;
  }

  MergeChange plan(std::size_t new_nodes, MergeCounts& counts) {
    // Room for every added node at once, so a node in hand stays where it is.
    change_.added_nodes.reserve(new_nodes);
    merge_texts(kRootNode, other_.nodes()[kRootNode].texts);
    merge_flags(kRootNode, other_.nodes()[kRootNode].flags);
    walk_other([&](NodeIndex o, NodeIndex first_sibling, NodeIndex parent) { return merge_node(o, first_sibling, parent); });
    for (TextId id = 0; id < added_pool_.size(); ++id) change_.added_texts.emplace_back(added_pool_.raw_bytes(id));
    change_.relinked.reserve(relinked_.size());
    for (std::size_t i = 0; i < relinked_.size(); ++i) {
      const RecordNode& changed = relinked_[i];
      change_.relinked.push_back(
          {relinked_nodes_[i], changed.first_child, changed.next_sibling, changed.texts, changed.flags});
    }
    counts = counts_;
    return std::move(change_);
  }

 private:
  static constexpr TextId kUnmapped = 0xFFFFFFFF;

  struct ChildSearch {
    NodeIndex match = kNoNode;
    NodeIndex last = kNoNode;  // the last child, after which a new one goes (when no match)
  };

  // [SECTION] The tree as the merge has left it so far
  // A node already there changes only where it had nothing (a first child, a next
  // sibling) or in its texts, so its links are looked up aside only where the arena has
  // none, and the common walk along existing links costs what it cost on the arena.

  bool is_relinked(NodeIndex n) const { return (relinked_bits_[n / 64] >> (n % 64)) & 1; }
  const RecordNode& relinked(NodeIndex n) const { return relinked_[*relinked_slot_.find(n)]; }

  NodeIndex first_child(NodeIndex n) const {
    if (n >= arena_size_) return change_.added_nodes[n - arena_size_].first_child;
    const NodeIndex child = arena_[n].first_child;
    return child == kNoNode && is_relinked(n) ? relinked(n).first_child : child;
  }
  NodeIndex next_sibling(NodeIndex n) const {
    if (n >= arena_size_) return change_.added_nodes[n - arena_size_].next_sibling;
    const NodeIndex sibling = arena_[n].next_sibling;
    return sibling == kNoNode && is_relinked(n) ? relinked(n).next_sibling : sibling;
  }
  Move move_of(NodeIndex n) const { return n >= arena_size_ ? change_.added_nodes[n - arena_size_].mv : arena_[n].mv; }
  std::uint32_t texts_of(NodeIndex n) const {
    if (n >= arena_size_) return change_.added_nodes[n - arena_size_].texts;
    return is_relinked(n) ? relinked(n).texts : arena_[n].texts;
  }
  std::uint8_t flags_of(NodeIndex n) const {
    if (n >= arena_size_) return change_.added_nodes[n - arena_size_].flags;
    return is_relinked(n) ? relinked(n).flags : arena_[n].flags;
  }

  // The node, to change: a node already there is copied aside the first time.
  RecordNode& changed_node(NodeIndex n) {
    return n >= arena_size_ ? change_.added_nodes[n - arena_size_] : changed_node_there(n);
  }
  RecordNode& changed_node_there(NodeIndex n) {
    if (is_relinked(n)) return relinked_[*relinked_slot_.find(n)];
    relinked_bits_[n / 64] |= std::uint64_t{1} << (n % 64);
    relinked_slot_[n] = static_cast<std::uint32_t>(relinked_.size());
    relinked_nodes_.push_back(n);
    return relinked_.emplace_back(arena_[n]);
  }

  std::size_t node_count() const { return arena_size_ + change_.added_nodes.size(); }

  bool has_text(TextId id) const { return id < pool_size_ + added_pool_.size(); }

  std::string_view text_bytes(TextId id) const {
    return id < pool_size_ ? tree_.text_pool().raw_bytes(id) : added_pool_.raw_bytes(id - pool_size_);
  }

  // The id the bytes have here, new ones numbered on from the pool's last.
  TextId intern(std::string_view bytes) {
    if (const std::optional<TextId> id = tree_.text_pool().find(bytes)) return *id;
    const TextId added = added_pool_.intern(bytes);
    return added == kUnmapped ? kUnmapped : pool_size_ + added;
  }

  // [SECTION] Merging

  // The child here for the other tree's child `o`: the one with the same move. A file may
  // hold the same move twice under one node; the second such child there pairs with the
  // second one here, so that a library merged into itself adds nothing, and goes to the
  // first one when this tree has only one.
  ChildSearch find_child(NodeIndex parent, NodeIndex o, NodeIndex first_sibling) const {
    const std::span<const RecordNode> theirs = other_.nodes();
    const Move mv = same_move(theirs[o].mv);
    std::size_t occurrence = 0;
    for (NodeIndex s = first_sibling; s != o && s != kNoNode; s = theirs[s].next_sibling) {
      if (same_move(theirs[s].mv) == mv) ++occurrence;
    }
    ChildSearch found;
    // Sibling links of a corrupt file can loop; no real list is longer than the arena.
    std::size_t seen = 0;
    const std::size_t limit = node_count();
    for (NodeIndex c = first_child(parent); c != kNoNode && seen < limit; c = next_sibling(c), ++seen) {
      found.last = c;
      if (same_move(move_of(c)) != mv) continue;
      if (found.match == kNoNode) found.match = c;
      if (occurrence == 0) {
        found.match = c;
        return found;
      }
      --occurrence;
    }
    return found;
  }

  // Calls visit(other node, the first of its siblings, parent here) in preorder; visit
  // returns the node here that the other node became, the parent of its children.
  template <class Visit>
  void walk_other(Visit visit) const {
    const std::span<const RecordNode> nodes = other_.nodes();
    std::vector<Pending> stack;
    stack.push_back({nodes[kRootNode].first_child, kRootNode, nodes[kRootNode].first_child});
    // Links of a corrupt database can loop; no tree visits more nodes than it holds.
    for (std::size_t visits = 0; !stack.empty() && visits < nodes.size();) {
      Pending& top = stack.back();
      const NodeIndex o = top.other;
      if (o == kNoNode) {
        stack.pop_back();
        continue;
      }
      ++visits;
      const NodeIndex parent = top.parent;
      top.other = nodes[o].next_sibling;
      if (nodes[o].mv.is_deleted()) continue;
      const NodeIndex here = visit(o, top.first_sibling, parent);
      stack.push_back({nodes[o].first_child, here, nodes[o].first_child});
    }
  }

  NodeIndex merge_node(NodeIndex o, NodeIndex first_sibling, NodeIndex parent) {
    const RecordNode& theirs = other_.nodes()[o];
    const ChildSearch found = find_child(parent, o, first_sibling);
    if (found.match != kNoNode) {
      merge_texts(found.match, theirs.texts);
      merge_flags(found.match, theirs.flags);
      return found.match;
    }
    RecordNode& node = change_.added_nodes.emplace_back();
    node.key = theirs.key;
    node.parent = parent;
    node.mv = theirs.mv;
    node.move_number = theirs.move_number;
    node.flags = theirs.flags;
    const NodeIndex added = static_cast<NodeIndex>(node_count() - 1);
    if (found.last == kNoNode) {
      changed_node(parent).first_child = added;
    } else {
      changed_node(found.last).next_sibling = added;
    }
    ++counts_.nodes_added;
    merge_texts(added, theirs.texts);
    return added;
  }

  // A mark on either side stays.
  void merge_flags(NodeIndex n, std::uint8_t their_flags) {
    if ((flags_of(n) | their_flags) != flags_of(n)) changed_node(n).flags |= their_flags;
  }

  void merge_texts(NodeIndex n, std::uint32_t their_texts) {
    // Most nodes carry no text at all.
    if (their_texts == kNoTexts) return;
    const std::uint16_t their_comment = comment_half(their_texts);
    const std::uint16_t their_board_text = board_text_half(their_texts);
    const std::uint32_t ours = texts_of(n);
    const TextPool& their_pool = other_.text_pool();
    if (their_comment != kNoText16 && their_pool.contains(their_comment)) {
      const std::uint16_t our_comment = comment_half(ours);
      if (our_comment == kNoText16 || !has_text(our_comment)) {
        take_text(n, their_comment, TextHalf::Comment);
      } else if (text_bytes(our_comment) != their_pool.raw_bytes(their_comment)) {
        join_comments(n, our_comment, their_comment);
      }
    }
    if (their_board_text != kNoText16 && their_pool.contains(their_board_text)) {
      const std::uint16_t our_board_text = board_text_half(ours);
      if (our_board_text == kNoText16 || !has_text(our_board_text)) {
        take_text(n, their_board_text, TextHalf::BoardText);
      }
    }
  }

  void set_text(NodeIndex n, TextHalf field, std::uint16_t id) {
    std::uint32_t& texts = changed_node(n).texts;
    texts = field == TextHalf::Comment ? pack_texts(id, board_text_half(texts)) : pack_texts(comment_half(texts), id);
    ++counts_.texts_added;
  }

  void take_text(NodeIndex n, std::uint16_t theirs, TextHalf field) {
    TextId& mapped = text_ids_[theirs];
    if (mapped == kUnmapped) mapped = intern(other_.text_pool().raw_bytes(theirs));
    const std::uint16_t id = node_text_id(mapped);
    if (id != kNoText16) set_text(n, field, id);  // with no id left the node keeps what it had
  }

  void join_comments(NodeIndex n, std::uint16_t ours, std::uint16_t theirs) {
    const std::string_view our_bytes = text_bytes(ours);
    const std::string_view their_bytes = other_.text_pool().raw_bytes(theirs);
    std::string joined;
    if (has_byte_order_mark(our_bytes) || has_byte_order_mark(their_bytes)) {
      joined = encode_for_storage(decode_stored_text(our_bytes, encoding_) + '\n' +
                                      decode_stored_text(their_bytes, encoding_),
                                  encoding_);
    } else {
      joined.append(our_bytes).append(1, '\n').append(their_bytes);
    }
    const std::uint16_t id = node_text_id(intern(joined));
    if (id != kNoText16) set_text(n, TextHalf::Comment, id);  // else keep ours rather than lose both
  }

  const RecordTree& tree_;
  const RecordTree& other_;
  TextEncoding encoding_;
  const RecordNode* arena_;
  NodeIndex arena_size_;
  TextId pool_size_;
  MergeChange change_;
  // The nodes already there that the merge changes, as changed, in the order first met.
  std::vector<RecordNode> relinked_;
  std::vector<NodeIndex> relinked_nodes_;
  FlatMap<NodeIndex, std::uint32_t> relinked_slot_;  // node -> place in relinked_
  std::vector<std::uint64_t> relinked_bits_;         // one bit a node: in relinked_, asked before the map
  TextPool added_pool_;                              // the texts new here, numbered from 0
  std::vector<TextId> text_ids_;                     // the other pool's ids as interned here
  MergeCounts counts_;
};

}  // namespace

std::optional<MergeChange> merge_change(const RecordTree& tree, const RecordTree& other, MergeCounts& counts,
                                        TextEncoding encoding) {
  counts = {};
  if (tree.node_count() == 0) return std::nullopt;
  if (other.node_count() == 0) return MergeChange{};
  MergePlanner planner(tree, other, encoding);
  const std::size_t added = planner.count_new_nodes();
  if (tree.node_count() + added >= kNoNode) return std::nullopt;
  return planner.plan(added, counts);
}

bool merge_tree(RecordTree& tree, const RecordTree& other, MergeCounts& counts, TextEncoding encoding) {
  const std::optional<MergeChange> change = merge_change(tree, other, counts, encoding);
  return change && apply_tree_change(tree, *change);
}

RecordTree recode_texts(RecordTree tree, TextEncoding from, TextEncoding to) {
  if (from == to) return tree;
  RecordTreeBuilder builder(std::move(tree));
  const TextPool& old_pool = builder.text_pool();
  TextPool recoded;
  // Nodes hold 16-bit ids, so only the first 0xFFFF texts can be named at all.
  std::vector<std::uint16_t> new_ids(std::min<std::size_t>(old_pool.size(), kNoText16), kNoText16);
  for (TextId id = 0; id < new_ids.size(); ++id) {
    new_ids[id] = node_text_id(recoded.intern(encode_for_storage(decode_stored_text(old_pool.raw_bytes(id), from), to)));
  }
  const auto recoded_id = [&](std::uint16_t id) { return id < new_ids.size() ? new_ids[id] : kNoText16; };
  for (RecordNode& node : builder.nodes()) {
    if (node.texts == kNoTexts) continue;
    node.texts = pack_texts(recoded_id(comment_half(node.texts)), recoded_id(board_text_half(node.texts)));
  }
  builder.text_pool() = std::move(recoded);
  return std::move(builder).finish();
}

RecordTree with_text_pool(RecordTree tree, TextPool pool) {
  RecordTreeBuilder builder(std::move(tree));
  builder.text_pool() = std::move(pool);
  return std::move(builder).finish();
}

RecordTree without_position_index(RecordTree tree) {
  RecordTreeBuilder builder(std::move(tree));
  builder.position_index().clear();
  return std::move(builder).finish();
}

}  // namespace morvane

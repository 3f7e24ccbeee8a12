#include "core/tree_merge.h"

#include <algorithm>
#include <string>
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

class TreeMerger {
 public:
  TreeMerger(RecordTree& tree, const RecordTree& other, TextEncoding encoding)
      : tree_(tree), other_(other), encoding_(encoding), text_ids_(other.text_pool.size(), kUnmapped) {}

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

  MergeCounts merge() {
    merge_texts(kRootNode, other_.nodes[kRootNode].texts);
    walk_other([&](NodeIndex o, NodeIndex first_sibling, NodeIndex parent) { return merge_node(o, first_sibling, parent); });
    return counts_;
  }

 private:
  static constexpr TextId kUnmapped = 0xFFFFFFFF;

  struct ChildSearch {
    NodeIndex match = kNoNode;
    NodeIndex last = kNoNode;  // the last child, after which a new one goes (when no match)
  };

  // The child here for the other tree's child `o`: the one with the same move. A file may
  // hold the same move twice under one node; the second such child there pairs with the
  // second one here, so that a library merged into itself adds nothing, and goes to the
  // first one when this tree has only one.
  ChildSearch find_child(NodeIndex parent, NodeIndex o, NodeIndex first_sibling) const {
    const Move mv = same_move(other_.nodes[o].mv);
    std::size_t occurrence = 0;
    for (NodeIndex s = first_sibling; s != o && s != kNoNode; s = other_.nodes[s].next_sibling) {
      if (same_move(other_.nodes[s].mv) == mv) ++occurrence;
    }
    ChildSearch found;
    // Sibling links of a corrupt file can loop; no real list is longer than the arena.
    std::size_t seen = 0;
    for (NodeIndex c = tree_.nodes[parent].first_child; c != kNoNode && seen < tree_.nodes.size();
         c = tree_.nodes[c].next_sibling, ++seen) {
      found.last = c;
      if (same_move(tree_.nodes[c].mv) != mv) continue;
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
    const std::vector<RecordNode>& nodes = other_.nodes;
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
    const RecordNode& theirs = other_.nodes[o];
    const ChildSearch found = find_child(parent, o, first_sibling);
    if (found.match != kNoNode) {
      merge_texts(found.match, theirs.texts);
      return found.match;
    }
    RecordNode node;
    node.key = theirs.key;
    node.parent = parent;
    node.mv = theirs.mv;
    node.move_number = theirs.move_number;
    const NodeIndex added = tree_.append_node(node);
    if (found.last == kNoNode) {
      tree_.nodes[parent].first_child = added;
    } else {
      tree_.nodes[found.last].next_sibling = added;
    }
    // The reader leaves a move it could not place (an occupied point, row 15) with key
    // and move number 0 and out of the index; every placed move or pass has a number.
    if (node.key != 0 || node.move_number != 0) tree_.index_node(added);
    ++counts_.nodes_added;
    merge_texts(added, theirs.texts);
    return added;
  }

  void merge_texts(NodeIndex node, std::uint32_t their_texts) {
    const std::uint16_t their_comment = comment_half(their_texts);
    const std::uint16_t their_board_text = board_text_half(their_texts);
    const std::uint32_t ours = tree_.nodes[node].texts;
    if (their_comment != kNoText16 && other_.text_pool.contains(their_comment)) {
      const std::uint16_t our_comment = comment_half(ours);
      if (our_comment == kNoText16 || !tree_.text_pool.contains(our_comment)) {
        take_text(node, their_comment, TextHalf::Comment);
      } else if (tree_.text_pool.raw_bytes(our_comment) != other_.text_pool.raw_bytes(their_comment)) {
        join_comments(node, our_comment, their_comment);
      }
    }
    if (their_board_text != kNoText16 && other_.text_pool.contains(their_board_text)) {
      const std::uint16_t our_board_text = board_text_half(ours);
      if (our_board_text == kNoText16 || !tree_.text_pool.contains(our_board_text)) {
        take_text(node, their_board_text, TextHalf::BoardText);
      }
    }
  }

  // The tree's own setters empty the count cache each time; the merge does that once.
  void set_text(NodeIndex node, TextHalf field, std::uint16_t id) {
    std::uint32_t& texts = tree_.nodes[node].texts;
    texts = field == TextHalf::Comment ? pack_texts(id, board_text_half(texts)) : pack_texts(comment_half(texts), id);
    ++counts_.texts_added;
  }

  void take_text(NodeIndex node, std::uint16_t theirs, TextHalf field) {
    TextId& mapped = text_ids_[theirs];
    if (mapped == kUnmapped) mapped = tree_.text_pool.intern(other_.text_pool.raw_bytes(theirs));
    const std::uint16_t id = node_text_id(mapped);
    if (id != kNoText16) set_text(node, field, id);  // with no id left the node keeps what it had
  }

  void join_comments(NodeIndex node, std::uint16_t ours, std::uint16_t theirs) {
    const std::string_view our_bytes = tree_.text_pool.raw_bytes(ours);
    const std::string_view their_bytes = other_.text_pool.raw_bytes(theirs);
    std::string joined;
    if (has_byte_order_mark(our_bytes) || has_byte_order_mark(their_bytes)) {
      joined = encode_for_storage(decode_stored_text(our_bytes, encoding_) + '\n' +
                                      decode_stored_text(their_bytes, encoding_),
                                  encoding_);
    } else {
      joined.append(our_bytes).append(1, '\n').append(their_bytes);
    }
    const std::uint16_t id = node_text_id(tree_.text_pool.intern(joined));
    if (id != kNoText16) set_text(node, TextHalf::Comment, id);  // else keep ours rather than lose both
  }

  RecordTree& tree_;
  const RecordTree& other_;
  TextEncoding encoding_;
  std::vector<TextId> text_ids_;  // the other pool's ids as interned here
  MergeCounts counts_;
};

}  // namespace

bool merge_tree(RecordTree& tree, const RecordTree& other, MergeCounts& counts, TextEncoding encoding) {
  counts = {};
  if (tree.nodes.empty()) return false;
  if (other.nodes.empty()) return true;
  TreeMerger merger(tree, other, encoding);
  const std::size_t added = merger.count_new_nodes();
  if (tree.nodes.size() + added >= kNoNode) return false;
  // Room for everything at once: growing by doubling would, for a large merge, copy the
  // arena and the index several times and briefly hold both copies.
  tree.nodes.reserve(tree.nodes.size() + added);
  tree.position_index.reserve(tree.position_index.size() + added);
  counts = merger.merge();
  return true;
}

void recode_texts(RecordTree& tree, TextEncoding from, TextEncoding to) {
  if (from == to) return;
  const TextPool& old_pool = tree.text_pool;
  TextPool recoded;
  // Nodes hold 16-bit ids, so only the first 0xFFFF texts can be named at all.
  std::vector<std::uint16_t> new_ids(std::min<std::size_t>(old_pool.size(), kNoText16), kNoText16);
  for (TextId id = 0; id < new_ids.size(); ++id) {
    new_ids[id] = node_text_id(recoded.intern(encode_for_storage(decode_stored_text(old_pool.raw_bytes(id), from), to)));
  }
  const auto recoded_id = [&](std::uint16_t id) { return id < new_ids.size() ? new_ids[id] : kNoText16; };
  for (RecordNode& node : tree.nodes) {
    if (node.texts == kNoTexts) continue;
    node.texts = pack_texts(recoded_id(comment_half(node.texts)), recoded_id(board_text_half(node.texts)));
  }
  tree.text_pool = std::move(recoded);
}

}  // namespace morvane

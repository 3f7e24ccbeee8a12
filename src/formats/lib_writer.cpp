// Writing RenLib libraries, and the marked copy of the arena that saves one branch.
//
// Records go out in preorder with the same stack discipline the reader uses, so a
// written file reads back to the same tree. Texts are written as the bytes they were
// read or typed as.
#include <string_view>

#include "formats/lib_format.h"

namespace morvane {

namespace {

constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kInitialCapacity = 1 << 20;

// Links are followed only inside the arena; a link pointing outside it ends the list.
class WrittenNodes {
 public:
  explicit WrittenNodes(std::span<const RecordNode> nodes) : nodes_(nodes) {}

  bool is_written(NodeIndex i) const { return i < nodes_.size() && !nodes_[i].mv.is_deleted(); }

  // The first node of the sibling chain starting at `i` that is written.
  NodeIndex first_written_from(NodeIndex i) const {
    std::size_t steps = 0;
    while (i < nodes_.size() && !is_written(i) && steps++ < nodes_.size()) i = nodes_[i].next_sibling;
    return is_written(i) ? i : kNoNode;
  }
  NodeIndex first_written_child(NodeIndex i) const { return first_written_from(nodes_[i].first_child); }
  NodeIndex next_written_sibling(NodeIndex i) const { return first_written_from(nodes_[i].next_sibling); }

 private:
  std::span<const RecordNode> nodes_;
};

std::uint8_t position_byte(Move mv) {
  if (!mv.has_move()) return 0;
  return static_cast<std::uint8_t>((mv.x() + 1) | (mv.y() << 4));
}

// The text as a reader of the file will see it: it ends at its first NUL, since a NUL
// inside the field would end the text early and throw every later record out of line.
std::string_view text_of(const TextPool& pool, std::uint16_t id) {
  const std::string_view bytes = pool.raw_bytes(id);
  return bytes.substr(0, bytes.find('\0'));
}

void append_text_field(std::string& out, std::string_view text) {
  out.append(text);
  out.push_back('\0');
  if (text.size() % 2 == 0) out.push_back('\0');
}

bool names_text(const TextPool& pool, std::uint16_t id) { return id != kNoText16 && pool.contains(id); }

}  // namespace

std::string write_lib(std::span<const RecordNode> nodes, const TextPool& pool) {
  std::string out;
  out.reserve(kInitialCapacity);
  out.assign(kHeaderSize, '\0');
  if (nodes.empty()) return out;

  const WrittenNodes written(nodes);
  std::vector<NodeIndex> stack{kRootNode};
  // A sound tree writes each node once; corrupt links that loop stop here instead of
  // writing forever.
  std::size_t records = 0;
  while (!stack.empty() && records++ < nodes.size()) {
    const NodeIndex i = stack.back();
    const RecordNode& node = nodes[i];
    const NodeIndex child = written.first_written_child(i);
    const NodeIndex sibling = i == kRootNode ? kNoNode : written.next_written_sibling(i);
    const std::uint16_t comment = comment_half(node.texts);
    const std::uint16_t board_text = board_text_half(node.texts);
    const bool has_comment = names_text(pool, comment);
    const bool has_board_text = names_text(pool, board_text);

    std::uint8_t flags = 0;
    if (child == kNoNode) flags |= 0x40;
    if (sibling != kNoNode) flags |= 0x80;
    if (has_comment) flags |= 0x08;
    if (has_board_text) flags |= 0x01;
    out.push_back(static_cast<char>(i == kRootNode ? 0 : position_byte(node.mv)));
    out.push_back(static_cast<char>(flags));
    if (has_board_text) out.append(2, '\0');
    if (has_comment) append_text_field(out, text_of(pool, comment));
    if (has_board_text) append_text_field(out, text_of(pool, board_text));

    if (sibling != kNoNode) {
      stack.back() = sibling;
    } else {
      stack.pop_back();
    }
    if (child != kNoNode) stack.push_back(child);
  }
  return out;
}

std::vector<RecordNode> mark_branch(const RecordTree& tree, NodeIndex current) {
  std::vector<RecordNode> marked = tree.nodes;
  for (RecordNode& node : marked) node.mv = Move::deleted();
  const auto keep = [&](NodeIndex i) {
    if (i < marked.size()) marked[i].mv = tree.nodes[i].mv;
  };
  for (NodeIndex i : tree.collect_subtree(current)) keep(i);
  for (NodeIndex i : tree.ancestors(current)) keep(i);
  keep(kRootNode);
  return marked;
}

}  // namespace morvane

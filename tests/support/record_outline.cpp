#include "tests/support/record_outline.h"

namespace morvane {

namespace {

// What a reader of the written file gets back: the text ends at its first NUL, and an
// empty text is no text.
std::optional<std::string> text_or_none(const TextPool& pool, std::uint16_t id) {
  if (id == kNoText16 || !pool.contains(id)) return std::nullopt;
  const std::string_view bytes = pool.raw_bytes(id);
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace

std::vector<OutlineEntry> record_outline(std::span<const RecordNode> nodes, const TextPool& pool) {
  std::vector<OutlineEntry> outline;
  if (nodes.empty()) return outline;
  struct Pending {
    NodeIndex node;
    std::uint32_t depth;
  };
  std::vector<Pending> stack{{kRootNode, 0}};
  // Corrupt links could loop; a sound tree visits each node once.
  std::size_t visits = 0;
  while (!stack.empty()) {
    const Pending top = stack.back();
    stack.pop_back();
    if (top.node >= nodes.size()) continue;
    if (++visits > nodes.size()) break;
    const RecordNode& node = nodes[top.node];
    if (top.depth > 0 && node.mv.is_deleted()) {
      stack.push_back({node.next_sibling, top.depth});
      continue;
    }
    const bool has_move = top.depth > 0 && node.mv.has_move();
    outline.push_back({top.depth, has_move ? node.mv.bits : std::uint16_t{0xFFFF},
                       text_or_none(pool, comment_half(node.texts)), text_or_none(pool, board_text_half(node.texts)),
                       node.flags});
    if (top.depth > 0) stack.push_back({node.next_sibling, top.depth});
    stack.push_back({node.first_child, top.depth + 1});
  }
  return outline;
}

}  // namespace morvane

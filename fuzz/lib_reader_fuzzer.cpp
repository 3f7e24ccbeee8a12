// Any bytes given to the library reader: it must neither crash nor read outside the
// data, and what it builds must be a sound tree within the node limit.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/lib_format.h"

namespace {

void check_links(const morvane::RecordTree& tree, std::uint64_t max_nodes) {
  using morvane::kNoNode;
  if (tree.node_count() > max_nodes || tree.node_count() == 0) std::abort();
  const auto valid = [&](morvane::NodeIndex i) { return i == kNoNode || i < tree.node_count(); };
  for (const morvane::RecordNode& node : tree.nodes()) {
    if (!valid(node.parent) || !valid(node.first_child) || !valid(node.next_sibling) ||
        !valid(node.same_position_next)) {
      std::abort();
    }
  }
  // File order is preorder: children and later siblings always come after a node.
  for (morvane::NodeIndex i = 0; i < tree.node_count(); ++i) {
    const morvane::RecordNode& node = tree.nodes()[i];
    if ((node.first_child != kNoNode && node.first_child <= i) ||
        (node.next_sibling != kNoNode && node.next_sibling <= i)) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::uint64_t small_limit = size > 0 ? 1 + data[0] % 16 : 1;
  for (const std::uint64_t limit : {small_limit, std::uint64_t{1} << 20}) {
    const auto tree = morvane::read_lib(bytes, limit);
    if (tree.ok()) check_links(tree.value(), limit);
  }
  return 0;
}

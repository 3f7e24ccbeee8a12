// Any bytes given to the journal reader: it must neither crash nor read outside the data;
// what it reads must write back to the same entries, and replaying them on a small tree
// must leave every link of the tree inside its arena, however the entries lie.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/journal_format.h"

namespace {

void check_links(const morvane::RecordTree& tree) {
  using morvane::kNoNode;
  const auto valid = [&](morvane::NodeIndex i) { return i == kNoNode || i < tree.node_count(); };
  for (const morvane::RecordNode& node : tree.nodes) {
    if (!valid(node.parent) || !valid(node.first_child) || !valid(node.next_sibling) ||
        !valid(node.same_position_next)) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<morvane::JournalContents> contents = morvane::read_journal(bytes);
  if (!contents) return 0;
  if (contents->entry_ends.size() != contents->entries.size()) std::abort();

  // What was read writes back to itself.
  std::string again = morvane::encode_journal_header(contents->header);
  for (const morvane::JournalEntry& entry : contents->entries) again += morvane::encode_journal_entry(entry);
  const std::optional<morvane::JournalContents> reread =
      morvane::read_journal({reinterpret_cast<const std::uint8_t*>(again.data()), again.size()});
  if (!reread || reread->header != contents->header || reread->entries != contents->entries) std::abort();

  morvane::RecordTree tree = morvane::RecordTree::root_only();
  tree.add_child(morvane::kRootNode, 7, 7, 1);
  tree.add_child(morvane::kRootNode, 8, 8, 2);
  for (const morvane::JournalEntry& entry : contents->entries) {
    if (!morvane::apply_tree_change(tree, entry.change)) break;
    check_links(tree);
    if (tree.node_count() > (1u << 20)) break;
  }
  return 0;
}

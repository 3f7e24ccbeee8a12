// Any bytes given to the journal reader: it must neither crash nor read outside the data;
// what it reads must write back to the same entries, and replaying them on a small tree
// must leave every link of the tree inside its arena, however the entries lie. Each change
// replayed is taken back by the restore made before it (whether it applied or not), which
// must give back the tree node for node, and then made again.
//
// Random bytes rarely carry a right checksum, so an input that begins with 'F' is a list
// of payloads instead (each a 16-bit length, then its bytes), framed here with their
// lengths and checksums: that way the fuzzer reaches what lies behind the frames.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/journal_format.h"

namespace {

void check_links(const morvane::RecordTree& tree) {
  using morvane::kNoNode;
  const auto valid = [&](morvane::NodeIndex i) { return i == kNoNode || i < tree.node_count(); };
  for (const morvane::RecordNode& node : tree.nodes()) {
    if (!valid(node.parent) || !valid(node.first_child) || !valid(node.next_sibling) ||
        !valid(node.same_position_next)) {
      std::abort();
    }
  }
}

// The tree as a restore must give it back.
struct TreeState {
  std::vector<morvane::RecordNode> nodes;
  std::vector<std::string> texts;
  std::vector<morvane::NodeIndex> heads;  // of each node's position
  std::size_t positions = 0;
  std::size_t live = 0;
  bool operator==(const TreeState&) const = default;
};

TreeState state_of(const morvane::RecordTree& tree, const std::vector<morvane::RecordNode>& keyed) {
  TreeState s{{tree.nodes().begin(), tree.nodes().end()}, {}, {}, tree.position_index().size(), tree.live_node_count()};
  for (morvane::TextId id = 0; id < tree.text_pool().size(); ++id) s.texts.emplace_back(tree.text_pool().raw_bytes(id));
  for (const morvane::RecordNode& node : keyed) s.heads.push_back(tree.position_index().find(node.key));
  return s;
}

// The payloads of an 'F' input, each framed as the writer frames it.
std::string framed_payloads(std::span<const std::uint8_t> rest) {
  std::string out;
  while (rest.size() >= 2) {
    const std::size_t length = std::min<std::size_t>(rest[0] | rest[1] << 8, rest.size() - 2);
    const std::span<const std::uint8_t> payload = rest.subspan(2, length);
    const std::uint32_t crc = morvane::crc32_of(payload);
    for (const std::uint32_t word : {static_cast<std::uint32_t>(length), crc}) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(word >> (8 * i)));
    }
    out.append(reinterpret_cast<const char*>(payload.data()), payload.size());
    rest = rest.subspan(2 + length);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  std::string framed;
  if (size > 0 && data[0] == 'F') {
    framed = framed_payloads(bytes.subspan(1));
    bytes = {reinterpret_cast<const std::uint8_t*>(framed.data()), framed.size()};
  }
  const std::optional<morvane::JournalContents> contents = morvane::read_journal(bytes);
  if (!contents) return 0;
  if (contents->entry_ends.size() != contents->entries.size()) std::abort();

  // What was read writes back to itself.
  std::string again = morvane::encode_journal_header(contents->header);
  for (const morvane::JournalEntry& entry : contents->entries) again += morvane::encode_journal_entry(entry);
  const std::optional<morvane::JournalContents> reread =
      morvane::read_journal({reinterpret_cast<const std::uint8_t*>(again.data()), again.size()});
  if (!reread || reread->header != contents->header || reread->entries != contents->entries) std::abort();

  morvane::RecordTreeBuilder start(morvane::RecordTree::root_only());
  start.add_child(morvane::kRootNode, 7, 7, 1);
  start.add_child(morvane::kRootNode, 8, 8, 2);
  morvane::RecordTree tree = std::move(start).finish();
  for (const morvane::JournalEntry& entry : contents->entries) {
    const std::optional<morvane::RestoreChange> restore = morvane::restore_before(tree, entry.change);
    const std::vector<morvane::RecordNode> before_nodes(tree.nodes().begin(), tree.nodes().end());
    const TreeState before = restore ? state_of(tree, before_nodes) : TreeState{};
    const bool applied = morvane::apply_tree_change(tree, entry.change);
    if (restore) {
      if (!morvane::apply_tree_change(tree, *restore) || !(state_of(tree, before_nodes) == before)) std::abort();
      if (applied && !morvane::apply_tree_change(tree, entry.change)) std::abort();
    }
    if (!applied) break;
    check_links(tree);
    if (tree.node_count() > (1u << 20)) break;
  }
  return 0;
}

// Merging one library read from the input into another: the merged tree must read back
// from its own file with the same keys and move numbers its nodes were given (as the
// reader would have given them), and merging it into itself must add nothing.
//
// The first byte says where the input splits into the two libraries.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/tree_merge.h"
#include "formats/lib_format.h"
#include "tests/support/record_outline.h"

namespace {

constexpr std::uint64_t kLimit = std::uint64_t{1} << 16;

void fail(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

morvane::Result<morvane::RecordTree> read(std::span<const std::uint8_t> bytes) {
  return morvane::read_lib(bytes, kLimit);
}

morvane::Result<morvane::RecordTree> read(const std::string& bytes) {
  return read(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const std::size_t split = rest.size() * data[0] / 255;
  auto ours = read(rest.first(split));
  auto theirs = read(rest.subspan(split));
  if (!ours.ok() || !theirs.ok()) return 0;

  morvane::RecordTree& tree = ours.value();
  const std::size_t nodes_before = tree.node_count();
  morvane::MergeCounts counts;
  if (!morvane::merge_tree(tree, theirs.value(), counts)) fail("merge refused");
  if (tree.node_count() != nodes_before + counts.nodes_added) fail("node count does not add up");

  const std::string written = morvane::write_lib(tree.nodes(), tree.text_pool());
  auto back = read(written);
  if (!back.ok()) fail("merged library does not read back");
  const morvane::RecordTree& reread = back.value();
  if (morvane::record_outline(tree.nodes(), tree.text_pool()) != morvane::record_outline(reread.nodes(), reread.text_pool())) {
    fail("merged tree differs from its file");
  }
  const std::vector<morvane::NodeIndex> merged_order = tree.collect_subtree(morvane::kRootNode);
  const std::vector<morvane::NodeIndex> read_order = reread.collect_subtree(morvane::kRootNode);
  if (merged_order.size() != read_order.size()) fail("reachable nodes differ");
  for (std::size_t i = 0; i < merged_order.size(); ++i) {
    const morvane::RecordNode& got = tree.nodes()[merged_order[i]];
    const morvane::RecordNode& want = reread.nodes()[read_order[i]];
    if (got.key != want.key || got.move_number != want.move_number) fail("a merged node is keyed otherwise");
  }

  auto again = read(written);
  if (!morvane::merge_tree(tree, again.value(), counts)) fail("second merge refused");
  if (counts.nodes_added != 0 || counts.texts_added != 0) fail("merging a tree into itself added something");
  return 0;
}

// The database reader on anything: plain data, the same wrapped in an LZ4 frame, or a
// frame made of the raw input. The first byte chooses. Whatever it reads, the tree's
// links stay inside the arena and the writer can write it.
#include <lz4frame.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/db_format.h"
#include "tests/support/db_bytes.h"

namespace {

// Aborting makes the fuzzer record the input as a crash. Unlike assert, the check stays in when
// NDEBUG is defined.
void require(bool condition, const char* what) {
  if (!condition) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
  }
}

// The buffer starts at the bound for this content size, so the frame fits, and is then cut to the
// size actually written.
std::vector<std::uint8_t> in_a_frame(std::span<const std::uint8_t> content) {
  LZ4F_preferences_t preferences{};
  std::vector<std::uint8_t> frame(LZ4F_compressFrameBound(content.size(), &preferences));
  const std::size_t size = LZ4F_compressFrame(frame.data(), frame.size(), content.data(), content.size(), &preferences);
  require(!LZ4F_isError(size), "compression failed");
  frame.resize(size);
  return frame;
}

void check(const morvane::RecordTree& tree) {
  // kNoNode is a valid link meaning none; any other value must index the arena.
  const auto inside = [&](morvane::NodeIndex n) { return n == morvane::kNoNode || n < tree.node_count(); };
  for (const morvane::RecordNode& node : tree.nodes()) {
    require(inside(node.parent) && inside(node.first_child) && inside(node.next_sibling) &&
                inside(node.same_position_next),
            "link outside the arena");
    require(!node.mv.has_move() || node.mv.on_board(), "a move off the board");
  }
  for (const morvane::UnlinkedPosition& position : tree.unlinked_positions()) {
    // Here kNoNode gets no exception, unlike the links above: an unlinked position has to name an
    // existing node.
    require(position.node < tree.node_count(), "unlinked position names no node");
  }
  const std::string written =
      morvane::write_db(tree.nodes(), tree.text_pool(), morvane::TextEncoding::UTF8, tree.unlinked_positions());
  require(written.size() >= 4, "written database too short");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::uint64_t kLimit = 1 << 16;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::vector<std::uint8_t> input;
  // The first byte picks the wrapping by its remainder on 3 and the encoding by its remainder on
  // 5, so all 15 pairs can occur: 7 gives a compressed frame and encoding value 2.
  switch (data[0] % 3) {
    case 0: input.assign(rest.begin(), rest.end()); break;
    case 1: input = in_a_frame(rest); break;
    default:
      // Only the number that opens an LZ4 frame is supplied; the rest is raw input, so malformed
      // frames get past the first check.
      input = {0x04, 0x22, 0x4D, 0x18};
      input.insert(input.end(), rest.begin(), rest.end());
      break;
  }
  const auto tree = morvane::read_db(input, kLimit, static_cast<morvane::TextEncoding>(data[0] % 5));
  // Refusing the input is an acceptable outcome; only a tree the reader accepted is checked.
  if (tree.ok()) check(tree.value());
  return 0;
}

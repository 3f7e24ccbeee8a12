// Writing RenLib libraries.
//
// Records go out in preorder with the same stack discipline the reader uses, so a
// written file reads back to the same tree. Texts are written as the bytes they were
// read or typed as, a node's own flags (its marks) as the reader found them: a library
// saved unchanged gives back its input, with a root record in front where it had none.
#include <algorithm>
#include <string_view>
#include <vector>

#include "formats/lib_format.h"

namespace morvane {

namespace {

constexpr std::size_t kInitialCapacity = 1 << 20;

// Links are followed only inside the arena; a link pointing outside it ends the list.
class WrittenNodes {
 public:
  WrittenNodes(std::span<const RecordNode> nodes, const std::vector<bool>* branch) : nodes_(nodes), branch_(branch) {}

  // The first node of the sibling chain starting at `i` that is written.
  NodeIndex first_written_from(NodeIndex i) const {
    if (i < nodes_.size() && written(i)) return i;
    return first_written_after_skipping(i);
  }

 private:
  bool written(NodeIndex i) const {
    return !nodes_[i].mv.is_deleted() && (branch_ == nullptr || (i < branch_->size() && (*branch_)[i]));
  }

  NodeIndex first_written_after_skipping(NodeIndex i) const {
    // A sibling chain that loops among skipped nodes must still end.
    for (std::size_t steps = 0; i < nodes_.size() && steps <= nodes_.size(); ++steps) {
      if (written(i)) return i;
      i = nodes_[i].next_sibling;
    }
    return kNoNode;
  }

  std::span<const RecordNode> nodes_;
  const std::vector<bool>* branch_;
};

// The output with a write pointer: records are appended byte by byte, and checking the
// room once per record keeps that cheap.
class OutputBytes {
 public:
  explicit OutputBytes(LibVersion version) : bytes_(kInitialCapacity, '\0') {
    std::copy(kLibHeader.begin(), kLibHeader.end(), bytes_.begin());
    bytes_[kLibVersionAt] = static_cast<char>(version.major);
    bytes_[kLibVersionAt + 1] = static_cast<char>(version.minor);
    at_ = kLibHeaderSize;
  }

  char* room_for(std::size_t count) {
    if (bytes_.size() - at_ < count) bytes_.resize(std::max(bytes_.size() * 2, at_ + count));
    return bytes_.data() + at_;
  }
  void advance_to(const char* end) { at_ = static_cast<std::size_t>(end - bytes_.data()); }
  std::string finish() && {
    bytes_.resize(at_);
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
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

bool names_text(const TextPool& pool, std::uint16_t id) { return id != kNoText16 && pool.contains(id); }

char* put_text_field(char* at, std::string_view text) {
  at = std::copy(text.begin(), text.end(), at);
  *at++ = '\0';
  if (text.size() % 2 == 0) *at++ = '\0';
  return at;
}

// A record with texts; rare, so kept off the common path.
char* put_record_with_texts(OutputBytes& out, std::uint8_t position, std::uint8_t flags, std::uint32_t texts,
                            const TextPool& pool) {
  const bool has_comment = names_text(pool, comment_half(texts));
  const bool has_board = names_text(pool, board_text_half(texts));
  const std::string_view comment = has_comment ? text_of(pool, comment_half(texts)) : std::string_view();
  const std::string_view board = has_board ? text_of(pool, board_text_half(texts)) : std::string_view();
  char* at = out.room_for(4 + (comment.size() + 2) + (board.size() + 2));
  *at++ = static_cast<char>(position);
  *at++ = static_cast<char>(flags | (has_comment ? kLibFlagComment : 0) | (has_board ? kLibFlagBoardText : 0));
  if (has_board) at = std::copy(kLibBoardTextExtension.begin(), kLibBoardTextExtension.end(), at);
  if (has_comment) at = put_text_field(at, comment);
  if (has_board) at = put_text_field(at, board);
  return at;
}

}  // namespace

std::string write_lib(std::span<const RecordNode> nodes, const TextPool& pool, LibVersion version,
                      const std::vector<bool>* branch) {
  OutputBytes out(version);
  if (nodes.empty()) return std::move(out).finish();

  const WrittenNodes written(nodes, branch);
  std::vector<NodeIndex> stack;
  stack.reserve(256);
  stack.push_back(kRootNode);
  // A sound tree writes each node once; corrupt links that loop stop here instead of
  // writing forever.
  std::size_t records = 0;
  while (!stack.empty() && records++ < nodes.size()) {
    const NodeIndex i = stack.back();
    const RecordNode& node = nodes[i];
    const NodeIndex child = written.first_written_from(node.first_child);
    const NodeIndex sibling = i == kRootNode ? kNoNode : written.first_written_from(node.next_sibling);

    const std::uint8_t position = i == kRootNode ? 0 : position_byte(node.mv);
    const auto flags = static_cast<std::uint8_t>((child == kNoNode ? kLibFlagNoChild : 0) |
                                                 (sibling != kNoNode ? kLibFlagSibling : 0) |
                                                 (node.flags & kLibNodeFlags));
    char* at = nullptr;
    if (node.texts == kNoTexts) {
      at = out.room_for(2);
      *at++ = static_cast<char>(position);
      *at++ = static_cast<char>(flags);
    } else {
      at = put_record_with_texts(out, position, flags, node.texts, pool);
    }
    out.advance_to(at);

    if (sibling != kNoNode) {
      stack.back() = sibling;
    } else {
      stack.pop_back();
    }
    if (child != kNoNode) stack.push_back(child);
  }
  return std::move(out).finish();
}

}  // namespace morvane

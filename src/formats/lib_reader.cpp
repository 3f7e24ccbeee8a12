// Reading RenLib libraries.
//
// [SECTION] The cursor: every byte is read through it, so no field length in the file can
//           make the reader look past the data.
// [SECTION] Records: one record becomes one node.
// [SECTION] The walk: links, keys and move numbers in file (pre)order, with an explicit
//           stack so that very long lines cannot exhaust the call stack.
#include <algorithm>
#include <bitset>
#include <cstring>
#include <optional>
#include <string_view>

#include "formats/lib_format.h"

namespace morvane {

namespace {

constexpr std::size_t kHeaderSize = 20;
constexpr std::uint8_t kFlagSibling = 0x80;
constexpr std::uint8_t kFlagNoChild = 0x40;
constexpr std::uint8_t kFlagComment = 0x08;
constexpr std::uint8_t kFlagBoardText = 0x01;

// [SECTION] The cursor

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - position_; }
  void seek(std::size_t position) { position_ = std::min(position, bytes_.size()); }
  // After a broken record nothing later in the file can be trusted to line up.
  void exhaust() { position_ = bytes_.size(); }

  bool read_pair(std::uint8_t& first, std::uint8_t& second) {
    if (remaining() < 2) return false;
    first = bytes_[position_];
    second = bytes_[position_ + 1];
    position_ += 2;
    return true;
  }

  bool skip(std::size_t count) {
    if (remaining() < count) return false;
    position_ += count;
    return true;
  }

  // A NUL-terminated text padded to an even length. The padding byte may be missing at
  // the very end of the data; the NUL may not.
  std::optional<std::string_view> read_padded_text() {
    const std::uint8_t* start = bytes_.data() + position_;
    const void* nul = std::memchr(start, 0, remaining());
    if (nul == nullptr) return std::nullopt;
    const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - start);
    seek(position_ + length + ((length & 1) ? 1 : 2));
    return std::string_view(reinterpret_cast<const char*>(start), length);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// [SECTION] Records

struct RecordBits {
  NodeIndex node = kNoNode;
  bool has_child = false;
  bool has_sibling = false;
};

Move move_of_position_byte(std::uint8_t position) {
  if (position == 0) return Move::none();
  const auto x = static_cast<std::uint8_t>((position & 0x0F) - 1);  // low nibble 0 wraps to 0xFF: no move
  return Move{static_cast<std::uint16_t>(((position >> 4) << 8) | x)};
}

class LibReader {
 public:
  LibReader(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes)
      : bytes_(bytes), cursor_(bytes), max_nodes_(max_nodes) {}

  Result<RecordTree> read();

 private:
  struct WalkItem {
    NodeIndex node;
    bool leaving;
    bool has_child;
    bool has_sibling;
    bool placed;  // entering the node placed a stone or passed
  };

  Result<RecordBits> read_record();
  std::uint16_t intern_text(std::string_view text);
  void reserve_for(std::span<const std::uint8_t> bytes);
  void enter(const WalkItem& item);
  void leave(const WalkItem& item);
  // Reads the next record as a child of `parent` and schedules entering it; kNoNode when
  // reading has ended.
  NodeIndex read_linked_record(NodeIndex parent);

  std::span<const std::uint8_t> bytes_;
  ByteCursor cursor_;
  std::uint64_t max_nodes_;
  RecordTree tree_;
  std::vector<WalkItem> stack_;
  SymmetricKeys keys_{};
  std::bitset<kPointCount> occupied_;
  int move_counter_ = 0;
};

Result<RecordBits> LibReader::read_record() {
  if (tree_.nodes.size() >= max_nodes_) return IoError{ErrorKind::Other, "NODE_LIMIT_REACHED"};
  std::uint8_t position = 0;
  std::uint8_t flags = 0;
  std::uint16_t comment = kNoText16;
  std::uint16_t board_text = kNoText16;
  bool complete = cursor_.read_pair(position, flags);
  if (complete && (flags & kFlagBoardText)) complete = cursor_.skip(2);
  if (complete && (flags & kFlagComment)) {
    const auto text = cursor_.read_padded_text();
    complete = text.has_value();
    if (complete) comment = intern_text(*text);
  }
  if (complete && (flags & kFlagBoardText)) {
    const auto text = cursor_.read_padded_text();
    complete = text.has_value();
    if (complete) board_text = intern_text(*text);
  }
  if (!complete) {
    cursor_.exhaust();
    return IoError::eof();
  }
  RecordNode node;
  node.mv = move_of_position_byte(position);
  node.texts = pack_texts(comment, board_text);
  return RecordBits{tree_.append_node(node), (flags & kFlagNoChild) == 0, (flags & kFlagSibling) != 0};
}

std::uint16_t LibReader::intern_text(std::string_view text) {
  if (text.empty()) return kNoText16;
  return node_text_id(tree_.text_pool.intern(text));
}

// Every record takes at least two bytes and texts are rare, so one quick pass over the
// record framing gives a node count that is never too small and rarely too large. Sizing
// the arena and the index once avoids growing them by copying, which for the largest
// libraries would briefly hold both copies in memory.
void LibReader::reserve_for(std::span<const std::uint8_t> bytes) {
  ByteCursor scan(bytes);
  scan.seek(kHeaderSize);
  std::uint64_t records = 0;
  std::size_t text_bytes = 0;
  std::size_t texts = 0;
  std::uint8_t position = 0;
  std::uint8_t flags = 0;
  while (records < max_nodes_ && scan.read_pair(position, flags)) {
    ++records;
    if ((flags & (kFlagComment | kFlagBoardText)) == 0) continue;
    if ((flags & kFlagBoardText) && !scan.skip(2)) break;
    const int fields = ((flags & kFlagComment) ? 1 : 0) + ((flags & kFlagBoardText) ? 1 : 0);
    for (int i = 0; i < fields; ++i) {
      const auto text = scan.read_padded_text();
      if (!text) return;
      text_bytes += text->size();
      ++texts;
    }
  }
  const std::uint64_t nodes = std::min<std::uint64_t>(records + 1, max_nodes_);
  tree_.nodes.reserve(static_cast<std::size_t>(nodes));
  tree_.position_index.reserve(static_cast<std::size_t>(nodes));
  tree_.text_pool.reserve(text_bytes, texts);
}

NodeIndex LibReader::read_linked_record(NodeIndex parent) {
  const auto record = read_record();
  if (!record) return kNoNode;
  const RecordBits bits = record.value();
  tree_.nodes[bits.node].parent = parent;
  stack_.push_back({bits.node, false, bits.has_child, bits.has_sibling, false});
  return bits.node;
}

void LibReader::enter(const WalkItem& item) {
  const ZobristKeys& zobrist = ZobristKeys::instance();
  RecordNode& node = tree_.nodes[item.node];
  bool placed = false;
  if (!node.mv.has_move()) {
    placed = true;  // a pass counts as a move
  } else if (node.mv.on_board()) {
    const int point = node.mv.x() + kBoardSize * node.mv.y();
    if (!occupied_[point]) {
      occupied_[point] = true;
      const auto color = static_cast<Color>(move_counter_ & 1);
      for (Symmetry t = 0; t < kSymmetryCount; ++t) keys_[t] ^= zobrist.symmetric(point, t, color);
      placed = true;
    }
  }
  if (placed) {
    ++move_counter_;
    node.move_number = static_cast<std::uint8_t>(move_counter_);
    node.key = canonical(keys_);
    tree_.index_node(item.node);
  }
  stack_.push_back({item.node, true, item.has_child, item.has_sibling, placed});
  if (item.has_child) {
    const NodeIndex child = read_linked_record(item.node);
    if (child != kNoNode) tree_.nodes[item.node].first_child = child;
  }
}

void LibReader::leave(const WalkItem& item) {
  if (item.placed) {
    --move_counter_;
    const Move mv = tree_.nodes[item.node].mv;
    if (mv.has_move()) {
      const int point = mv.x() + kBoardSize * mv.y();
      occupied_[point] = false;
      const auto color = static_cast<Color>(move_counter_ & 1);
      const ZobristKeys& zobrist = ZobristKeys::instance();
      for (Symmetry t = 0; t < kSymmetryCount; ++t) keys_[t] ^= zobrist.symmetric(point, t, color);
    }
  }
  if (item.has_sibling) {
    const NodeIndex sibling = read_linked_record(tree_.nodes[item.node].parent);
    if (sibling != kNoNode) tree_.nodes[item.node].next_sibling = sibling;
  }
}

Result<RecordTree> LibReader::read() {
  if (bytes_.size() < kHeaderSize) return IoError::eof();
  cursor_.seek(kHeaderSize);
  tree_ = RecordTree::root_only();
  reserve_for(bytes_);
  stack_.reserve(1024);

  const auto first = read_record();
  if (!first) return first.error();
  const RecordBits bits = first.value();
  if (!tree_.nodes[bits.node].mv.has_move()) {
    // A leading record without a move stands for the root itself.
    tree_.nodes[kRootNode].texts = tree_.nodes[bits.node].texts;
    tree_.nodes.pop_back();
    if (bits.has_child) {
      const NodeIndex child = read_linked_record(kRootNode);
      if (child != kNoNode) tree_.nodes[kRootNode].first_child = child;
    }
  } else {
    tree_.nodes[bits.node].parent = kRootNode;
    tree_.nodes[kRootNode].first_child = bits.node;
    stack_.push_back({bits.node, false, bits.has_child, bits.has_sibling, false});
  }

  while (!stack_.empty()) {
    const WalkItem item = stack_.back();
    stack_.pop_back();
    if (item.leaving) {
      leave(item);
    } else {
      enter(item);
    }
  }
  return std::move(tree_);
}

}  // namespace

Result<RecordTree> read_lib(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes) {
  LibReader reader(bytes, max_nodes);
  return reader.read();
}

}  // namespace morvane

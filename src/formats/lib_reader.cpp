// Reading RenLib libraries.
//
// [SECTION] The cursor: every byte is read through formats/byte_cursor.h, so no field
//           length in the file can make the reader look past the data.
// [SECTION] Records: one record becomes one node.
// [SECTION] The walk: links, keys and move numbers in file (pre)order, with an explicit
//           stack so that very long lines cannot exhaust the call stack.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "formats/byte_cursor.h"
#include "formats/lib_format.h"
#include "formats/position_indexer.h"
#include "formats/stone_keys.h"

// read_record runs once per node from three places; its common case is a few
// instructions that should not pay for a call.
#if defined(__GNUC__)
#define MORVANE_ALWAYS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define MORVANE_ALWAYS_INLINE __forceinline
#else
#define MORVANE_ALWAYS_INLINE inline
#endif

namespace morvane {

namespace {

// [SECTION] The cursor

// A record's first two bytes: the move's position, then its flags.
MORVANE_ALWAYS_INLINE bool read_record_head(ByteCursor& cursor, std::uint8_t& position, std::uint8_t& flags) {
  std::uint16_t head = 0;
  if (!cursor.read_u16(head)) return false;
  position = static_cast<std::uint8_t>(head & 0xFF);
  flags = static_cast<std::uint8_t>(head >> 8);
  return true;
}

// A NUL-terminated text padded to an even length. The padding byte may be missing at the
// very end of the data; the NUL may not.
std::optional<std::string_view> read_padded_text(ByteCursor& cursor) {
  const std::optional<std::string_view> text = cursor.read_nul_terminated();
  if (text && text->size() % 2 == 0) cursor.seek(cursor.position() + 1);
  return text;
}

// [SECTION] Records

struct RecordBits {
  NodeIndex node = kNoNode;
  std::uint8_t flags = kLibFlagNoChild;

  bool has_child() const { return (flags & kLibFlagNoChild) == 0; }
  bool has_sibling() const { return (flags & kLibFlagSibling) != 0; }
};

constexpr Move move_of_position_byte(std::uint8_t position) {
  if (position == 0) return Move::none();
  const auto x = static_cast<std::uint8_t>((position & 0x0F) - 1);  // low nibble 0 wraps to 0xFF: no move
  return Move{static_cast<std::uint16_t>(((position >> 4) << 8) | x)};
}

// The same for all 256 bytes, looked up once per record.
struct PositionMoves {
  std::array<Move, 256> moves;
  constexpr PositionMoves() : moves() {
    for (int b = 0; b < 256; ++b) moves[b] = move_of_position_byte(static_cast<std::uint8_t>(b));
  }
};
constexpr PositionMoves kPositionMoves;

struct FramingCounts {
  std::uint64_t records = 0;
  std::size_t text_bytes = 0;
  std::size_t texts = 0;
};

// Records and texts as far as the framing holds, counting at most `max_records` records.
FramingCounts count_framing(std::span<const std::uint8_t> bytes, std::uint64_t max_records) {
  ByteCursor scan(bytes);
  scan.seek(kLibHeaderSize);
  FramingCounts counts;
  std::uint8_t position = 0;
  std::uint8_t flags = 0;
  while (counts.records < max_records && read_record_head(scan, position, flags)) {
    ++counts.records;
    if ((flags & (kLibFlagComment | kLibFlagBoardText)) == 0) continue;
    if ((flags & kLibFlagBoardText) && !scan.skip(2)) break;
    const int fields = ((flags & kLibFlagComment) ? 1 : 0) + ((flags & kLibFlagBoardText) ? 1 : 0);
    for (int i = 0; i < fields; ++i) {
      const auto text = read_padded_text(scan);
      if (!text) return counts;
      counts.text_bytes += text->size();
      ++counts.texts;
    }
  }
  return counts;
}

class LibReader {
 public:
  LibReader(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes, const WorkProgress& progress)
      : bytes_(bytes), cursor_(bytes), max_nodes_(max_nodes), key_rows_(KeyRows::instance()), progress_(progress) {}

  Result<RecordTree> read();
  // Whether a read wanted a record and found the data ended.
  bool ended_early() const { return ended_early_; }

 private:
  // The walk keeps only leave items: an entered node's first child, and a left node's
  // next sibling, are entered straight away, exactly as if they had been pushed and
  // popped again.
  struct LeaveItem {
    NodeIndex node;
    bool has_sibling;
    bool placed;  // entering the node placed a stone or passed
  };

  // One record at the read position, appended as a node; false (with the reason kept in
  // failure_) when reading has ended.
  bool read_record(RecordBits& out);
  // The comment and board-text fields of a record whose flags announce them.
  bool read_texts(std::uint8_t flags, std::uint32_t& texts);
  // A record cut short ends all reading: nothing after it can be trusted to line up.
  bool fail_record();
  // Reports how far reading got; false, ending reading, when asked to stop.
  bool go_on();
  std::uint16_t intern_text(std::string_view text);
  // Sizes the arena, text pool and index, and starts indexing.
  void prepare_for(std::span<const std::uint8_t> bytes);
  // Places the node's move, keys and indexes it, and schedules leaving it.
  void enter(const RecordBits& item);
  // Takes the node's move off the board again.
  void leave(const LeaveItem& item);
  void toggle_stone(int point, int color) { keys_.toggle(key_rows_.row(point, static_cast<Color>(color))); }

  std::span<const std::uint8_t> bytes_;
  ByteCursor cursor_;
  std::uint64_t max_nodes_;
  const KeyRows& key_rows_;
  RecordTreeBuilder tree_;
  std::vector<LeaveItem> stack_;
  std::optional<PositionIndexer> indexer_;
  RunningKeys keys_;
  std::array<bool, kPointCount> occupied_{};
  int move_counter_ = 0;
  IoError failure_;
  WorkProgress progress_;
  bool ended_early_ = false;
};

// Nodes read between two looks at the progress.
constexpr std::size_t kNodesPerReport = std::size_t{1} << 16;

MORVANE_ALWAYS_INLINE bool LibReader::read_record(RecordBits& out) {
  if (tree_.nodes().size() >= max_nodes_) {
    failure_ = IoError{ErrorKind::NodeLimit, "NODE_LIMIT_REACHED"};
    return false;
  }
  std::uint8_t position = 0;
  std::uint8_t flags = 0;
  if (!read_record_head(cursor_, position, flags)) return fail_record();
  std::uint32_t texts = kNoTexts;
  if ((flags & (kLibFlagComment | kLibFlagBoardText)) && !read_texts(flags, texts)) return fail_record();
  RecordNode& node = tree_.nodes().emplace_back();
  node.mv = kPositionMoves.moves[position];
  node.texts = texts;
  node.flags = flags & kLibNodeFlags;
  out = {static_cast<NodeIndex>(tree_.nodes().size() - 1), flags};
  return tree_.nodes().size() % kNodesPerReport != 0 || go_on();
}

bool LibReader::go_on() {
  if (progress_.stop_asked()) {
    failure_ = IoError::stopped();
    return false;
  }
  progress_.report(0.9 * static_cast<double>(cursor_.position()) / static_cast<double>(bytes_.size()));
  return true;
}

bool LibReader::fail_record() {
  cursor_.skip_to_end();
  failure_ = IoError::eof();
  ended_early_ = true;
  return false;
}

bool LibReader::read_texts(std::uint8_t flags, std::uint32_t& texts) {
  std::uint16_t comment = kNoText16;
  std::uint16_t board_text = kNoText16;
  if ((flags & kLibFlagBoardText) && !cursor_.skip(2)) return false;
  if (flags & kLibFlagComment) {
    const auto text = read_padded_text(cursor_);
    if (!text) return false;
    comment = intern_text(*text);
  }
  if (flags & kLibFlagBoardText) {
    const auto text = read_padded_text(cursor_);
    if (!text) return false;
    board_text = intern_text(*text);
  }
  texts = pack_texts(comment, board_text);
  return true;
}

std::uint16_t LibReader::intern_text(std::string_view text) {
  if (text.empty()) return kNoText16;
  return node_text_id(tree_.text_pool().intern(text));
}

// Every record takes at least two bytes and texts are rare, so one quick pass over the
// record framing gives a node count that is never too small and rarely too large. Sizing
// the arena and the index once avoids growing them by copying, which for the largest
// libraries would briefly hold both copies in memory.
void LibReader::prepare_for(std::span<const std::uint8_t> bytes) {
  const FramingCounts counts = count_framing(bytes, max_nodes_);
  const auto nodes = static_cast<std::size_t>(std::min<std::uint64_t>(counts.records + 1, max_nodes_));
  tree_.nodes().reserve(nodes);
  tree_.text_pool().reserve(counts.text_bytes, counts.texts);
  indexer_.emplace(tree_, nodes);
}

void LibReader::enter(const RecordBits& item) {
  RecordNode& node = tree_.nodes()[item.node];
  bool placed = false;
  if (!node.mv.has_move()) {
    placed = true;  // a pass counts as a move
  } else if (node.mv.on_board()) {
    const int point = node.mv.x() + kBoardSize * node.mv.y();
    if (!occupied_[point]) {
      occupied_[point] = true;
      toggle_stone(point, move_counter_ & 1);
      placed = true;
    }
  }
  if (placed) {
    ++move_counter_;
    node.move_number = static_cast<std::uint8_t>(move_counter_);
    node.key = keys_.canonical();
    indexer_->add(item.node, node.key);
  }
  stack_.push_back({item.node, item.has_sibling(), placed});
}

void LibReader::leave(const LeaveItem& item) {
  const RecordNode& node = tree_.nodes()[item.node];
  if (item.placed) {
    --move_counter_;
    if (node.mv.has_move()) {
      const int point = node.mv.x() + kBoardSize * node.mv.y();
      occupied_[point] = false;
      toggle_stone(point, move_counter_ & 1);
    }
  }
}

Result<RecordTree> LibReader::read() {
  if (bytes_.size() < kLibHeaderSize) return IoError::eof();
  cursor_.seek(kLibHeaderSize);
  tree_ = RecordTreeBuilder(RecordTree::root_only());
  prepare_for(bytes_);
  stack_.reserve(1024);

  RecordBits next;
  if (!read_record(next)) return failure_;
  bool have_next = true;
  if (!tree_.nodes()[next.node].mv.has_move()) {
    // A leading record without a move stands for the root itself.
    tree_.nodes()[kRootNode].texts = tree_.nodes()[next.node].texts;
    tree_.nodes()[kRootNode].flags = tree_.nodes()[next.node].flags;
    const bool root_has_child = next.has_child();
    tree_.nodes().pop_back();
    have_next = root_has_child && read_record(next);
  }
  if (have_next) {
    tree_.nodes()[next.node].parent = kRootNode;
    tree_.nodes()[kRootNode].first_child = next.node;
  }

  while (true) {
    // The record to read next is either the first child of the node just entered or
    // the next sibling of the node just left.
    NodeIndex from = kNoNode;
    bool as_child = false;
    if (have_next) {
      enter(next);
      from = next.node;
      as_child = next.has_child();
      have_next = as_child;
    } else if (!stack_.empty()) {
      const LeaveItem item = stack_.back();
      stack_.pop_back();
      leave(item);
      from = item.node;
      have_next = item.has_sibling;
    } else {
      break;
    }
    if (!have_next) continue;
    const NodeIndex parent = as_child ? from : tree_.nodes()[from].parent;
    have_next = read_record(next);
    if (!have_next) continue;
    tree_.nodes()[next.node].parent = parent;
    if (as_child) {
      tree_.nodes()[from].first_child = next.node;
    } else {
      tree_.nodes()[from].next_sibling = next.node;
    }
  }
  if (failure_.kind == ErrorKind::Stopped) return failure_;
  indexer_->finish();
  progress_.report(1.0);
  return std::move(tree_).finish();
}

}  // namespace

Result<RecordTree> read_lib(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes, LibReadNotes* notes,
                            const WorkProgress& progress) {
  LibReader reader(bytes, max_nodes, progress);
  Result<RecordTree> tree = reader.read();
  if (notes != nullptr) {
    *notes = LibReadNotes{};
    notes->renlib_header = has_renlib_signature(bytes);
    if (notes->renlib_header && bytes.size() >= kLibVersionAt + 2) {
      notes->version = LibVersion{bytes[kLibVersionAt], bytes[kLibVersionAt + 1]};
    }
    notes->ends_early = reader.ended_early();
  }
  return tree;
}

bool has_renlib_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kLibSignatureSize &&
         std::equal(kLibHeader.begin(), kLibHeader.begin() + kLibSignatureSize, bytes.begin());
}

}  // namespace morvane

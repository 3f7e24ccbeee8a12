// [SECTION] Reading the records
// [SECTION] Linking each position under the one with a stone less
// [SECTION] Orientation: moves in one consistent symmetry from the root
// [SECTION] Board labels to children
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/flat_map.h"
#include "formats/byte_cursor.h"
#include "formats/db_format.h"
#include "formats/db_text.h"
#include "formats/lz4_frame.h"

namespace morvane {

namespace {

// add_stone for stones known to be on the board, with the tables fetched once by the
// caller: the reader hashes every stone of every record, so this is its inner loop.
inline void toggle_stone(SymmetricKeys& keys, const ZobristKeys& zobrist, int x, int y, Color color) {
  const int point = x + kBoardSize * y;
  for (Symmetry t = 0; t < kSymmetryCount; ++t) keys[t] ^= zobrist.symmetric(point, t, color);
}

struct StoredStone {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  bool on_board() const { return Point::on_board(x, y); }
};

struct PendingLabel {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint16_t text = kNoText16;
};

// The key's length, a key of one stone and the value's length, with an empty value.
constexpr std::size_t kSmallestNodeRecord = 2 + kDbKeyHeaderBytes + 2 + 2;
constexpr std::size_t kStoneBufferLimit = 10'000'000;

class DbReader {
 public:
  DbReader(std::uint64_t max_nodes, TextEncoding encoding) : max_nodes_(max_nodes), encoding_(encoding) {}

  RecordTree read(std::span<const std::uint8_t> data, DbRecordCount& records) {
    ByteCursor cursor(data);
    std::uint32_t count = 0;
    cursor.read_u32(count);
    set_up(count, cursor.remaining());
    records = {read_records(cursor, count), count};
    link_positions();
    orient_from_root();
    give_labels_to_children();
    keep_unreached_stones();
    return std::move(tree_).finish();
  }

 private:
  // [SECTION] Reading the records

  void set_up(std::uint32_t count, std::size_t bytes_left) {
    // The count is only a claim; the bytes bound how many nodes can really follow.
    const std::uint64_t possible = bytes_left / kSmallestNodeRecord;
    const std::size_t expected = static_cast<std::size_t>(std::min({max_nodes_, std::uint64_t{count}, possible}));
    tree_.nodes().reserve(expected + 1);
    tree_.position_index().reserve(expected + 1);
    stones_.reserve(std::min(10 * expected, kStoneBufferLimit));
    stone_start_.reserve(expected + 2);
    node_keys_.reserve(expected + 1);
    black_count_.reserve(expected + 1);
    pair_count_.reserve(expected + 1);

    tree_.nodes().push_back(RecordNode{});
    tree_.index_node(kRootNode);
    oldest_of_position_.set(0, kRootNode);
    stone_start_ = {0, 0};
    node_keys_.push_back(SymmetricKeys{});
    black_count_.push_back(0);
    pair_count_.push_back(0);
    intern_generated_texts();
  }

  void intern_generated_texts() {
    for (int p = 1; p <= 99; ++p) {
      percent_text_[p] = intern_text(encode_for_storage(std::to_string(p) + "%", encoding_));
    }
    win_text_ = intern_text(encode_for_storage("W", encoding_));
    loss_text_ = intern_text(encode_for_storage("L", encoding_));
  }

  std::uint16_t intern_text(std::string_view bytes) { return node_text_id(tree_.text_pool().intern(bytes)); }

  // Returns how many records were read: `count` unless the data or the node limit ends
  // reading first.
  std::uint32_t read_records(ByteCursor& cursor, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
      if (tree_.nodes().size() >= max_nodes_) return i;
      std::uint16_t key_length = 0;
      if (!cursor.read_u16(key_length)) return i;
      if (key_length == 0) continue;
      std::span<const std::uint8_t> key;
      if (!cursor.take(key_length, key)) return i;
      std::uint16_t value_length = 0;
      if (key_length == 1) {
        if (!cursor.read_u16(value_length)) return i;
        cursor.skip(value_length);  // a value past the end is skipped over as if absent
        continue;
      }
      const std::size_t first_stone = stones_.size();
      SymmetricKeys keys{};
      ByteCursor stone_pairs(key);
      const int pairs = stone_pairs.skip(kDbKeyHeaderBytes) ? static_cast<int>(stone_pairs.remaining() / 2) : 0;
      const std::uint16_t blacks = collect_stones(stone_pairs, pairs, keys);
      std::span<const std::uint8_t> value;
      if (!cursor.read_u16(value_length) || !cursor.take(value_length, value)) {
        stones_.resize(first_stone);
        return i;
      }
      RecordFields fields = read_value(value);
      if (stones_.size() == first_stone) {
        give_to_root(fields);
        continue;
      }
      make_node(keys, fields, pairs, blacks);
    }
    return count;
  }

  // Appends the record's counted stones, black block first, and hashes those on the
  // board. Returns how many of them are black.
  std::uint16_t collect_stones(ByteCursor& stone_pairs, int pairs, SymmetricKeys& keys) {
    const int black_pairs = (pairs + 1) / 2;
    std::uint16_t blacks = 0;
    std::uint16_t pair = 0;
    for (int p = 0; p < pairs && stone_pairs.read_u16(pair); ++p) {
      const StoredStone stone{static_cast<std::uint8_t>(pair & 0xFF), static_cast<std::uint8_t>(pair >> 8)};
      if (stone.x == 0xFF || stone.y == 0xFF) continue;  // no stone (a pass)
      const Color color = p < black_pairs ? Color::Black : Color::White;
      if (color == Color::Black) ++blacks;
      stones_.push_back(stone);
      if (stone.on_board()) toggle_stone(keys, zobrist_, stone.x, stone.y, color);
    }
    return blacks;
  }

  struct RecordFields {
    std::uint16_t comment = kNoText16;
    std::uint16_t board_text = kNoText16;
    std::vector<PendingLabel> labels;
  };

  RecordFields read_value(std::span<const std::uint8_t> value) {
    RecordFields fields;
    ByteCursor cursor(value);
    std::uint8_t result = 0;
    std::int16_t evaluation = 0;
    if (!cursor.read_u8(result) || !cursor.read_i16(evaluation) || !cursor.skip(kDbValueHeaderBytes - 3)) return fields;
    fields.board_text = evaluation_text(result, evaluation);
    const std::string_view record_text = as_chars(cursor.take_rest());
    if (tree_.declared_charset().empty()) {
      if (auto label = charset_label(record_text)) tree_.declared_charset() = std::move(*label);
    }
    RecordText text = parse_record_text(record_text);
    for (const StoredLabel& label : text.labels) fields.labels.push_back({label.x, label.y, intern_text(label.text)});
    if (text.comment) fields.comment = intern_text(*text.comment);
    return fields;
  }

  std::uint16_t evaluation_text(std::uint8_t result, std::int16_t evaluation) {
    using Kind = EvalReading::Kind;
    const EvalReading reading = read_evaluation(result, evaluation);
    switch (reading.kind) {
      case Kind::None: return kNoText16;
      case Kind::Win: return win_text_;
      case Kind::Loss: return loss_text_;
      case Kind::Percent: return percent_text_[reading.number];
      case Kind::WinIn:
      case Kind::LossIn: return intern_text(encode_for_storage(eval_reading_text(reading), encoding_));
    }
    return kNoText16;
  }

  // A record without stones is the empty board, which the root stands for.
  void give_to_root(RecordFields& fields) {
    RecordNode& root = tree_.nodes()[kRootNode];
    if (fields.comment != kNoText16) root.texts = pack_texts(fields.comment, board_text_half(root.texts));
    if (fields.board_text != kNoText16) root.texts = pack_texts(comment_half(root.texts), fields.board_text);
    append_labels(kRootNode, fields.labels);
  }

  void append_labels(NodeIndex node, std::vector<PendingLabel>& labels) {
    if (labels.empty()) return;
    auto& list = labels_[node];
    list.insert(list.end(), labels.begin(), labels.end());
  }

  void make_node(const SymmetricKeys& keys, RecordFields& fields, int pairs, std::uint16_t blacks) {
    RecordNode node;
    node.key = canonical(keys);
    node.texts = pack_texts(fields.comment, fields.board_text);
    node.move_number = static_cast<std::uint8_t>(pairs);
    const NodeIndex index = tree_.append_node(node);
    tree_.index_node(index);
    if (!oldest_of_position_.contains(node.key)) oldest_of_position_.set(node.key, index);
    stone_start_.push_back(static_cast<std::uint32_t>(stones_.size()));
    node_keys_.push_back(keys);
    black_count_.push_back(blacks);
    pair_count_.push_back(static_cast<std::uint16_t>(pairs));
    append_labels(index, fields.labels);
  }

  // [SECTION] Linking each position under the one with a stone less

  std::span<const StoredStone> node_stones(NodeIndex node) const {
    const std::uint32_t begin = stone_start_[node];
    const std::uint32_t end = stone_start_[node + 1];
    return std::span(stones_).subspan(begin, end - begin);
  }

  void link_positions() {
    const std::size_t count = tree_.nodes().size();
    removed_stone_.assign(count, StoredStone{});
    relative_symmetry_.assign(count, 0);
    removed_black_.assign(count, false);
    last_child_.assign(count, kNoNode);
    for (NodeIndex j = 1; j < count; ++j) {
      if (pair_count_[j] == 0 || node_stones(j).empty()) continue;
      link_to_parent(j);
    }
  }

  void link_to_parent(NodeIndex j) {
    const SymmetricKeys& keys = node_keys_[j];
    const auto stones = node_stones(j);
    // The side that moved last: black after an odd number of moves.
    const bool last_was_black = (pair_count_[j] & 1) != 0;
    const std::size_t begin = last_was_black ? 0 : black_count_[j];
    const std::size_t end = last_was_black ? black_count_[j] : stones.size();
    const Color color = last_was_black ? Color::Black : Color::White;
    for (std::size_t i = begin; i < end; ++i) {
      const StoredStone stone = stones[i];
      if (!stone.on_board()) continue;
      SymmetricKeys before = keys;
      toggle_stone(before, zobrist_, stone.x, stone.y, color);
      const NodeIndex parent = oldest_of_position_.find(canonical(before));
      if (parent == kNoNode || parent == j) continue;
      attach(j, parent, stone, symmetry_to_parent(parent, before[0]));
      removed_black_[j] = last_was_black;
      return;
    }
  }

  // The transform that takes the parent's stored orientation to the child's.
  Symmetry symmetry_to_parent(NodeIndex parent, std::uint64_t identity_key) const {
    const SymmetricKeys& parent_keys = node_keys_[parent];
    for (Symmetry t = 0; t < kSymmetryCount; ++t) {
      if (parent_keys[t] == identity_key) return inverse(t);
    }
    return 0;
  }

  void attach(NodeIndex child, NodeIndex parent, StoredStone removed, Symmetry relative) {
    tree_.nodes()[child].parent = parent;
    if (last_child_[parent] == kNoNode) {
      tree_.nodes()[parent].first_child = child;
    } else {
      tree_.nodes()[last_child_[parent]].next_sibling = child;
    }
    last_child_[parent] = child;
    removed_stone_[child] = removed;
    relative_symmetry_[child] = relative;
  }

  // [SECTION] Orientation: moves in one consistent symmetry from the root

  // A line gives its stones colours by their order, black first. A record whose stones
  // passed (pairs of 0xFF) can reach a position with the other side to move than its line
  // says; shown on that line it would have a stone of the wrong colour, and saved from it
  // it would become another position. Such a node is cut from its parent and kept with
  // its stored stones like any other unreachable one.
  void orient_from_root() {
    const std::size_t count = tree_.nodes().size();
    absolute_symmetry_.assign(count, 0);
    reached_.assign(count, false);
    std::vector<std::uint32_t> depth(count, 0);
    reached_[kRootNode] = true;
    std::vector<NodeIndex> stack{kRootNode};
    while (!stack.empty()) {
      const NodeIndex f = stack.back();
      stack.pop_back();
      NodeIndex kept_before = kNoNode;
      NodeIndex next = kNoNode;
      for (NodeIndex c = tree_.nodes()[f].first_child; c != kNoNode; c = next) {
        next = tree_.nodes()[c].next_sibling;
        if (reached_[c]) break;  // only a corrupt link structure comes back to a node
        const bool black_to_play = depth[f] % 2 == 0;
        if (removed_black_[c] != black_to_play) {
          cut_from_parent(c, f, kept_before);
          continue;
        }
        kept_before = c;
        reached_[c] = true;
        depth[c] = depth[f] + 1;
        absolute_symmetry_[c] = compose(absolute_symmetry_[f], relative_symmetry_[c]);
        const Coord move = transform(absolute_symmetry_[c], removed_stone_[c].x, removed_stone_[c].y);
        tree_.nodes()[c].mv = Move::at(move.x, move.y);
        stack.push_back(c);
      }
    }
  }

  void cut_from_parent(NodeIndex child, NodeIndex parent, NodeIndex sibling_before) {
    RecordNode& c = tree_.nodes()[child];
    if (sibling_before == kNoNode) {
      tree_.nodes()[parent].first_child = c.next_sibling;
    } else {
      tree_.nodes()[sibling_before].next_sibling = c.next_sibling;
    }
    c.parent = kNoNode;
    c.next_sibling = kNoNode;
  }

  // [SECTION] Board labels to children

  void give_labels_to_children() {
    labels_.for_each([&](NodeIndex node, const std::vector<PendingLabel>& labels) { give_labels(node, labels); });
  }

  void give_labels(NodeIndex node, const std::vector<PendingLabel>& labels) {
    std::vector<NodeIndex> line = tree_.tree().ancestors(node);
    std::reverse(line.begin(), line.end());
    line.push_back(node);
    SymmetricKeys keys{};
    int moves = 0;
    for (NodeIndex n : line) {
      const Move mv = tree_.nodes()[n].mv;
      if (!mv.has_move()) continue;
      add_stone(keys, mv.x(), mv.y(), static_cast<Color>(moves & 1));
      ++moves;
    }
    const Color next = static_cast<Color>(moves & 1);
    for (const PendingLabel& label : labels) {
      // Hexadecimal digits reach 15, one past the board: such a label names no point.
      if (!Point::on_board(label.x, label.y)) continue;
      const Coord point = transform(absolute_symmetry_[node], label.x, label.y);
      SymmetricKeys with_label = keys;
      add_stone(with_label, point.x, point.y, next);
      const PositionKey wanted = canonical(with_label);
      std::size_t steps = 0;
      for (NodeIndex c = tree_.nodes()[node].first_child; c != kNoNode && steps < tree_.nodes().size();
           c = tree_.nodes()[c].next_sibling, ++steps) {
        if (tree_.nodes()[c].key == wanted) {
          tree_.nodes()[c].texts = pack_texts(comment_half(tree_.nodes()[c].texts), label.text);
          break;
        }
      }
    }
  }

  void keep_unreached_stones() {
    for (NodeIndex j = 1; j < tree_.nodes().size(); ++j) {
      if (reached_[j]) continue;
      UnlinkedPosition position;
      position.node = j;
      const auto stones = node_stones(j);
      for (std::size_t i = 0; i < stones.size(); ++i) {
        auto& side = i < black_count_[j] ? position.black : position.white;
        side.emplace_back(stones[i].x, stones[i].y);
      }
      tree_.unlinked_positions().push_back(std::move(position));
    }
  }

  std::uint64_t max_nodes_;
  TextEncoding encoding_;
  const ZobristKeys& zobrist_ = ZobristKeys::instance();
  RecordTreeBuilder tree_;

  std::array<std::uint16_t, 100> percent_text_{};
  std::uint16_t win_text_ = kNoText16;
  std::uint16_t loss_text_ = kNoText16;

  // Per node, discarded with the reader: stones as stored, how many are black, the pairs
  // of the key (passes included), and what linking and orientation found.
  std::vector<StoredStone> stones_;
  std::vector<std::uint32_t> stone_start_;  // node j's stones: [stone_start_[j], stone_start_[j+1])
  // The eight keys of each node's stones as stored: linking needs both a node's and its
  // parent's, and keeping them costs less than hashing every record three times.
  std::vector<SymmetricKeys> node_keys_;
  std::vector<std::uint16_t> black_count_;
  std::vector<std::uint16_t> pair_count_;
  PositionIndex oldest_of_position_;        // first node read of each position
  FlatMap<NodeIndex, std::vector<PendingLabel>> labels_;
  std::vector<StoredStone> removed_stone_;
  std::vector<Symmetry> relative_symmetry_;
  std::vector<bool> removed_black_;         // colour of the stone that links a node to its parent
  std::vector<NodeIndex> last_child_;
  std::vector<Symmetry> absolute_symmetry_;
  std::vector<bool> reached_;
};

Result<RecordTree> read_db_content(std::span<const std::uint8_t> content, std::uint64_t max_nodes,
                                   TextEncoding encoding, DbRecordCount& records) {
  if (content.size() < 4) return IoError::eof();
  DbReader reader(max_nodes, encoding);
  return reader.read(content, records);
}

}  // namespace

Result<RecordTree> read_db(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes, TextEncoding encoding,
                           DbRecordCount* records) {
  DbRecordCount ignored;
  DbRecordCount& count = records != nullptr ? *records : ignored;
  if (bytes.size() < 4) return IoError::eof();
  if (!starts_with_lz4_frame(bytes)) return read_db_content(bytes, max_nodes, encoding, count);
  auto content = decompress_lz4(bytes);
  if (!content) return content.error();
  return read_db_content(content.value().bytes(), max_nodes, encoding, count);
}

}  // namespace morvane

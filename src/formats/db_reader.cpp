// [SECTION] Reading the records
// [SECTION] Linking each position under the one with a stone less
// [SECTION] Orientation: moves in one consistent symmetry from the root
// [SECTION] Board labels to children
//
// Reading is two passes over the records, both in file order, and what lies between them
// is a few bytes per node. The first pass hashes every record's stones, makes its node
// and files its key for the position index. The second reads each record's stones again
// and looks for the position with one stone less, trying the stones of the side that
// moved last in the order they are stored. Hashing a record again costs less than keeping
// its eight keys or its stones (more than a hundred bytes for a record deep in a game).
//
// Most positions tried are stored nowhere, and asking the index about each would cost a
// miss in memory apiece. But every position tried keeps the stones of the side that did
// not move last, and in the position before it those are the stones of the side that
// did. So nodes are also grouped by the stones of their own last mover: one look at the
// group of a record's other stones finds every stored position it could come from, and
// the stones tried are matched against those few keys without leaving the cache.
#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include <vector>

#include "core/flat_map.h"
#include "formats/byte_cursor.h"
#include "formats/db_format.h"
#include "formats/db_text.h"
#include "formats/lz4_frame.h"
#include "formats/position_indexer.h"
#include "formats/stone_keys.h"
#include "platform/prefault.h"

namespace morvane {

namespace {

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

// A record is at least its key's length, two bytes: no more records fit than half the bytes.
constexpr std::size_t kSmallestRecord = 2;
// Records between two looks at the progress and at a request to stop.
constexpr std::uint32_t kRecordsPerReport = 1 << 16;

#if defined(__GNUC__)
#define MORVANE_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define MORVANE_ALWAYS_INLINE inline
#endif

// The stones of a record's key, counted as the format counts them: pairs with a byte 0xFF
// are no stones, the first half of the pairs (rounded up) are black. Calls
// visit(stone, color) for every counted stone in stored order; returns the pairs.
template <class Visit>
MORVANE_ALWAYS_INLINE int for_each_stored_stone(std::span<const std::uint8_t> key, Visit&& visit) {
  if (key.size() < kDbKeyHeaderBytes) return 0;
  const int pairs = static_cast<int>((key.size() - kDbKeyHeaderBytes) / 2);
  const int black_pairs = (pairs + 1) / 2;
  const std::uint8_t* pair = key.data() + kDbKeyHeaderBytes;
  for (int p = 0; p < pairs; ++p, pair += 2) {
    const StoredStone stone{pair[0], pair[1]};
    if (stone.x == 0xFF || stone.y == 0xFF) continue;  // no stone (a pass)
    visit(stone, p < black_pairs ? Color::Black : Color::White);
  }
  return pairs;
}

// A record's eight keys, from its stones on the board, and those of each side's stones.
struct HashedStones {
  RunningKeys keys;
  RunningKeys black;
  RunningKeys white;
  int pairs = 0;
  std::uint32_t counted = 0;  // stones the record lists (off the board too)
  std::uint32_t blacks = 0;   // the first `blacks` of them are black
  std::uint32_t on_board = 0;

  bool last_was_black() const { return (pairs & 1) != 0; }
  // Whether the colours of its line are those of its stones: every pair a stone on the
  // board, so that the side that moved last follows from how many there are.
  bool plain() const { return on_board == counted && counted == static_cast<std::uint32_t>(pairs); }
  // Keys of the stones of the side that moved last, and of the other side.
  const RunningKeys& mover() const { return last_was_black() ? black : white; }
  const RunningKeys& other() const { return last_was_black() ? white : black; }
};

// The keys stay in registers for the whole record: kept in memory, each stone would wait
// for the previous one's XOR to be stored and loaded again.
MORVANE_ALWAYS_INLINE HashedStones hash_stones(std::span<const std::uint8_t> key, const KeyRows& rows) {
  HashedStones h;
  if (key.size() < kDbKeyHeaderBytes) return h;
  h.pairs = static_cast<int>((key.size() - kDbKeyHeaderBytes) / 2);
  const int black_pairs = (h.pairs + 1) / 2;
  const std::uint8_t* pairs = key.data() + kDbKeyHeaderBytes;
  // One loop per side: each side's keys then stay in registers.
  const auto hash_side = [&](int from, int to, Color color, std::uint32_t& counted, std::uint32_t& on_board) {
    RunningKeys keys;
    for (int p = from; p < to; ++p) {
      const StoredStone stone{pairs[2 * p], pairs[2 * p + 1]};
      if (stone.x == 0xFF || stone.y == 0xFF) continue;
      ++counted;
      if (!stone.on_board()) continue;
      ++on_board;
      keys.toggle(rows.row(stone.x + kBoardSize * stone.y, color));
    }
    return keys;
  };
  std::uint32_t white_counted = 0;
  h.black = hash_side(0, black_pairs, Color::Black, h.blacks, h.on_board);
  h.white = hash_side(black_pairs, h.pairs, Color::White, white_counted, h.on_board);
  h.counted = h.blacks + white_counted;
  h.keys = h.black ^ h.white;
  return h;
}

// The first transform giving the smallest of the eight keys.
inline Symmetry smallest_key_symmetry(const SymmetricKeys& keys) {
  Symmetry best = 0;
  for (Symmetry t = 1; t < kSymmetryCount; ++t) best = keys[t] < keys[best] ? t : best;
  return best;
}

// Where each node's record starts in the data, in four bytes a node: offsets relative to
// the start of a block of nodes. A record is at most two 16-bit lengths and their bytes,
// so a block's records span far less than 4 GiB.
class RecordOffsets {
 public:
  void reserve(std::size_t nodes) {
    relative_.reserve(nodes);
    bases_.reserve(nodes / kBlock + 1);
  }
  void push(std::size_t offset) {
    if (relative_.size() % kBlock == 0) bases_.push_back(offset);
    relative_.push_back(static_cast<std::uint32_t>(offset - bases_.back()));
  }
  std::size_t operator[](std::size_t node_slot) const { return bases_[node_slot / kBlock] + relative_[node_slot]; }

 private:
  static constexpr std::size_t kBlock = 4096;
  std::vector<std::size_t> bases_;
  std::vector<std::uint32_t> relative_;
};

// Per node, what linking leaves for orientation, one byte: the transform of its stored
// stones that gives the smallest key (from reading), the transform to its parent's stored
// orientation, and the colour of the stone that links it.
struct LinkBits {
  static constexpr std::uint8_t kSmallestMask = 0x07;
  static constexpr int kRelativeShift = 3;
  static constexpr std::uint8_t kRemovedBlack = 0x40;
  static constexpr std::uint8_t kNotPlain = 0x80;  // see HashedStones::plain
};

// And what the walk from the root finds, one byte: the node's absolute symmetry, whether
// the walk reached it and whether black plays after it.
struct WalkBits {
  static constexpr std::uint8_t kSymmetryMask = 0x07;
  static constexpr std::uint8_t kReached = 0x08;
  static constexpr std::uint8_t kBlackToPlay = 0x10;
};

class DbReader {
 public:
  DbReader(std::uint64_t max_nodes, TextEncoding encoding, const WorkProgress& progress)
      : max_nodes_(max_nodes), encoding_(encoding), progress_(progress) {}

  Result<RecordTree> read(std::span<const std::uint8_t> data, DbRecordCount& records) {
    data_ = data;
    ByteCursor cursor(data);
    std::uint32_t count = 0;
    cursor.read_u32(count);
    if (std::uint64_t{count} * kSmallestRecord > cursor.remaining()) {
      return IoError{ErrorKind::CountBeyondSize, "the declared record count cannot fit the file's size"};
    }
    set_up(count, cursor.remaining());
    const std::optional<std::uint32_t> read = read_records(cursor, count);
    if (!read) return IoError::stopped();
    records = {*read, count};
    indexer_->finish();
    indexer_.reset();
    if (!link_positions()) return IoError::stopped();
    progress_.report(0.9);
    orient_from_root();
    give_labels_to_children();
    keep_unreached_stones();
    progress_.report(1.0);
    return std::move(tree_).finish();
  }

 private:
  // [SECTION] Reading the records

  void set_up(std::uint32_t count, std::size_t bytes_left) {
    // The count is only a claim; the bytes bound how many nodes can really follow. The
    // smallest record that makes a node has a key of one stone: two lengths, the key's
    // three leading bytes and one pair.
    constexpr std::size_t kSmallestNodeRecord = 2 + kDbKeyHeaderBytes + 2 + 2;
    const std::uint64_t possible = bytes_left / kSmallestNodeRecord;
    const std::size_t expected = static_cast<std::size_t>(std::min({max_nodes_, std::uint64_t{count}, possible}));
    tree_.nodes().reserve(expected + 1);
    indexer_.emplace(tree_, expected + 1);
    offsets_.reserve(expected + 1);
    link_bits_.reserve(expected + 1);
    group_keys_.reserve(expected + 1);

    tree_.nodes().push_back(RecordNode{});
    indexer_->add(kRootNode, 0);
    offsets_.push(0);
    link_bits_.push_back(0);
    group_keys_.push_back(0);  // the root's last mover has no stones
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
  // reading first; nothing when asked to stop.
  std::optional<std::uint32_t> read_records(ByteCursor& cursor, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
      if (i % kRecordsPerReport == 0 && i != 0) {
        if (progress_.stop_asked()) return std::nullopt;
        progress_.report(0.45 * static_cast<double>(cursor.position()) / static_cast<double>(data_.size()));
      }
      if (tree_.nodes().size() >= max_nodes_) return i;
      const std::size_t record_start = cursor.position();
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
      const HashedStones stones = hash_stones(key, rows_);
      std::span<const std::uint8_t> value;
      if (!cursor.read_u16(value_length) || !cursor.take(value_length, value)) return i;
      RecordFields fields = read_value(value);
      if (stones.counted == 0) {
        give_to_root(fields);
        continue;
      }
      make_node(stones, fields, record_start);
    }
    return count;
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
    if (record_text.empty()) return fields;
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

  void make_node(const HashedStones& stones, RecordFields& fields, std::size_t record_start) {
    const SymmetricKeys keys = stones.keys.keys();
    const Symmetry smallest = smallest_key_symmetry(keys);
    RecordNode& node = tree_.nodes().emplace_back();
    node.key = keys[smallest];
    node.texts = pack_texts(fields.comment, fields.board_text);
    node.move_number = static_cast<std::uint8_t>(stones.pairs);
    const auto index = static_cast<NodeIndex>(tree_.nodes().size() - 1);
    indexer_->add(index, node.key);
    offsets_.push(record_start);
    link_bits_.push_back(static_cast<std::uint8_t>(smallest | (stones.plain() ? 0 : LinkBits::kNotPlain)));
    group_keys_.push_back(stones.mover().canonical());
    // A node whose stones do not tell which side moved last joins both sides' groups.
    if (!stones.plain()) other_groups_[stones.other().canonical()].push_back(index);  // oldest or not
    append_labels(index, fields.labels);
  }

  // The key of a node's record, read again.
  std::span<const std::uint8_t> record_key(NodeIndex node) const {
    ByteCursor cursor(data_);
    cursor.seek(offsets_[node]);
    std::uint16_t key_length = 0;
    std::span<const std::uint8_t> key;
    cursor.read_u16(key_length);
    cursor.take(key_length, key);
    return key;
  }

  // [SECTION] Linking each position under the one with a stone less
  //
  // Groups: a table from the key of a last mover's stones to the oldest node of the
  // group, the group's nodes linked in file order through their next_sibling, which the
  // tree's own sibling links take over only after linking. A record's
  // group is looked up in a pipeline, so that the misses of many records are waited for
  // together: a record is hashed and its group's slot fetched; kLinkDistance records
  // later the slot is probed and the group's first node fetched; as many records later
  // the record is linked.

  struct PendingLink {
    NodeIndex node = kNoNode;
    bool plain = false;
    PositionKey group = 0;
    NodeIndex head = kNoNode;
    std::span<const std::uint8_t> key;
    HashedStones hashed;
  };
  static constexpr std::size_t kLinkDistance = 16;
  static constexpr std::size_t kRingSize = 64;  // more than twice the distance
  static constexpr std::size_t kMostMembers = 64;
  static_assert(kRingSize > 2 * kLinkDistance);

  void build_groups() {
    const std::size_t count = tree_.nodes().size();
    groups_.reserve(count);
    prefer_large_pages(groups_.slot_memory(), groups_.slot_bytes());
    // Back to front, each node in front of its group, so that groups run in file order.
    // Only the oldest node of each position can be a parent, so only it joins: a position
    // stored many times over (the first moves of many games) stays one member.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = count; i-- > 0;) {
      if (i >= kAhead) groups_.prefetch(group_keys_[i - kAhead]);
      RecordNode& node = tree_.nodes()[i];
      if (node.same_position_next != kNoNode) continue;
      node.next_sibling = groups_.exchange(group_keys_[i], static_cast<NodeIndex>(i));
    }
    group_keys_ = {};
  }

  bool link_positions() {
    const std::size_t count = tree_.nodes().size();
    build_groups();
    removed_stone_.assign(count, StoredStone{});
    std::vector<PendingLink> ring(kRingSize);
    const auto stage = [&](std::size_t j, std::size_t distance) -> PendingLink* {
      if (j < distance + 1 || j - distance >= count) return nullptr;
      return &ring[(j - distance) % kRingSize];
    };
    for (std::size_t j = 1; j < count + 2 * kLinkDistance; ++j) {
      if (j % kRecordsPerReport == 0) {
        if (progress_.stop_asked()) return false;
        progress_.report(0.45 + 0.45 * static_cast<double>(j) / static_cast<double>(count));
      }
      if (j < count) hash_record(static_cast<NodeIndex>(j), ring[j % kRingSize]);
      if (PendingLink* pending = stage(j, kLinkDistance)) probe(*pending);
      if (PendingLink* pending = stage(j, 2 * kLinkDistance)) link(*pending);
    }
    groups_.clear();
    other_groups_.clear();
    // Children in the order their records came, each list built back to front.
    for (RecordNode& node : tree_.nodes()) node.next_sibling = kNoNode;
    for (NodeIndex j = static_cast<NodeIndex>(count - 1); j >= 1; --j) {
      RecordNode& child = tree_.nodes()[j];
      if (child.parent == kNoNode) continue;
      child.next_sibling = tree_.nodes()[child.parent].first_child;
      tree_.nodes()[child.parent].first_child = j;
    }
    return true;
  }

  // Calls try_stone(key, stone) with the key of the position less each stone of the side
  // that moved last, in stored order, from the counted stone `from` on, until it returns
  // true.
  template <class Try>
  MORVANE_ALWAYS_INLINE void for_each_candidate(std::span<const std::uint8_t> key, const HashedStones& hashed,
                                                std::uint32_t from, Try&& try_stone) const {
    const bool last_was_black = hashed.last_was_black();
    const Color color = last_was_black ? Color::Black : Color::White;
    const std::uint32_t begin = std::max(from, last_was_black ? 0 : hashed.blacks);
    const std::uint32_t end = last_was_black ? hashed.blacks : hashed.counted;
    std::uint32_t listed = 0;
    bool done = false;
    for_each_stored_stone(key, [&](StoredStone stone, Color) {
      const std::uint32_t i = listed++;
      if (done || i < begin || i >= end || !stone.on_board()) return;
      RunningKeys before = hashed.keys;
      before.toggle(rows_.row(stone.x + kBoardSize * stone.y, color));
      done = try_stone(before, stone, i);
    });
  }

  void hash_record(NodeIndex j, PendingLink& pending) {
    pending.node = j;
    pending.key = record_key(j);
    pending.hashed = hash_stones(pending.key, rows_);
    pending.plain = (link_bits_[j] & LinkBits::kNotPlain) == 0;
    pending.head = kNoNode;
    if (!pending.plain) return;
    pending.group = pending.hashed.other().canonical();
    groups_.prefetch(pending.group);
  }

  void probe(PendingLink& pending) {
    if (!pending.plain) return;
    pending.head = groups_.find(pending.group);
#if defined(__GNUC__) || defined(__clang__)
    if (pending.head != kNoNode) __builtin_prefetch(&tree_.nodes()[pending.head]);
#endif
  }

  void link(const PendingLink& pending) {
    const NodeIndex j = pending.node;
    if (!pending.plain) {
      link_directly(j, pending.key, pending.hashed);
      return;
    }
    // The stored positions the record can come from, oldest first in each list.
    members_.clear();
    for (NodeIndex m = pending.head; m != kNoNode; m = tree_.nodes()[m].next_sibling) {
      // Groups are a few nodes in real files; a file made of many positions sharing one
      // side's stones is linked as the index alone would, without matching them all.
      if (members_.size() == kMostMembers) {
        link_directly(j, pending.key, pending.hashed);
        return;
      }
      members_.push_back({tree_.nodes()[m].key, m});
    }
    if (!other_groups_.empty()) {
      if (const std::vector<NodeIndex>* more = other_groups_.find(pending.group)) {
        for (const NodeIndex m : *more) members_.push_back({tree_.nodes()[m].key, m});
      }
    }
    if (members_.empty()) return;
    for_each_candidate(pending.key, pending.hashed, 0, [&](const RunningKeys& before, StoredStone stone, std::uint32_t) {
      // A member is this position when its key is one of the eight; most are not, and
      // asking costs less than finding the smallest of the eight.
      NodeIndex oldest = kNoNode;
      bool any = false;
      for (const auto& member : members_) any |= before.holds(member.first);
      if (!any) return false;
      const PositionKey wanted = before.canonical();
      for (const auto& [key, m] : members_) {
        if (key == wanted && m < oldest) oldest = m;
      }
      if (oldest == kNoNode || oldest == j) return false;
      attach(j, oldest, before, stone, pending.hashed.last_was_black());
      return true;
    });
  }

  // Links a record whose stones do not tell which side moved last through the position
  // index, asking it about every position tried.
  void link_directly(NodeIndex j, std::span<const std::uint8_t> key, const HashedStones& hashed) {
    for_each_candidate(key, hashed, 0, [&](const RunningKeys& before, StoredStone stone, std::uint32_t) {
      const NodeIndex head = tree_.position_index().find(before.canonical());
      if (head == kNoNode) return false;
      const NodeIndex parent = oldest_of_chain(head);
      if (parent == j) return false;
      attach(j, parent, before, stone, hashed.last_was_black());
      return true;
    });
  }

  void attach(NodeIndex j, NodeIndex parent, const RunningKeys& before, StoredStone stone, bool last_was_black) {
    tree_.nodes()[j].parent = parent;
    removed_stone_[j] = stone;
    const Symmetry relative = symmetry_to_parent(parent, before.keys());
    link_bits_[j] = static_cast<std::uint8_t>((link_bits_[j] & (LinkBits::kSmallestMask | LinkBits::kNotPlain)) |
                                              (relative << LinkBits::kRelativeShift) |
                                              (last_was_black ? LinkBits::kRemovedBlack : 0));
  }

  NodeIndex oldest_of_chain(NodeIndex head) const {
    NodeIndex oldest = head;
    while (tree_.tree().nodes()[oldest].same_position_next != kNoNode) oldest = tree_.tree().nodes()[oldest].same_position_next;
    return oldest;
  }

  // The transform that takes the parent's stored orientation to the child's: the inverse
  // of the first t whose key of the parent's stored stones is key 0 of `before` (the
  // child's stones less the linking one, as stored).
  //
  // `before` holds the parent's eight keys in another order: before[u] is the parent's
  // key through compose(u, a), a being the transform from the parent's stored stones to
  // these. Where the smallest key and key 0 each occur once among the eight, a follows
  // from the transform of the smallest key on both sides, and the first t is a itself;
  // only a position with symmetries of its own needs the parent's stones hashed again.
  Symmetry symmetry_to_parent(NodeIndex parent, const SymmetricKeys& before) const {
    const Symmetry smallest = smallest_key_symmetry(before);
    int at_smallest = 0;
    int at_identity = 0;
    for (const std::uint64_t key : before) {
      at_smallest += key == before[smallest] ? 1 : 0;
      at_identity += key == before[0] ? 1 : 0;
    }
    if (at_smallest == 1 && at_identity == 1) {
      const auto parent_smallest = static_cast<Symmetry>(link_bits_[parent] & LinkBits::kSmallestMask);
      return inverse(compose(inverse(smallest), parent_smallest));
    }
    const SymmetricKeys parent_keys =
        parent == kRootNode ? SymmetricKeys{} : hash_stones(record_key(parent), rows_).keys.keys();
    for (Symmetry t = 0; t < kSymmetryCount; ++t) {
      if (parent_keys[t] == before[0]) return inverse(t);
    }
    return 0;
  }

  Symmetry relative_symmetry(NodeIndex node) const {
    return static_cast<Symmetry>((link_bits_[node] >> LinkBits::kRelativeShift) & 0x07);
  }
  bool removed_black(NodeIndex node) const { return (link_bits_[node] & LinkBits::kRemovedBlack) != 0; }

  // [SECTION] Orientation: moves in one consistent symmetry from the root

  // A line gives its stones colours by their order, black first. A record whose stones
  // passed (pairs of 0xFF) can reach a position with the other side to move than its line
  // says; shown on that line it would have a stone of the wrong colour, and saved from it
  // it would become another position. Such a node is cut from its parent and kept with
  // its stored stones like any other unreachable one.
  void orient_from_root() {
    const std::size_t count = tree_.nodes().size();
    walk_.assign(count, 0);
    walk_[kRootNode] = WalkBits::kReached | WalkBits::kBlackToPlay;
    std::vector<NodeIndex> stack{kRootNode};
    while (!stack.empty()) {
      const NodeIndex f = stack.back();
      stack.pop_back();
      const bool black_to_play = (walk_[f] & WalkBits::kBlackToPlay) != 0;
      const auto parent_symmetry = static_cast<Symmetry>(walk_[f] & WalkBits::kSymmetryMask);
      NodeIndex kept_before = kNoNode;
      NodeIndex next = kNoNode;
      for (NodeIndex c = tree_.nodes()[f].first_child; c != kNoNode; c = next) {
        next = tree_.nodes()[c].next_sibling;
        if (walk_[c] & WalkBits::kReached) break;  // only a corrupt link structure comes back to a node
        if (removed_black(c) != black_to_play) {
          cut_from_parent(c, f, kept_before);
          continue;
        }
        kept_before = c;
        const Symmetry absolute = compose(parent_symmetry, relative_symmetry(c));
        walk_[c] = static_cast<std::uint8_t>(absolute | WalkBits::kReached | (black_to_play ? 0 : WalkBits::kBlackToPlay));
        const Coord move = transform(absolute, removed_stone_[c].x, removed_stone_[c].y);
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

  bool reached(NodeIndex node) const { return (walk_[node] & WalkBits::kReached) != 0; }
  Symmetry absolute_symmetry(NodeIndex node) const {
    return static_cast<Symmetry>(walk_[node] & WalkBits::kSymmetryMask);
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
      const Coord point = transform(absolute_symmetry(node), label.x, label.y);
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
      if (reached(j)) continue;
      UnlinkedPosition position;
      position.node = j;
      std::uint32_t listed = 0;
      std::uint32_t blacks = 0;
      const std::span<const std::uint8_t> key = record_key(j);
      for_each_stored_stone(key, [&](StoredStone, Color color) { blacks += color == Color::Black ? 1 : 0; });
      for_each_stored_stone(key, [&](StoredStone stone, Color) {
        auto& side = listed++ < blacks ? position.black : position.white;
        side.emplace_back(stone.x, stone.y);
      });
      tree_.unlinked_positions().push_back(std::move(position));
    }
  }

  std::uint64_t max_nodes_;
  TextEncoding encoding_;
  WorkProgress progress_;
  const KeyRows& rows_ = KeyRows::instance();
  std::span<const std::uint8_t> data_;
  RecordTreeBuilder tree_;

  std::array<std::uint16_t, 100> percent_text_{};
  std::uint16_t win_text_ = kNoText16;
  std::uint16_t loss_text_ = kNoText16;

  // Per node, discarded with the reader.
  std::optional<PositionIndexer> indexer_;
  std::vector<PositionKey> group_keys_;  // by node, until the groups are built
  PositionIndex groups_;                 // key of a last mover's stones -> first node of the group
  FlatMap<PositionKey, std::vector<NodeIndex>> other_groups_;  // nodes in a group not their last mover's
  std::vector<std::pair<PositionKey, NodeIndex>> members_;
  RecordOffsets offsets_;
  std::vector<std::uint8_t> link_bits_;       // LinkBits
  std::vector<StoredStone> removed_stone_;    // the stone that links a node to its parent, as stored
  std::vector<std::uint8_t> walk_;            // WalkBits
  FlatMap<NodeIndex, std::vector<PendingLabel>> labels_;
};

Result<RecordTree> read_db_content(std::span<const std::uint8_t> content, std::uint64_t max_nodes,
                                   TextEncoding encoding, DbRecordCount& records, const WorkProgress& progress) {
  if (content.size() < 4) return IoError::eof();
  DbReader reader(max_nodes, encoding, progress);
  return reader.read(content, records);
}

}  // namespace

Result<RecordTree> read_db(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes, TextEncoding encoding,
                           DbRecordCount* records, const WorkProgress& progress) {
  DbRecordCount ignored;
  DbRecordCount& count = records != nullptr ? *records : ignored;
  if (bytes.size() < 4) return IoError::eof();
  if (!starts_with_lz4_frame(bytes)) return read_db_content(bytes, max_nodes, encoding, count, progress);
  // Decompressing takes about as long as reading what comes out.
  auto content = decompress_lz4(bytes, progress.stage(0.0, 0.5));
  if (!content) return content.error();
  return read_db_content(content.value().bytes(), max_nodes, encoding, count, progress.stage(0.5, 1.0));
}

}  // namespace morvane

// [SECTION] Texts decoded once
// [SECTION] One record per position
// [SECTION] Walking the tree
// [SECTION] Bytes of the file
//
// Memory is what limits the size of a database that can be saved, so a position costs
// one fixed-size entry and its 64-byte canonical form, whatever its number of stones.
// Texts are not copied: an entry names the node whose comment and children's labels it
// shows, and only a position that two texted records reach gets texts of its own. The
// file's bytes are produced entry by entry, in the order the positions were first met,
// and streamed to the sink.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "core/flat_map.h"
#include "formats/db_canonical_form.h"
#include "formats/db_format.h"
#include "formats/db_text.h"

namespace morvane {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::size_t kMaxFieldLength = 0xFFFF;

// Whether a node is left out of the file: deleted, or outside the branch being written.
bool left_out(std::span<const RecordNode> nodes, const std::vector<bool>* branch, NodeIndex node) {
  return nodes[node].mv.is_deleted() || (branch != nullptr && (node >= branch->size() || !(*branch)[node]));
}
// Nodes (or records) between two looks at the progress and at a request to stop.
constexpr std::size_t kNodesPerReport = std::size_t{1} << 16;

struct LabelView {
  DbStone point;
  std::string_view text;
};

struct Label {
  DbStone point;
  std::string text;  // UTF-8
};

// The texts of a position that more than one record brought texts to.
struct MergedTexts {
  std::string comment;
  std::vector<Label> labels;
};

// [SECTION] Texts decoded once

// A library has at most 65,535 distinct texts but may use them on millions of nodes:
// each is decoded (and judged an evaluation or not) the first time it is needed.
class DecodedTexts {
 public:
  DecodedTexts(const TextPool& pool, TextEncoding encoding)
      : pool_(pool), encoding_(encoding), texts_(std::min<std::size_t>(pool.size(), kNoText16)) {}

  // Empty when the node has none.
  std::string_view comment(std::uint32_t node_texts) {
    const Decoded* d = decoded(comment_half(node_texts));
    return d != nullptr && d->text ? std::string_view(*d->text) : std::string_view();
  }
  // The node's board text when it is an evaluation label, else null.
  const std::string* evaluation(std::uint32_t node_texts) {
    const Decoded* d = decoded(board_text_half(node_texts));
    return d != nullptr && d->text && d->is_eval ? &*d->text : nullptr;
  }
  // The node's board text when it is a label for its parent's record, else null.
  const std::string* label(std::uint32_t node_texts) {
    const Decoded* d = decoded(board_text_half(node_texts));
    return d != nullptr && d->text && !d->is_eval ? &*d->text : nullptr;
  }

 private:
  struct Decoded {
    bool ready = false;
    bool is_eval = false;
    std::optional<std::string> text;
  };

  // Stable addresses: the vector is sized once, so views into it stay valid.
  Decoded* decoded(std::uint16_t id) {
    if (id >= texts_.size()) return nullptr;
    Decoded& d = texts_[id];
    if (!d.ready) {
      d.text = pool_.decoded(id, encoding_);
      d.is_eval = d.text && is_eval_label(*d.text);
      d.ready = true;
    }
    return &d;
  }

  const TextPool& pool_;
  TextEncoding encoding_;
  std::vector<Decoded> texts_;
};

// [SECTION] One record per position

// Canonical forms are well spread already: their words, mixed.
std::uint64_t hash_of(const CanonicalSets& sets) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  for (const PointSet* set : {&sets.black, &sets.white}) {
    for (std::uint64_t word : set->words) {
      h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
      h ^= h >> 32;
    }
  }
  return h;
}

struct PositionBytesHash {
  std::size_t operator()(std::string_view bytes) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ bytes.size();
    for (unsigned char byte : bytes) h = (h ^ byte) * 0x100000001B3ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// A position that is not a set of points per colour, stored as its sorted lists.
struct ListPosition {
  std::string key;     // black pairs, 0xFF, white pairs: no stored coordinate is 0xFF
  std::string stones;  // black pairs, then white pairs
  std::size_t black_count = 0;
};

struct Entry {
  NodeIndex node = kNoNode;       // the first record's: its comment and its children's labels
  std::uint32_t merged = kNone;   // texts of its own, once a later record brought texts too
  std::uint32_t list = kNone;     // a ListPosition, for positions not stored as sets
  std::int16_t evaluation = 0;
  std::uint8_t result = 0;
  Symmetry symmetry = 0;          // turns the node's labels into the stored orientation
};

class PositionRecords {
 public:
  PositionRecords(std::span<const RecordNode> nodes, const std::vector<bool>* branch, DecodedTexts& texts,
                  std::size_t expected)
      : nodes_(nodes), branch_(branch), texts_(texts) {
    entries_.reserve(expected);
    sets_.reserve(expected);
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, 2 * expected)), Slot{});
  }

  // Records come faster than memory answers for a random slot: each one's slot is fetched
  // while the next few are made, and they are added in the order they came.
  void add_sets(NodeIndex node, std::uint8_t depth, const CanonicalSets& sets, Symmetry t) {
    if (pending_count_ == pending_.size()) add_oldest_pending();
    const std::uint64_t hash = hash_of(sets);
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    pending_[(pending_first_ + pending_count_) % pending_.size()] = PendingSets{sets, hash, node, depth, t};
    ++pending_count_;
  }

  // Adds what add_sets still holds; before a list position and before the entries are read.
  void add_pending() {
    while (pending_count_ > 0) add_oldest_pending();
  }

  void add_lists(NodeIndex node, std::uint8_t depth, std::vector<DbStone>& black, std::vector<DbStone>& white) {
    add_pending();
    add_lists_now(node, depth, black, white);
  }

  std::size_t size() const { return entries_.size(); }
  const Entry& entry(std::size_t i) const { return entries_[i]; }
  const CanonicalSets& sets(std::size_t i) const { return sets_[i]; }
  const ListPosition& list(std::uint32_t i) const { return lists_[i]; }
  const MergedTexts& merged(std::uint32_t i) const { return merged_[i]; }
  std::uint32_t node_texts(NodeIndex node) const { return nodes_[node].texts; }
  std::uint64_t left_out_board_texts() const { return left_out_board_texts_; }

  // The labels a node's record shows: its children's board texts that are no evaluation,
  // in sibling order, at the child's point in orientation t.
  template <class Visit>
  void for_each_label(NodeIndex node, Symmetry t, Visit&& visit) const {
    // Bounded: a damaged sibling chain may loop.
    std::size_t steps = 0;
    for (NodeIndex c = nodes_[node].first_child; c != kNoNode && c < nodes_.size() && steps < nodes_.size();
         c = nodes_[c].next_sibling, ++steps) {
      const Move mv = nodes_[c].mv;
      if (left_out(nodes_, branch_, c) || !mv.has_move() || !mv.on_board()) continue;
      if (const std::string* text = texts_.label(nodes_[c].texts)) visit(LabelView{transformed(t, {mv.x(), mv.y()}), *text});
    }
  }

 private:
  struct PendingSets {
    CanonicalSets sets;
    std::uint64_t hash = 0;
    NodeIndex node = kNoNode;
    std::uint8_t depth = 0;
    Symmetry symmetry = 0;
  };

  void add_oldest_pending() {
    const PendingSets& p = pending_[pending_first_];
    add_sets_now(p.node, p.depth, p.sets, p.hash, p.symmetry);
    pending_first_ = (pending_first_ + 1) % pending_.size();
    --pending_count_;
  }

  void add_sets_now(NodeIndex node, std::uint8_t depth, const CanonicalSets& sets, std::uint64_t hash, Symmetry t) {
    const std::uint32_t tag = tag_of(hash);
    std::size_t slot = hash & (slots_.size() - 1);
    for (; slots_[slot].entry != kNone; slot = (slot + 1) & (slots_.size() - 1)) {
      if (slots_[slot].tag == tag && sets_[slots_[slot].entry] == sets) {
        merge(entries_[slots_[slot].entry], node, depth, t);
        return;
      }
    }
    slots_[slot] = Slot{static_cast<std::uint32_t>(entries_.size()), tag};
    create(node, depth, t, sets, kNone);
    if (2 * entries_.size() > slots_.size()) grow();
  }

  void add_lists_now(NodeIndex node, std::uint8_t depth, std::vector<DbStone>& black, std::vector<DbStone>& white) {
    const Symmetry t = canonical_lists(black, white);
    ListPosition position;
    for (DbStone s : black) position.stones.append({static_cast<char>(s.x), static_cast<char>(s.y)});
    position.key = position.stones;
    position.key.push_back('\xFF');
    for (DbStone s : white) {
      position.stones.append({static_cast<char>(s.x), static_cast<char>(s.y)});
      position.key.append({static_cast<char>(s.x), static_cast<char>(s.y)});
    }
    position.black_count = black.size();
    if (const std::uint32_t* found = list_index_.find(position.key)) {
      merge(entries_[*found], node, depth, t);
      return;
    }
    const ListPosition& kept = lists_.emplace_back(std::move(position));
    list_index_[std::string_view(kept.key)] = static_cast<std::uint32_t>(entries_.size());
    create(node, depth, t, CanonicalSets{}, static_cast<std::uint32_t>(lists_.size() - 1));
  }

  std::pair<std::uint8_t, std::int16_t> evaluation_of(NodeIndex node, std::uint8_t depth) const {
    const std::string* text = texts_.evaluation(nodes_[node].texts);
    return text != nullptr ? parse_eval_label(*text, depth) : std::pair<std::uint8_t, std::int16_t>{0, 0};
  }

  void create(NodeIndex node, std::uint8_t depth, Symmetry t, const CanonicalSets& sets, std::uint32_t list) {
    const auto [result, evaluation] = evaluation_of(node, depth);
    entries_.push_back(Entry{node, kNone, list, evaluation, result, t});
    sets_.push_back(sets);
  }

  void merge(Entry& entry, NodeIndex node, std::uint8_t depth, Symmetry t) {
    const auto [result, evaluation] = evaluation_of(node, depth);
    if (result != 0) {
      entry.result = result;
      entry.evaluation = evaluation;
    } else if (evaluation != 0) {
      entry.evaluation = evaluation;
      entry.result = 0;
    }
    const std::string_view comment = texts_.comment(nodes_[node].texts);
    bool has_labels = false;
    for_each_label(node, t, [&](const LabelView&) { has_labels = true; });
    if (comment.empty() && !has_labels) return;

    MergedTexts& texts = merged_texts_of(entry);
    if (!comment.empty()) {
      if (!texts.comment.empty()) texts.comment.push_back('\n');
      texts.comment.append(comment);
    }
    for_each_label(node, t, [&](const LabelView& label) {
      auto same_point = std::find_if(texts.labels.begin(), texts.labels.end(), [&](const Label& l) {
        return l.point.x == label.point.x && l.point.y == label.point.y;
      });
      if (same_point != texts.labels.end()) {
        if (same_point->text != label.text) ++left_out_board_texts_;
        same_point->text = label.text;
      } else {
        texts.labels.push_back({label.point, std::string(label.text)});
      }
    });
  }

  MergedTexts& merged_texts_of(Entry& entry) {
    if (entry.merged == kNone) {
      MergedTexts& texts = merged_.emplace_back();
      texts.comment = texts_.comment(nodes_[entry.node].texts);
      for_each_label(entry.node, entry.symmetry,
                     [&](const LabelView& label) { texts.labels.push_back({label.point, std::string(label.text)}); });
      entry.merged = static_cast<std::uint32_t>(merged_.size() - 1);
    }
    return merged_[entry.merged];
  }

  void grow() {
    std::vector<Slot> slots(2 * slots_.size());
    for (const Slot& used : slots_) {
      if (used.entry == kNone) continue;
      std::size_t slot = hash_of(sets_[used.entry]) & (slots.size() - 1);
      while (slots[slot].entry != kNone) slot = (slot + 1) & (slots.size() - 1);
      slots[slot] = used;
    }
    slots_.swap(slots);
  }

  // The hash's top half, kept in the slot: most probes that pass another position end
  // there, without reading that position's canonical form from memory.
  static std::uint32_t tag_of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

  std::span<const RecordNode> nodes_;
  const std::vector<bool>* branch_;
  DecodedTexts& texts_;
  std::vector<Entry> entries_;
  std::vector<CanonicalSets> sets_;  // by entry; unused for list positions
  struct Slot {
    std::uint32_t entry = kNone;
    std::uint32_t tag = 0;
  };

  std::vector<Slot> slots_;           // open addressing over the entries stored as sets
  std::array<PendingSets, 8> pending_;  // a ring of records whose slot is on its way
  std::size_t pending_first_ = 0;
  std::size_t pending_count_ = 0;
  std::deque<ListPosition> lists_;    // stable addresses: the index views their keys
  FlatMap<std::string_view, std::uint32_t, PositionBytesHash> list_index_;
  std::deque<MergedTexts> merged_;
  std::uint64_t left_out_board_texts_ = 0;
};

// [SECTION] Walking the tree

class Collector {
 public:
  Collector(std::span<const RecordNode> nodes, const std::vector<bool>* branch, PositionRecords& records,
            const WorkProgress& progress, std::size_t expected)
      : nodes_(nodes), branch_(branch), records_(records), reached_(nodes.size(), false), progress_(progress),
        expected_(expected) {}

  // Preorder from the root, children in sibling order, deleted subtrees left out. False
  // when asked to stop.
  bool walk_from_root() {
    struct Frame {
      NodeIndex node;
      NodeIndex next_child;
      bool placed_stone;
      bool repeated_point;
    };
    std::vector<Frame> stack;
    reached_[kRootNode] = true;
    add_line_record(kRootNode);
    stack.push_back({kRootNode, nodes_[kRootNode].first_child, false, false});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      const NodeIndex child = frame.next_child;
      if (child == kNoNode || child >= nodes_.size() || reached_[child]) {
        // The end of the children, or a link a damaged tree loops back with.
        if (frame.placed_stone) take_back(frame.repeated_point);
        stack.pop_back();
        continue;
      }
      frame.next_child = nodes_[child].next_sibling;
      if (left_out(nodes_, branch_, child)) continue;
      if (++visited_ % kNodesPerReport == 0) {
        if (progress_.stop_asked()) return false;
        progress_.report(static_cast<double>(visited_) / static_cast<double>(expected_));
      }
      reached_[child] = true;
      const Move mv = nodes_[child].mv;
      const bool placed = mv.has_move() && mv.on_board();
      const bool repeated = placed && !place({mv.x(), mv.y()});
      add_line_record(child);
      stack.push_back({child, nodes_[child].first_child, placed, repeated});
    }
    return true;
  }

  // Positions the walk did not reach, with the stones the reader kept for them.
  void unreached(std::span<const UnlinkedPosition> unlinked) {
    std::vector<DbStone> black, white;
    for (const UnlinkedPosition& position : unlinked) {
      const NodeIndex node = position.node;
      if (node >= nodes_.size() || reached_[node] || left_out(nodes_, branch_, node)) continue;
      reached_[node] = true;
      if (!fits_key(position.black.size(), position.white.size())) continue;
      black.clear();
      white.clear();
      for (const auto& [x, y] : position.black) black.push_back({x, y});
      for (const auto& [x, y] : position.white) white.push_back({x, y});
      add_position(node, static_cast<std::uint8_t>(black.size() + white.size()), black, white);
    }
  }

 private:
  // A key length is 16 bits: a record of more stones than it can count cannot be written.
  static bool fits_key(std::size_t black, std::size_t white) {
    const std::size_t pairs = 2 * std::max(black, white);
    return 2 * pairs + kDbKeyHeaderBytes <= kMaxFieldLength;
  }

  bool place(DbStone stone) {
    const bool black = path_.size() % 2 == 0;
    path_.push_back(stone);
    return line_.place(black, stone);
  }

  void take_back(bool repeated_point) {
    const DbStone stone = path_.back();
    path_.pop_back();
    line_.take_back(path_.size() % 2 == 0, stone, repeated_point);
  }

  void add_line_record(NodeIndex node) {
    const std::size_t moves = path_.size();
    if (!fits_key((moves + 1) / 2, moves / 2)) return;
    const auto depth = static_cast<std::uint8_t>(moves);
    if (!line_.has_repeats()) {
      const Symmetry t = line_.smallest();
      records_.add_sets(node, depth, line_.in_orientation(t), t);
      return;
    }
    black_.clear();
    white_.clear();
    for (std::size_t i = 0; i < moves; ++i) (i % 2 == 0 ? black_ : white_).push_back(path_[i]);
    records_.add_lists(node, depth, black_, white_);
  }

  void add_position(NodeIndex node, std::uint8_t depth, std::vector<DbStone>& black, std::vector<DbStone>& white) {
    const auto on_board = [](DbStone s) { return s.on_board(); };
    if (std::all_of(black.begin(), black.end(), on_board) && std::all_of(white.begin(), white.end(), on_board)) {
      OrientedStones stones;
      bool repeats = false;
      for (DbStone s : black) repeats |= !stones.place(true, s);
      for (DbStone s : white) repeats |= !stones.place(false, s);
      if (!repeats) {
        const Symmetry t = stones.smallest();
        records_.add_sets(node, depth, stones.in_orientation(t), t);
        return;
      }
    }
    records_.add_lists(node, depth, black, white);
  }

  std::span<const RecordNode> nodes_;
  const std::vector<bool>* branch_;
  PositionRecords& records_;
  std::vector<bool> reached_;
  WorkProgress progress_;
  std::size_t expected_;
  std::size_t visited_ = 0;
  std::vector<DbStone> path_;  // the moves from the root to the node, passes left out
  OrientedStones line_;        // the same moves as sets, in every orientation
  std::vector<DbStone> black_, white_;
};

// [SECTION] Bytes of the file

void put_u16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put_u32(std::string& out, std::uint32_t value) {
  put_u16(out, value & 0xFFFF);
  put_u16(out, value >> 16);
}

char hex_digit(std::uint8_t coordinate) {
  const int v = std::min<int>(coordinate, kBoardSize - 1);
  return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
}

// A text that begins with U+FEFF would lose it when read back, where EF BB BF in front
// is taken for a byte-order mark; a second one in front is the one dropped.
void append_mark_kept(std::string& out, std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) out.append(kByteOrderMark);
  out.append(text);
}

// Line feeds and 0x08 end a label when read back; they cannot be part of one.
void append_label_text(std::string& out, std::string_view text) {
  const std::size_t from = out.size();
  append_mark_kept(out, text);
  for (std::size_t i = from; i < out.size(); ++i) {
    if (out[i] == '\n' || out[i] == kLabelSeparator) out[i] = ' ';
  }
}

// Cuts at a character boundary so that the value length fits its 16 bits.
void fit_value_text(std::string& text) {
  const std::size_t limit = kMaxFieldLength - kDbValueHeaderBytes;
  if (text.size() <= limit) return;
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
}

void put_record_text(std::string& text, std::string_view comment, std::span<const LabelView> labels) {
  text.clear();
  if (labels.empty()) {
    // Without a label block the reader keeps only what follows a first 0x08, and reads a
    // leading marker as a label block; one 0x08 in front keeps such a comment whole.
    if (comment.find(kLabelSeparator) != std::string_view::npos || comment.starts_with(kLabelMarker)) {
      text.push_back(kLabelSeparator);
    }
    append_mark_kept(text, comment);
  } else {
    text.append(kLabelMarker);
    for (const LabelView& label : labels) {
      text.push_back(hex_digit(label.point.x));
      text.push_back(hex_digit(label.point.y));
      append_label_text(text, label.text);
      text.push_back('\n');
    }
    if (!comment.empty()) {
      text.push_back(kLabelSeparator);
      append_mark_kept(text, comment);
    }
  }
  fit_value_text(text);
}

void put_header_record(std::string& out) {
  put_u16(out, 3);
  out.append("\x02\x00\x00", 3);
  constexpr std::string_view kCharset = "charset=\"UTF-8\"";
  put_u16(out, static_cast<std::uint32_t>(kDbValueHeaderBytes + kCharset.size()));
  out.append(kDbValueHeaderBytes, '\0');
  out.append(kCharset);
}

// The reader takes the first half of the pairs, rounded up, for black. Stones of a game
// line always split that way; stones kept from a damaged file may not, and then passes
// (FF FF) fill the short side so that no stone changes colour.
struct PassPadding {
  std::size_t black = 0;
  std::size_t white = 0;
};

PassPadding padding_for(std::size_t black, std::size_t white) {
  if (black > white + 1) return {0, black - white - 1};
  if (black < white) return {white - black, 0};
  return {};
}

// Builds the records into a buffer of about a mebibyte and hands it on when full.
class RecordStream {
 public:
  RecordStream(const PositionRecords& records, DecodedTexts& texts, ByteSink& sink, const WorkProgress& progress)
      : records_(records), texts_(texts), sink_(sink), progress_(progress) {
    out_.reserve(kFlushBytes + 2 * kMaxFieldLength + 16);
  }

  bool write_all() {
    put_u32(out_, static_cast<std::uint32_t>(records_.size() + 1));
    put_header_record(out_);
    for (std::size_t i = 0; i < records_.size(); ++i) {
      put_position_record(i);
      if (out_.size() >= kFlushBytes && !flush()) return false;
      if (i % kNodesPerReport == 0) {
        if (progress_.stop_asked()) return false;
        progress_.report(static_cast<double>(i) / static_cast<double>(records_.size()));
      }
    }
    if (!flush()) return false;
    progress_.report(1.0);
    return true;
  }

 private:
  static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

  bool flush() {
    const bool written = sink_.write(out_);
    out_.clear();
    return written;
  }

  void put_stones(std::size_t i) {
    const Entry& entry = records_.entry(i);
    std::size_t black = 0;
    std::size_t white = 0;
    std::string_view list_stones;
    if (entry.list == kNone) {
      black = static_cast<std::size_t>(records_.sets(i).black.count());
      white = static_cast<std::size_t>(records_.sets(i).white.count());
    } else {
      const ListPosition& list = records_.list(entry.list);
      list_stones = list.stones;
      black = list.black_count;
      white = list.stones.size() / 2 - black;
    }
    const PassPadding passes = padding_for(black, white);
    put_u16(out_, static_cast<std::uint32_t>(2 * (black + white + passes.black + passes.white) + 3));
    out_.append("\x02\x0F\x0F", 3);
    if (entry.list == kNone) {
      put_set(records_.sets(i).black);
      out_.append(2 * passes.black, '\xFF');
      put_set(records_.sets(i).white);
    } else {
      out_.append(list_stones.substr(0, 2 * black));
      out_.append(2 * passes.black, '\xFF');
      out_.append(list_stones.substr(2 * black));
    }
    out_.append(2 * passes.white, '\xFF');
  }

  void put_set(const PointSet& set) {
    std::array<char, 2 * kPointCount> pairs;
    std::size_t at = 0;
    for_each_stone(set, [&](DbStone s) {
      pairs[at++] = static_cast<char>(s.x);
      pairs[at++] = static_cast<char>(s.y);
    });
    out_.append(pairs.data(), at);
  }

  void put_texts(const Entry& entry) {
    labels_.clear();
    if (entry.merged == kNone) {
      records_.for_each_label(entry.node, entry.symmetry, [&](const LabelView& label) { labels_.push_back(label); });
      put_record_text(text_, texts_.comment(records_.node_texts(entry.node)), labels_);
    } else {
      const MergedTexts& merged = records_.merged(entry.merged);
      for (const Label& label : merged.labels) labels_.push_back({label.point, label.text});
      put_record_text(text_, merged.comment, labels_);
    }
  }

  void put_position_record(std::size_t i) {
    const Entry& entry = records_.entry(i);
    put_stones(i);
    put_texts(entry);
    if (entry.result == 0 && entry.evaluation == 0 && text_.empty()) {
      put_u16(out_, 0);
      return;
    }
    put_u16(out_, static_cast<std::uint32_t>(text_.size() + kDbValueHeaderBytes));
    out_.push_back(static_cast<char>(entry.result));
    put_u16(out_, static_cast<std::uint16_t>(entry.evaluation));
    put_u16(out_, entry.evaluation != 0 ? 3 : 0);
    out_.append(text_);
  }

  const PositionRecords& records_;
  DecodedTexts& texts_;
  ByteSink& sink_;
  WorkProgress progress_;
  std::string out_;
  std::string text_;
  std::vector<LabelView> labels_;
};

}  // namespace

bool write_db(std::span<const RecordNode> nodes, const TextPool& pool, TextEncoding encoding,
              std::span<const UnlinkedPosition> unlinked, ByteSink& out, const WorkProgress& progress,
              const std::vector<bool>* branch, TextsLeftOut* texts_left_out) {
  if (nodes.empty()) {
    std::string count;
    put_u32(count, 0);
    return out.write(count);
  }
  DecodedTexts texts(pool, encoding);
  // No more positions than nodes that are written: a branch saved from a large arena
  // needs tables the size of the branch.
  std::size_t written = 0;
  for (std::size_t node = 0; node < nodes.size(); ++node) {
    if (!left_out(nodes, branch, static_cast<NodeIndex>(node))) ++written;
  }
  PositionRecords records(nodes, branch, texts, std::max<std::size_t>(written, 1));
  // Collecting takes most of the time: the bytes come quickly once the records are known.
  Collector collector(nodes, branch, records, progress.stage(0.0, 0.8), written);
  if (!collector.walk_from_root()) return false;
  collector.unreached(unlinked);
  records.add_pending();
  if (texts_left_out != nullptr) texts_left_out->board_texts = records.left_out_board_texts();
  return RecordStream(records, texts, out, progress.stage(0.8, 1.0)).write_all();
}

}  // namespace morvane

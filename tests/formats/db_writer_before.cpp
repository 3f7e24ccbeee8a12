// The database writer as it was before it streamed: the new one must match it byte for byte.
// [SECTION] Stones in canonical form
// [SECTION] Collecting one record per node
// [SECTION] Merging records of one position
// [SECTION] Bytes of the file
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "core/flat_map.h"
#include "formats/db_format.h"
#include "formats/db_text.h"

namespace morvane::before {

namespace {

struct Stone {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  bool on_board() const { return Point::on_board(x, y); }
};

// Records order stones column first.
int stone_order(Stone s) { return s.x * kBoardSize + s.y; }

struct Label {
  Stone point;
  std::string text;  // UTF-8
};

struct CollectedRecord {
  std::vector<Stone> black;
  std::vector<Stone> white;
  std::uint8_t depth = 0;
  std::uint8_t result = 0;
  std::int16_t evaluation = 0;
  std::string comment;
  std::vector<Label> labels;
};

// [SECTION] Stones in canonical form

const std::array<std::array<Stone, kPointCount>, kSymmetryCount>& transformed_points() {
  static const auto table = [] {
    std::array<std::array<Stone, kPointCount>, kSymmetryCount> t{};
    for (Symmetry s = 0; s < kSymmetryCount; ++s) {
      for (int p = 0; p < kPointCount; ++p) {
        const Coord c = transform(s, p % kBoardSize, p / kBoardSize);
        t[s][p] = Stone{static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y)};
      }
    }
    return t;
  }();
  return table;
}

void sort_stones(std::vector<Stone>& stones) {
  const auto before = [](Stone a, Stone b) { return stone_order(a) < stone_order(b); };
  if (stones.size() > 20) {
    std::sort(stones.begin(), stones.end(), before);
    return;
  }
  for (std::size_t i = 1; i < stones.size(); ++i) {
    const Stone s = stones[i];
    std::size_t j = i;
    for (; j > 0 && before(s, stones[j - 1]); --j) stones[j] = stones[j - 1];
    stones[j] = s;
  }
}

// -1, 0 or 1; a list that is a proper prefix of the other is smaller.
int compare_lists(const std::vector<Stone>& a, const std::vector<Stone>& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int oa = stone_order(a[i]);
    const int ob = stone_order(b[i]);
    if (oa != ob) return oa < ob ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// A set of points as bits numbered by stone order (x * 15 + y). Two sorted lists of equal
// length compare like their sets: the list holding the smallest point that the other
// lacks is the smaller.
struct PointSet {
  std::array<std::uint64_t, 4> words{};
  void add(int order) { words[order >> 6] |= std::uint64_t{1} << (order & 63); }
  bool has(int order) const { return (words[order >> 6] >> (order & 63) & 1) != 0; }
};

int compare_sets(const PointSet& a, const PointSet& b) {
  for (std::size_t k = 0; k < a.words.size(); ++k) {
    const std::uint64_t differ = a.words[k] ^ b.words[k];
    if (differ != 0) return (a.words[k] & (differ & (~differ + 1))) != 0 ? -1 : 1;
  }
  return 0;
}

// The stone order of each point (x + 15 * y) after each transform.
const std::array<std::array<std::uint8_t, kPointCount>, kSymmetryCount>& order_after_transform() {
  static const auto table = [] {
    std::array<std::array<std::uint8_t, kPointCount>, kSymmetryCount> t{};
    for (Symmetry s = 0; s < kSymmetryCount; ++s) {
      for (int p = 0; p < kPointCount; ++p) {
        const Coord c = transform(s, p % kBoardSize, p / kBoardSize);
        t[s][p] = static_cast<std::uint8_t>(c.x * kBoardSize + c.y);
      }
    }
    return t;
  }();
  return table;
}

class Canonicalizer {
 public:
  // Rewrites the record's stones and labels in the smallest of their eight orientations
  // and returns the bytes that name that canonical position.
  std::string_view apply(CollectedRecord& record) {
    key_.clear();
    const auto on_board = [](Stone s) { return s.on_board(); };
    const bool all_on_board = std::all_of(record.black.begin(), record.black.end(), on_board) &&
                              std::all_of(record.white.begin(), record.white.end(), on_board);
    if (all_on_board && apply_as_sets(record)) return key_;
    if (all_on_board) {
      apply_by_sorting(record);
    } else {
      // Stones off the board (kept from a damaged file) cannot be turned; keep them as stored.
      sort_stones(record.black);
      sort_stones(record.white);
    }
    key_.push_back('L');  // lists: never equal to the 65 bytes of two sets
    for (Stone s : record.black) key_.append({static_cast<char>(s.x), static_cast<char>(s.y)});
    key_.push_back('\xFF');  // no stored coordinate is 0xFF
    for (Stone s : record.white) key_.append({static_cast<char>(s.x), static_cast<char>(s.y)});
    return key_;
  }

 private:
  // The common case: stones on the board, no point twice. False when a point repeats.
  bool apply_as_sets(CollectedRecord& record) {
    const auto& order = order_after_transform();
    std::array<PointSet, kSymmetryCount> black{}, white{};
    for (Stone s : record.black) {
      const int p = s.x + kBoardSize * s.y;
      if (black[0].has(order[0][p])) return false;
      for (Symmetry t = 0; t < kSymmetryCount; ++t) black[t].add(order[t][p]);
    }
    for (Stone s : record.white) {
      const int p = s.x + kBoardSize * s.y;
      if (white[0].has(order[0][p])) return false;
      for (Symmetry t = 0; t < kSymmetryCount; ++t) white[t].add(order[t][p]);
    }
    Symmetry best = 0;
    for (Symmetry t = 1; t < kSymmetryCount; ++t) {
      const int by_black = compare_sets(black[t], black[best]);
      if (by_black < 0 || (by_black == 0 && compare_sets(white[t], white[best]) < 0)) best = t;
    }
    list_of(black[best], record.black);
    list_of(white[best], record.white);
    turn_labels(record, best);
    char sets[1 + 2 * sizeof(PointSet::words)];
    sets[0] = 'S';
    std::memcpy(sets + 1, black[best].words.data(), sizeof(PointSet::words));
    std::memcpy(sets + 1 + sizeof(PointSet::words), white[best].words.data(), sizeof(PointSet::words));
    key_.assign(sets, sizeof sets);
    return true;
  }

  static void list_of(const PointSet& set, std::vector<Stone>& out) {
    out.clear();
    for (std::size_t k = 0; k < set.words.size(); ++k) {
      for (std::uint64_t w = set.words[k]; w != 0; w &= w - 1) {
        const int order = static_cast<int>(64 * k) + std::countr_zero(w);
        out.push_back({static_cast<std::uint8_t>(order / kBoardSize), static_cast<std::uint8_t>(order % kBoardSize)});
      }
    }
  }

  void apply_by_sorting(CollectedRecord& record) {
    const auto& table = transformed_points();
    Symmetry best = 0;
    for (Symmetry t = 0; t < kSymmetryCount; ++t) {
      turn(record.black, table[t], black_);
      turn(record.white, table[t], white_);
      if (t == 0 || is_smaller()) {
        best = t;
        best_black_.swap(black_);
        best_white_.swap(white_);
      }
    }
    record.black.swap(best_black_);
    record.white.swap(best_white_);
    turn_labels(record, best);
  }

  static void turn_labels(CollectedRecord& record, Symmetry t) {
    const auto& table = transformed_points();
    for (Label& label : record.labels) {
      if (label.point.on_board()) label.point = table[t][label.point.x + kBoardSize * label.point.y];
    }
  }

  static void turn(const std::vector<Stone>& from, const std::array<Stone, kPointCount>& table,
                   std::vector<Stone>& to) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) to[i] = table[from[i].x + kBoardSize * from[i].y];
    sort_stones(to);
  }

  bool is_smaller() const {
    const int black = compare_lists(black_, best_black_);
    if (black != 0) return black < 0;
    return compare_lists(white_, best_white_) < 0;
  }

  std::string key_;
  std::vector<Stone> black_, white_, best_black_, best_white_;
};

// [SECTION] Collecting one record per node

class Collector {
 public:
  Collector(std::span<const RecordNode> nodes, const TextPool& pool, TextEncoding encoding)
      : nodes_(nodes), pool_(pool), encoding_(encoding), reached_(nodes.size(), false) {}

  // Preorder from the root, children in sibling order, deleted subtrees left out.
  template <class Emit>
  void walk_from_root(Emit&& emit) {
    struct Frame {
      NodeIndex node;
      NodeIndex next_child;
      bool placed_stone;
    };
    std::vector<Stone> path;
    std::vector<Frame> stack;
    reached_[kRootNode] = true;
    collect(kRootNode, path);
    emit(record_);
    stack.push_back({kRootNode, nodes_[kRootNode].first_child, false});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      const NodeIndex child = frame.next_child;
      if (child == kNoNode || child >= nodes_.size() || reached_[child]) {
        // The end of the children, or a link a damaged tree loops back with.
        if (frame.placed_stone) path.pop_back();
        stack.pop_back();
        continue;
      }
      frame.next_child = nodes_[child].next_sibling;
      if (nodes_[child].mv.is_deleted()) continue;
      reached_[child] = true;
      const Move mv = nodes_[child].mv;
      const bool placed = mv.has_move() && mv.on_board();
      if (placed) path.push_back({mv.x(), mv.y()});
      collect(child, path);
      emit(record_);
      stack.push_back({child, nodes_[child].first_child, placed});
    }
  }

  // Positions the walk did not reach, with the stones the reader kept for them.
  template <class Emit>
  void unreached(std::span<const UnlinkedPosition> unlinked, Emit&& emit) {
    for (const UnlinkedPosition& position : unlinked) {
      const NodeIndex node = position.node;
      if (node >= nodes_.size() || reached_[node] || nodes_[node].mv.is_deleted()) continue;
      reached_[node] = true;
      CollectedRecord& record = fresh_record();
      for (const auto& [x, y] : position.black) record.black.push_back({x, y});
      for (const auto& [x, y] : position.white) record.white.push_back({x, y});
      record.depth = static_cast<std::uint8_t>(record.black.size() + record.white.size());
      fill_texts(node, record);
      emit(record);
    }
  }

 private:
  // One record is filled again for every node, so its lists keep their memory.
  CollectedRecord& fresh_record() {
    record_.black.clear();
    record_.white.clear();
    record_.depth = 0;
    record_.result = 0;
    record_.evaluation = 0;
    record_.comment.clear();
    record_.labels.clear();
    return record_;
  }

  void collect(NodeIndex node, const std::vector<Stone>& path) {
    CollectedRecord& record = fresh_record();
    for (std::size_t i = 0; i < path.size(); ++i) (i % 2 == 0 ? record.black : record.white).push_back(path[i]);
    record.depth = static_cast<std::uint8_t>(path.size());
    fill_texts(node, record);
  }

  void fill_texts(NodeIndex node, CollectedRecord& record) const {
    const std::uint32_t texts = nodes_[node].texts;
    if (auto comment = pool_.comment_text(texts, encoding_)) record.comment = std::move(*comment);
    if (auto board_text = pool_.board_text(texts, encoding_); board_text && is_eval_label(*board_text)) {
      const auto [result, evaluation] = parse_eval_label(*board_text, record.depth);
      record.result = result;
      record.evaluation = evaluation;
    }
    // Bounded: a damaged sibling chain may loop.
    std::size_t steps = 0;
    for (NodeIndex c = nodes_[node].first_child; c != kNoNode && c < nodes_.size() && steps < nodes_.size();
         c = nodes_[c].next_sibling, ++steps) {
      const Move mv = nodes_[c].mv;
      if (mv.is_deleted() || !mv.has_move() || !mv.on_board()) continue;
      auto text = pool_.board_text(nodes_[c].texts, encoding_);
      if (!text || is_eval_label(*text)) continue;
      record.labels.push_back({Stone{mv.x(), mv.y()}, std::move(*text)});
    }
  }

  std::span<const RecordNode> nodes_;
  const TextPool& pool_;
  TextEncoding encoding_;
  std::vector<bool> reached_;
  CollectedRecord record_;
};

// [SECTION] Merging records of one position

struct MergedEntry {
  std::string key;     // the canonical position, as the canonicalizer names it
  std::string stones;  // canonical black pairs, then white pairs
  std::size_t black_count = 0;
  std::uint8_t result = 0;
  std::int16_t evaluation = 0;
  std::string comment;
  std::vector<Label> labels;
};

// Keys are canonical positions, already well spread: eight bytes at a time, mixed.
struct PositionBytesHash {
  std::size_t operator()(std::string_view bytes) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
      h ^= h >> 32;
    }
    for (; at < bytes.size(); ++at) h = (h ^ static_cast<unsigned char>(bytes[at])) * 0x100000001B3ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

class Merger {
 public:
  void add(CollectedRecord& record) {
    const std::string_view key = canonicalizer_.apply(record);
    if (const std::size_t* found = index_.find(key)) {
      merge_into(entries_[*found], record);
      return;
    }
    MergedEntry& entry = entries_.emplace_back();
    entry.key = key;
    for (const auto* side : {&record.black, &record.white}) {
      for (Stone s : *side) entry.stones.append({static_cast<char>(s.x), static_cast<char>(s.y)});
    }
    entry.black_count = record.black.size();
    entry.result = record.result;
    entry.evaluation = record.evaluation;
    entry.comment = record.comment;
    entry.labels = record.labels;
    index_[std::string_view(entry.key)] = entries_.size() - 1;
  }

  const std::deque<MergedEntry>& entries() const { return entries_; }

 private:
  static void merge_into(MergedEntry& entry, const CollectedRecord& record) {
    if (record.result != 0) {
      entry.result = record.result;
      entry.evaluation = record.evaluation;
    } else if (record.evaluation != 0) {
      entry.evaluation = record.evaluation;
      entry.result = 0;
    }
    if (!record.comment.empty()) {
      if (!entry.comment.empty()) entry.comment.push_back('\n');
      entry.comment.append(record.comment);
    }
    for (const Label& label : record.labels) {
      auto same_point = std::find_if(entry.labels.begin(), entry.labels.end(), [&](const Label& l) {
        return l.point.x == label.point.x && l.point.y == label.point.y;
      });
      if (same_point != entry.labels.end()) {
        same_point->text = label.text;
      } else {
        entry.labels.push_back(label);
      }
    }
  }

  Canonicalizer canonicalizer_;
  std::deque<MergedEntry> entries_;  // stable addresses: the index views the entries' keys
  FlatMap<std::string_view, std::size_t, PositionBytesHash> index_;
};

// [SECTION] Bytes of the file

constexpr std::size_t kMaxFieldLength = 0xFFFF;
constexpr std::size_t kValueHeaderBytes = 5;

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

// Line feeds and 0x08 end a label when read back; they cannot be part of one.
std::string label_safe(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n' || c == kLabelSeparator) c = ' ';
  }
  return out;
}

// A text that begins with U+FEFF would lose it when read back, where EF BB BF in front
// is taken for a byte-order mark; a second one in front is the one dropped.
std::string with_mark_kept(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string out;
  if (text.starts_with(kByteOrderMark)) out.append(kByteOrderMark);
  out.append(text);
  return out;
}

// Cuts at a character boundary so that the value length fits its 16 bits.
void fit_value_text(std::string& text) {
  const std::size_t limit = kMaxFieldLength - kValueHeaderBytes;
  if (text.size() <= limit) return;
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
}

std::string record_text(const MergedEntry& entry) {
  std::string text;
  if (entry.labels.empty()) {
    // Without a label block the reader keeps only what follows a first 0x08, and reads a
    // leading marker as a label block; one 0x08 in front keeps such a comment whole.
    if (entry.comment.find(kLabelSeparator) != std::string::npos || entry.comment.starts_with(kLabelMarker)) {
      text.push_back(kLabelSeparator);
    }
    text.append(with_mark_kept(entry.comment));
  } else {
    text.append(kLabelMarker);
    for (const Label& label : entry.labels) {
      text.push_back(hex_digit(label.point.x));
      text.push_back(hex_digit(label.point.y));
      text.append(with_mark_kept(label_safe(label.text)));
      text.push_back('\n');
    }
    if (!entry.comment.empty()) {
      text.push_back(kLabelSeparator);
      text.append(with_mark_kept(entry.comment));
    }
  }
  fit_value_text(text);
  return text;
}

void put_header_record(std::string& out) {
  put_u16(out, 3);
  out.append("\x02\x00\x00", 3);
  constexpr std::string_view kCharset = "charset=\"UTF-8\"";
  put_u16(out, static_cast<std::uint32_t>(kValueHeaderBytes + kCharset.size()));
  out.append(kValueHeaderBytes, '\0');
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

void put_position_record(std::string& out, const MergedEntry& entry) {
  const std::size_t stone_bytes = entry.stones.size();
  const std::size_t white_count = stone_bytes / 2 - entry.black_count;
  const PassPadding passes = padding_for(entry.black_count, white_count);
  put_u16(out, static_cast<std::uint32_t>(stone_bytes + 2 * (passes.black + passes.white) + 3));
  out.append("\x02\x0F\x0F", 3);
  out.append(entry.stones, 0, 2 * entry.black_count);
  out.append(2 * passes.black, '\xFF');
  out.append(entry.stones, 2 * entry.black_count);
  out.append(2 * passes.white, '\xFF');
  const std::string text = record_text(entry);
  if (entry.result == 0 && entry.evaluation == 0 && text.empty()) {
    put_u16(out, 0);
    return;
  }
  put_u16(out, static_cast<std::uint32_t>(text.size() + kValueHeaderBytes));
  out.push_back(static_cast<char>(entry.result));
  put_u16(out, static_cast<std::uint16_t>(entry.evaluation));
  put_u16(out, entry.evaluation != 0 ? 3 : 0);
  out.append(text);
}

}  // namespace

std::string write_db_before(std::span<const RecordNode> nodes, const TextPool& pool, TextEncoding encoding,
                     std::span<const UnlinkedPosition> unlinked) {
  std::string out;
  if (nodes.empty()) {
    put_u32(out, 0);
    return out;
  }
  Merger merger;
  // A key length is 16 bits: a record of more stones than it can count cannot be written.
  const auto add = [&](CollectedRecord& record) {
    const std::size_t pairs = 2 * std::max(record.black.size(), record.white.size());
    if (2 * pairs + 3 <= kMaxFieldLength) merger.add(record);
  };
  Collector collector(nodes, pool, encoding);
  collector.walk_from_root(add);
  collector.unreached(unlinked, add);

  const auto& entries = merger.entries();
  out.reserve(4 + 27 + entries.size() * 48);
  put_u32(out, static_cast<std::uint32_t>(entries.size() + 1));
  put_header_record(out);
  for (const MergedEntry& entry : entries) put_position_record(out, entry);
  return out;
}

}  // namespace morvane::before

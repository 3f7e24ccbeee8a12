/*
 * Turns journal headers and edits into checksummed frames and reads them back. On the way out, a
 * Writer collects a payload field by field, and framed() puts its length and CRC in front. On the
 * way in, next_frame checks both before a Reader takes the payload apart, and the first failure
 * anywhere ends reading. Writing and reading share no layout table, so each write function and its
 * read counterpart must keep the same fields in the same order and widths.
 */
#include "formats/journal_format.h"

#include <array>
#include <cstring>

#include "formats/byte_cursor.h"

namespace morvane {

namespace {

// Stored with a length prefix inside the header's payload and compared whole by read_header, so a
// journal with other text here yields nothing at all, not even its entries.
constexpr std::string_view kMagic = "MORVANE-JOURNAL1";

// 4 is retired: an edit described by comparing the arena with a copy taken before.
enum class ChangeTag : std::uint8_t { AddMove = 1, DeleteSubtree = 2, SetText = 3, Merge = 5, Restore = 6 };

// [SECTION] Writing

class Writer {
 public:
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u32(std::uint32_t v) {
    // Lowest byte first by shifting, whatever the machine's own byte order: 0x01020304 goes out as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void bytes(std::string_view b) {
    u32(static_cast<std::uint32_t>(b.size()));
    out_.append(b);
  }
  // The field order is that of Reader::node, and the total of 33 bytes is kNodeBytes; a field
  // added here must change both.
  void node(const RecordNode& n) {
    u64(n.key);
    u32(n.parent);
    u32(n.first_child);
    u32(n.next_sibling);
    u32(n.same_position_next);
    u32(n.texts);
    // The move in the low half, the node's flags above it: journals written before nodes
    // had flags hold 16-bit moves there and read as nodes without any.
    u32(n.mv.bits | static_cast<std::uint32_t>(n.flags) << 16);
    u8(n.move_number);
  }
  // The length counts the payload alone, not the eight bytes in front of it. A second Writer
  // builds that prefix so that it gets the same byte order as the fields.
  std::string framed() const {
    Writer frame;
    frame.u32(static_cast<std::uint32_t>(out_.size()));
    frame.u32(crc32_of({reinterpret_cast<const std::uint8_t*>(out_.data()), out_.size()}));
    return frame.out_ + out_;
  }

 private:
  std::string out_;
};

void write_change(Writer& w, const AddMoveChange& c) {
  w.u8(static_cast<std::uint8_t>(ChangeTag::AddMove));
  w.u32(c.parent);
  w.u8(c.x);
  w.u8(c.y);
  w.u64(c.key);
}

void write_change(Writer& w, const DeleteSubtreeChange& c) {
  w.u8(static_cast<std::uint8_t>(ChangeTag::DeleteSubtree));
  w.u32(c.node);
}

void write_change(Writer& w, const SetTextChange& c) {
  w.u8(static_cast<std::uint8_t>(ChangeTag::SetText));
  w.u8(c.board_text ? 1 : 0);
  w.bytes(c.bytes);
  w.u32(static_cast<std::uint32_t>(c.nodes.size()));
  for (const NodeIndex n : c.nodes) w.u32(n);
}

// Each list is preceded by its count, and texts come before nodes and nodes before links, as
// read_change expects. A relinked item takes 17 bytes, four u32 and the flags byte, the figure
// read_change checks its count against.
void write_change(Writer& w, const MergeChange& c) {
  w.u8(static_cast<std::uint8_t>(ChangeTag::Merge));
  w.u32(static_cast<std::uint32_t>(c.added_texts.size()));
  for (const std::string& t : c.added_texts) w.bytes(t);
  w.u32(static_cast<std::uint32_t>(c.added_nodes.size()));
  for (const RecordNode& n : c.added_nodes) w.node(n);
  w.u32(static_cast<std::uint32_t>(c.relinked.size()));
  for (const MergeChange::Relinked& r : c.relinked) {
    w.u32(r.node);
    w.u32(r.first_child);
    w.u32(r.next_sibling);
    w.u32(r.texts);
    w.u8(r.flags);
  }
}

void write_change(Writer& w, const RestoreChange& c) {
  w.u8(static_cast<std::uint8_t>(ChangeTag::Restore));
  w.u32(c.node_count);
  w.u32(c.text_count);
  w.u32(static_cast<std::uint32_t>(c.nodes.size()));
  for (const RestoreChange::Node& n : c.nodes) {
    w.u32(n.index);
    w.node(n.node);
  }
  w.u32(static_cast<std::uint32_t>(c.heads.size()));
  for (const RestoreChange::Head& h : c.heads) {
    w.u64(h.key);
    w.u32(h.node);
  }
}

// A board holds at most 225 stones.
void write_board(Writer& w, const std::vector<Point>& moves) {
  // The cap lets the count fit its single byte and keeps it within what read_board accepts; moves
  // past the cap are not written.
  const std::size_t count = std::min<std::size_t>(moves.size(), kPointCount);
  w.u8(static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) w.u8(static_cast<std::uint8_t>(moves[i].index));
}

// [SECTION] Reading

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : cursor_(bytes) {}
  bool u8(std::uint8_t& v) { return cursor_.read_u8(v); }
  bool u32(std::uint32_t& v) { return cursor_.read_u32(v); }
  bool u64(std::uint64_t& v) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    // The low half comes first, matching the byte order of Writer::u64.
    if (!cursor_.read_u32(low) || !cursor_.read_u32(high)) return false;
    v = static_cast<std::uint64_t>(high) << 32 | low;
    return true;
  }
  bool bytes(std::string& out) {
    std::uint32_t length = 0;
    std::span<const std::uint8_t> taken;
    if (!u32(length) || !cursor_.take(length, taken)) return false;
    out.assign(as_chars(taken));
    return true;
  }
  // A count of items of at least `item_bytes` each: never more than the bytes left hold,
  // so no count can make a reader reserve more than the entry's size.
  bool count(std::uint32_t& n, std::size_t item_bytes) { return u32(n) && n <= cursor_.remaining() / item_bytes; }
  // Bits 24 to 31 of the combined word are zero in whatever Writer::node produces, so a larger
  // value marks a malformed node. For example, 0x00100707 splits into move 0x0707 and flags 0x10.
  // On failure n may be partly filled, and the callers drop it.
  bool node(RecordNode& n) {
    std::uint32_t move_and_flags = 0;
    if (!(u64(n.key) && u32(n.parent) && u32(n.first_child) && u32(n.next_sibling) && u32(n.same_position_next) &&
          u32(n.texts) && u32(move_and_flags) && move_and_flags <= 0xFFFFFF)) {
      return false;
    }
    n.mv = Move{static_cast<std::uint16_t>(move_and_flags & 0xFFFF)};
    n.flags = static_cast<std::uint8_t>(move_and_flags >> 16);
    return u8(n.move_number);
  }
  bool at_end() const { return cursor_.remaining() == 0; }

 private:
  ByteCursor cursor_;
};

// Key, six u32 fields and the move number: 33 bytes. Too large a value here would make count()
// refuse valid lists; too small a one would loosen its limit on allocation.
constexpr std::size_t kNodeBytes = 8 + 6 * 4 + 1;

// Assigns change only once the whole alternative has been read, so a failure leaves it as it was.
// Lists are sized after count() has checked them against the bytes left: with 100 bytes remaining,
// at most 3 nodes of 33 bytes pass.
bool read_change(Reader& r, TreeChange& change) {
  std::uint8_t tag = 0;
  if (!r.u8(tag)) return false;
  switch (static_cast<ChangeTag>(tag)) {
    case ChangeTag::AddMove: {
      AddMoveChange c;
      if (!r.u32(c.parent) || !r.u8(c.x) || !r.u8(c.y) || !r.u64(c.key)) return false;
      change = c;
      return true;
    }
    case ChangeTag::DeleteSubtree: {
      DeleteSubtreeChange c;
      if (!r.u32(c.node)) return false;
      change = c;
      return true;
    }
    case ChangeTag::SetText: {
      SetTextChange c;
      std::uint8_t board = 0;
      std::uint32_t n = 0;
      if (!r.u8(board) || board > 1 || !r.bytes(c.bytes) || !r.count(n, 4)) return false;
      c.board_text = board == 1;
      c.nodes.resize(n);
      for (NodeIndex& node : c.nodes) {
        if (!r.u32(node)) return false;
      }
      change = std::move(c);
      return true;
    }
    case ChangeTag::Merge: {
      MergeChange c;
      std::uint32_t n = 0;
      // Four bytes is the least a text can take, being the length prefix of an empty one.
      if (!r.count(n, 4)) return false;
      c.added_texts.resize(n);
      for (std::string& t : c.added_texts) {
        if (!r.bytes(t)) return false;
      }
      if (!r.count(n, kNodeBytes)) return false;
      c.added_nodes.resize(n);
      for (RecordNode& node : c.added_nodes) {
        if (!r.node(node)) return false;
      }
      if (!r.count(n, 17)) return false;
      c.relinked.resize(n);
      for (MergeChange::Relinked& relinked : c.relinked) {
        if (!r.u32(relinked.node) || !r.u32(relinked.first_child) || !r.u32(relinked.next_sibling) ||
            !r.u32(relinked.texts) || !r.u8(relinked.flags)) {
          return false;
        }
      }
      change = std::move(c);
      return true;
    }
    case ChangeTag::Restore: {
      RestoreChange c;
      std::uint32_t n = 0;
      if (!r.u32(c.node_count) || !r.u32(c.text_count) || !r.count(n, 4 + kNodeBytes)) return false;
      c.nodes.resize(n);
      for (RestoreChange::Node& node : c.nodes) {
        if (!r.u32(node.index) || !r.node(node.node)) return false;
      }
      if (!r.count(n, 12)) return false;
      c.heads.resize(n);
      for (RestoreChange::Head& head : c.heads) {
        if (!r.u64(head.key) || !r.u32(head.node)) return false;
      }
      change = std::move(c);
      return true;
    }
  }
  // Tags without a case, 0 and the retired 4 among them, end up here and make the entry
  // unreadable.
  return false;
}

// Appends to moves, so callers pass an empty vector; a failure may leave some points in it.
bool read_board(Reader& r, std::vector<Point>& moves) {
  std::uint8_t count = 0;
  if (!r.u8(count) || count > kPointCount) return false;
  for (std::uint8_t i = 0; i < count; ++i) {
    std::uint8_t point = 0;
    if (!r.u8(point) || point >= kPointCount) return false;
    moves.push_back(Point{point});
  }
  return true;
}

// The payload of the next frame, when it is whole and its checksum holds.
std::optional<std::span<const std::uint8_t>> next_frame(ByteCursor& cursor) {
  // The result is a view into the journal's bytes, not a copy. A clean end and a damaged frame
  // both give none. Eight zero bytes form a matching frame, since the CRC of nothing is 0, but
  // their empty payload then fails in read_header or read_entry.
  std::uint32_t length = 0;
  std::uint32_t crc = 0;
  std::span<const std::uint8_t> payload;
  if (!cursor.read_u32(length) || !cursor.read_u32(crc) || !cursor.take(length, payload)) return std::nullopt;
  if (crc32_of(payload) != crc) return std::nullopt;
  return payload;
}

std::optional<JournalHeader> read_header(std::span<const std::uint8_t> payload) {
  Reader r(payload);
  JournalHeader header;
  std::string magic;
  std::uint8_t has_file = 0;
  std::uint64_t written = 0;
  if (!r.bytes(magic) || magic != kMagic || !r.u8(has_file) || has_file > 1) return std::nullopt;
  if (has_file == 1) {
    // Engaged before reading, so an empty path stays distinct from no file.
    header.file.emplace();
    if (!r.bytes(*header.file)) return std::nullopt;
  }
  if (!r.u64(header.file_size) || !r.u64(written) || !r.u64(header.process_id) || !r.at_end()) {
    return std::nullopt;
  }
  header.file_written = static_cast<std::int64_t>(written);
  return header;
}

std::optional<JournalEntry> read_entry(std::span<const std::uint8_t> payload) {
  Reader r(payload);
  JournalEntry entry;
  std::uint64_t seconds = 0;
  if (!r.u64(seconds) || !read_change(r, entry.change) || !r.u32(entry.current_node) || !read_board(r, entry.board)) {
    return std::nullopt;
  }
  // Past this point mark and before still hold their defaults, which is what an older entry is
  // returned with.
  entry.unix_seconds = static_cast<std::int64_t>(seconds);
  // What Undo added to an entry; an older entry ends before it.
  if (r.at_end()) return entry;
  std::uint8_t mark = 0;
  // Redoes serves as the highest valid mark, so a mark added after it must move this bound. Once
  // any byte follows the board, all three Undo fields must be there and nothing after them.
  if (!r.u8(mark) || mark > static_cast<std::uint8_t>(EditMark::Redoes) || !r.u32(entry.before.node) ||
      !read_board(r, entry.before.moves) || !r.at_end()) {
    return std::nullopt;
  }
  entry.mark = static_cast<EditMark>(mark);
  return entry;
}

}  // namespace

std::uint32_t crc32_of(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // One step per bit, low bit first. For i = 128, seven shifts bring c to 1, and the eighth
      // step gives 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones makes leading zero bytes count towards the checksum.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string encode_journal_header(const JournalHeader& header) {
  Writer w;
  w.bytes(kMagic);
  w.u8(header.file ? 1 : 0);
  if (header.file) w.bytes(*header.file);
  w.u64(header.file_size);
  w.u64(static_cast<std::uint64_t>(header.file_written));
  w.u64(header.process_id);
  return w.framed();
}

std::string encode_journal_entry(const JournalEntry& entry) {
  Writer w;
  w.u64(static_cast<std::uint64_t>(entry.unix_seconds));
  // Overload resolution picks the write_change for the held alternative, so a new kind of change
  // does not compile without one. It also needs a tag and a case in read_change, or journals
  // holding it stop being read at that entry.
  std::visit([&w](const auto& c) { write_change(w, c); }, entry.change);
  w.u32(entry.current_node);
  write_board(w, entry.board);
  w.u8(static_cast<std::uint8_t>(entry.mark));
  w.u32(entry.before.node);
  write_board(w, entry.before.moves);
  return w.framed();
}

std::optional<JournalContents> read_journal(std::span<const std::uint8_t> bytes) {
  ByteCursor cursor(bytes);
  const std::optional<std::span<const std::uint8_t>> header_frame = next_frame(cursor);
  if (!header_frame) return std::nullopt;
  std::optional<JournalHeader> header = read_header(*header_frame);
  if (!header) return std::nullopt;
  // The position is now just past the header's frame: 53 for a header without a file, 8 bytes of
  // prefix and 45 of payload.
  JournalContents contents{std::move(*header), {}, cursor.position(), {}};
  while (const std::optional<std::span<const std::uint8_t>> frame = next_frame(cursor)) {
    std::optional<JournalEntry> entry = read_entry(*frame);
    // The cursor has already passed the refused frame, but its end is not recorded. The last of
    // entry_ends, or header_bytes when there are no entries, therefore marks where the readable
    // part stops.
    if (!entry) break;
    contents.entries.push_back(std::move(*entry));
    contents.entry_ends.push_back(cursor.position());
  }
  return contents;
}

}  // namespace morvane

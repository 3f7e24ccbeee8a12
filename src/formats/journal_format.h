// The journal of unsaved edits, as bytes: a header naming the file the edits belong to,
// then one entry per edit, each framed by its length and a CRC-32 of its bytes:
//
//   u32 length | u32 crc32 | length bytes          (little-endian, header and entries alike)
//
// Entries are only ever appended, so a crash (or a full disk) at any byte leaves a whole
// header and whole entries, then at most one torn frame, which the checksum or the length
// gives away; reading stops there and keeps what came before.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/edit_history.h"
#include "core/point.h"
#include "core/record_tree.h"
#include "core/tree_change.h"

namespace morvane {

struct JournalHeader {
  std::optional<std::string> file;  // UTF-8 path; none for a tree that has no file
  std::uint64_t file_size = 0;      // the file as it was loaded or last saved
  std::int64_t file_written = 0;
  std::uint64_t process_id = 0;     // who wrote it, for the curious; the lock says who runs
  friend bool operator==(const JournalHeader&, const JournalHeader&) = default;
};

// An entry written before Undo read as the first change of a step of its own, made with
// the board nowhere in particular.
struct JournalEntry {
  std::int64_t unix_seconds = 0;       // when the edit was made
  TreeChange change;
  std::vector<Point> board;            // the moves on the board after it
  NodeIndex current_node = kNoNode;    // the node the board stood on (tree mode)
  EditMark mark = EditMark::Begins;    // its place among the steps of Undo (edit_history.h)
  BoardAt before;                      // the board before it
  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

std::string encode_journal_header(const JournalHeader& header);
std::string encode_journal_entry(const JournalEntry& entry);

struct JournalContents {
  JournalHeader header;
  std::vector<JournalEntry> entries;
  std::size_t header_bytes = 0;         // where the first entry begins
  std::vector<std::size_t> entry_ends;  // where each entry ends; a torn tail may follow the last
};

// None without a whole header; otherwise every whole entry up to the first that is not.
std::optional<JournalContents> read_journal(std::span<const std::uint8_t> bytes);

// CRC-32 (IEEE 802.3, as zlib computes it).
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes);

}  // namespace morvane

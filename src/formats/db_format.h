// Yixin database files (.db): a flat list of positions with results, evaluations, texts
// and board labels, plain or as one LZ4 frame. The reader links the positions into a
// tree by position key; the writer merges the tree's positions back into records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/byte_sink.h"
#include "core/record_tree.h"
#include "core/result.h"
#include "core/text_codec.h"
#include "core/work_progress.h"

namespace morvane {

// After a 32-bit record count, each record is a key and a value, each a 16-bit length and
// then its bytes, all little-endian. A key holds this many bytes before its stones' x, y
// pairs; a value a result byte, a 16-bit evaluation and two unused bytes before its text.
inline constexpr std::size_t kDbKeyHeaderBytes = 3;
inline constexpr std::size_t kDbValueHeaderBytes = 5;

// Reads a plain or LZ4-compressed database. Data too short for the record count fails
// (UnexpectedEof), and so do a count that the bytes cannot hold, even as the shortest
// records (CountBeyondSize), a bad frame (DamagedCompression) and a stop asked through
// `progress` (Stopped); a truncated record, a count larger than the records present or
// reaching max_nodes ends reading quietly, and `records` tells how far it got.
//
// The root stands for the empty board: records without stones give it their texts and
// labels. Nodes whose previous position is missing stay unreachable from the root; their
// stones are kept in RecordTree::unlinked_positions so that saving writes them back.
//
// `records`, when given, learns how far reading got.
struct DbRecordCount {
  std::uint32_t read = 0;      // records read whole (also those that made no node)
  std::uint32_t declared = 0;  // the file's record count
};
Result<RecordTree> read_db(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes, TextEncoding encoding,
                           DbRecordCount* records = nullptr, const WorkProgress& progress = {});

// What a database could not hold of a tree and so left out, for the caller to say.
struct TextsLeftOut {
  // Board texts on a point where another node of the same position (a transposition or a
  // mirror image, all one record) had a board text of its own on that point: a record has
  // one label per point, and the later node's is kept.
  std::uint64_t board_texts = 0;
  friend bool operator==(const TextsLeftOut&, const TextsLeftOut&) = default;
};

// Writes every position reachable from the root, then every unreached position of
// `unlinked`, merging positions that are equal up to symmetry into one record. The bytes
// are streamed to `out` as they are made; false when `out` refused some (writing stops).
// `progress` hears how far writing got; a stop asked through it ends writing (false).
// With a `branch` mask (core/branch_marks.h) only the nodes it sets are written.
// `left_out`, when given, learns what the records could not hold.
bool write_db(std::span<const RecordNode> nodes, const TextPool& pool, TextEncoding encoding,
              std::span<const UnlinkedPosition> unlinked, ByteSink& out, const WorkProgress& progress = {},
              const std::vector<bool>* branch = nullptr, TextsLeftOut* left_out = nullptr);

// The comment a record text stands for: without carriage returns and NUL bytes, then cut
// before "charset="; none when nothing is left.
std::optional<std::string> comment_bytes(std::string_view text);
// The label after the first "charset=" of a record text, without the quotes around it:
// "UTF-8" for charset="UTF-8". None when the text declares nothing.
std::optional<std::string> charset_label(std::string_view text);

// Whether a board text is one that a result and evaluation read as ("W", "L", "L" or "W"
// with the number of moves to the end, a winning percentage such as "98%"), and so
// becomes a record's result and evaluation instead of a label.
bool is_eval_label(std::string_view text);
// (result byte 'L', 'W' or 0, evaluation) for a board text at the given depth.
std::pair<std::uint8_t, std::int16_t> parse_eval_label(std::string_view text, int depth);

}  // namespace morvane

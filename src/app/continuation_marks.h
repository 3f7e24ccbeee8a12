// Continuation marks: every empty point where a stone of the side to move reaches a
// position the tree knows, with the node behind it, its board text and how many nodes lie
// below that position, plus which marks count among the most explored.
//
// Continuations are found three ways: the shown node's own children; any node of the same
// position up to the eight symmetries (transpositions, mirrored duplicates); and, in
// database mode, a one-reply look-ahead that raises the count. The label is the board text
// of the shown node's own child of that position when it has one, else the earliest one
// any node of the position carries. A mark of the first kind is direct: a click on it walks
// into the stored line. Where the tree walks its links, a click on any other adds a move of
// its own, so the board draws those apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/point.h"
#include "core/record_tree.h"
#include "core/text_codec.h"
#include "formats/file_kinds.h"

namespace morvane {

class ViewerApp;

struct ContinuationMark {
  NodeIndex node = kNoNode;
  std::optional<std::string> label;  // the node's board text, decoded
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint64_t count = 0;           // nodes below the position
  bool marked = false;               // the library marks the move (RecordNode::flags)
  bool direct = true;                // a child of the shown node plays this point (always by position)
};

struct ContinuationMarks {
  std::vector<ContinuationMark> marks;       // row-major: y, then x
  std::vector<std::size_t> highlighted;      // positions in `marks`, ascending

  bool is_highlighted(std::size_t position) const;
};

struct MarkQuery {
  std::span<const Point> moves;              // the shown prefix of the line
  const std::array<std::uint8_t, kPointCount>* cells = nullptr;  // the whole board
  RecordShape shape = RecordShape::Tree;     // how the board walks the tree
  std::optional<NodeIndex> shown;            // consulted in tree mode only
  TextEncoding encoding = TextEncoding::ShiftJIS;
  std::uint64_t highlight_count = 3;
};

// Fills the tree's count cache as it goes.
ContinuationMarks compute_continuation_marks(RecordTree& tree, const MarkQuery& query);
// The marks of the app's board showing its first `shown_count` moves.
ContinuationMarks compute_continuation_marks(ViewerApp& app, std::size_t shown_count);

// The positions whose counts rank among the first `highlight_count` by a stable sort,
// largest first; a zero count is never highlighted.
std::vector<std::size_t> highlighted_positions(std::span<const std::uint64_t> counts,
                                               std::uint64_t highlight_count);

}  // namespace morvane

// Databases in memory: the bytes the writer streams, and the board text a record's
// evaluation reads as, so tests can state both plainly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/record_tree.h"
#include "core/text_codec.h"

namespace morvane {

// The database write_db streams for these nodes, as one string.
std::string write_db(std::span<const RecordNode> nodes, const TextPool& pool, TextEncoding encoding,
                     std::span<const UnlinkedPosition> unlinked = {});

// The board text a record's result and evaluation read as: "W", "L", "L" or "W" with the
// number of moves to the end, a winning percentage such as "98%", or none.
std::optional<std::string> eval_label(std::uint8_t result, std::int16_t evaluation);

}  // namespace morvane

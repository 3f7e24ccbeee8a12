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

#include "core/record_tree.h"
#include "core/result.h"
#include "core/text_codec.h"

namespace morvane {

Result<RecordTree> read_db(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes, TextEncoding encoding);

std::string write_db(std::span<const RecordNode> nodes, const TextPool& pool, TextEncoding encoding,
                     std::span<const UnlinkedPosition> unlinked = {});

bool is_eval_label(std::string_view text);
// (result byte 'L', 'W' or 0, evaluation)
std::pair<std::uint8_t, std::int16_t> parse_eval_label(std::string_view text, int depth);

}  // namespace morvane

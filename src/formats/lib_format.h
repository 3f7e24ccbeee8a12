// RenLib library files (.lib): a 20-byte header, then the tree in preorder, one record
// per node, with flag bits saying whether a first child follows and whether a sibling
// follows the node's subtree.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/record_tree.h"
#include "core/result.h"

namespace morvane {

// Reading stops quietly at max_nodes nodes (root included) and at a truncated record;
// only a file too short for its header or its first record fails ("EOF").
Result<RecordTree> read_lib(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes);

// Nodes whose mv low byte is 0xFE are skipped with their subtrees.
std::string write_lib(std::span<const RecordNode> nodes, const TextPool& pool);

}  // namespace morvane

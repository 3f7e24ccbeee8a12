// RenLib library files (.lib): a 20-byte header, then the tree in preorder, one record
// per node, with flag bits saying whether a first child follows and whether a sibling
// follows the node's subtree.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/record_tree.h"
#include "core/result.h"
#include "core/work_progress.h"

namespace morvane {

inline constexpr std::size_t kLibHeaderSize = 20;

// What the libraries written here start with, as other programs write it: 0xFF "RenLib"
// 0xFF, the format version 3.0, then ten 0xFF bytes. Programs and file-type detection
// recognise a library by it; the reader itself accepts any 20 bytes.
inline constexpr std::array<std::uint8_t, kLibHeaderSize> kLibHeader = {
    0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// A record is two bytes, the move's position and these flags, then the texts the flags
// announce: a comment, and a board text after two bytes of its own.
inline constexpr std::uint8_t kLibFlagSibling = 0x80;    // a sibling follows the node's subtree
inline constexpr std::uint8_t kLibFlagNoChild = 0x40;    // no first child follows the record
inline constexpr std::uint8_t kLibFlagComment = 0x08;
inline constexpr std::uint8_t kLibFlagBoardText = 0x01;

// Reading stops quietly at max_nodes nodes (root included) and at a truncated record;
// only a file too short for its header or its first record fails ("EOF").
// `progress` hears how far reading got and may stop it (failing as Stopped).
Result<RecordTree> read_lib(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes,
                            const WorkProgress& progress = {});

// Whether the bytes start as RenLib's own libraries do, with "ÿRenLibÿ". Reading does not
// ask: any 20 bytes pass for a header.
bool has_renlib_signature(std::span<const std::uint8_t> bytes);

// Nodes whose mv low byte is 0xFE are skipped with their subtrees.
std::string write_lib(std::span<const RecordNode> nodes, const TextPool& pool);

}  // namespace morvane

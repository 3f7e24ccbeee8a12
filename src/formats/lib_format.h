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
// 0xFF, the format version (major, minor: 3.0 here), then ten 0xFF bytes. Programs and
// file-type detection recognise a library by it; the reader itself accepts any 20 bytes.
inline constexpr std::array<std::uint8_t, kLibHeaderSize> kLibHeader = {
    0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr std::size_t kLibSignatureSize = 8;  // "ÿRenLibÿ", the part no version changes
inline constexpr std::size_t kLibVersionAt = 8;

// A library saved again keeps the version its header gave, so the program that wrote it
// reads it as its own; a library started here is 3.0.
struct LibVersion {
  std::uint8_t major = 3;
  std::uint8_t minor = 0;
  friend bool operator==(LibVersion, LibVersion) = default;
};

// A record is two bytes, the move's position and these flags, then the texts the flags
// announce: a comment, and a board text after two extension bytes of its own.
inline constexpr std::uint8_t kLibFlagSibling = 0x80;    // a sibling follows the node's subtree
inline constexpr std::uint8_t kLibFlagNoChild = 0x40;    // no first child follows the record
inline constexpr std::uint8_t kLibFlagComment = 0x08;
inline constexpr std::uint8_t kLibFlagBoardText = 0x01;  // the extension bytes, then the board text
// The record's other flags (a marked move 0x10, a start mark 0x04, and 0x20 and 0x02, which
// nothing here reads) stay on the node as RecordNode::flags and are written back.
inline constexpr std::uint8_t kLibNodeFlags = 0x20 | kNodeMarked | kNodeStartMark | 0x02;
// RenLib reads a board text only where bit 0x01 of the second extension byte is set, so
// that is what is written; reading takes a board text after either byte (files written
// here before said 00 00).
inline constexpr std::array<std::uint8_t, 2> kLibBoardTextExtension = {0x00, 0x01};

// What the reader noticed in a file it still read.
struct LibReadNotes {
  bool renlib_header = true;  // the file starts with "ÿRenLibÿ" (has_renlib_signature)
  bool ends_early = false;    // the data ended inside a record or where the flags promised one
  LibVersion version;         // the header's; 3.0 for a file without RenLib's header
};

// Reading stops quietly at max_nodes nodes (root included) and at a truncated record
// (`notes` learns of the latter); only a file too short for its header or its first
// record fails ("EOF"). `progress` hears how far reading got and may stop it (failing as
// Stopped).
Result<RecordTree> read_lib(std::span<const std::uint8_t> bytes, std::uint64_t max_nodes,
                            LibReadNotes* notes = nullptr, const WorkProgress& progress = {});

// Whether the bytes start as RenLib's own libraries do, with "ÿRenLibÿ". Reading does not
// ask: any 20 bytes pass for a header. Eight bytes of a file are enough to tell.
bool has_renlib_signature(std::span<const std::uint8_t> bytes);

// Nodes whose mv low byte is 0xFE are skipped with their subtrees, and with a `branch`
// mask (core/branch_marks.h) so is every node it leaves unset.
std::string write_lib(std::span<const RecordNode> nodes, const TextPool& pool, LibVersion version = {},
                      const std::vector<bool>* branch = nullptr);

}  // namespace morvane

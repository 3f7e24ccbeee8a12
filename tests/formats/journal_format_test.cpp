#include "formats/journal_format.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A node's flags ride above its 16-bit move, where journals written before nodes had flags
// hold zero: such a journal reads as nodes without flags, and a node's marks come back.
TEST(JournalFormat, NodesKeepTheirFlagsAndOlderJournalsStillRead) {
  RecordNode node;
  node.key = 0x1122334455667788;
  node.parent = 0;
  node.texts = 0xFFFF0003;
  node.mv = Move::at(7, 7);
  node.move_number = 1;
  const std::string header = encode_journal_header(JournalHeader{"a.lib", 10, 20, 30});
  for (const std::uint8_t flags : {std::uint8_t{0}, kNodeMarked, std::uint8_t(kNodeMarked | kNodeStartMark | 0x22)}) {
    SCOPED_TRACE(static_cast<int>(flags));
    node.flags = flags;
    MergeChange change;
    change.added_nodes.push_back(node);
    change.relinked.push_back({0, 1, kNoNode, node.texts, flags});
    const JournalEntry entry{1700000000, change, {Point::at(7, 7)}, 1, EditMark::Begins, {}};
    const std::string encoded = encode_journal_entry(entry);
    const std::optional<JournalContents> read = read_journal(bytes_of(header + encoded));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->entries.size(), 1u);
    EXPECT_EQ(read->entries[0], entry);
    // The move's four bytes: 07 07, then the flags and a zero, as before with no flags.
    const std::string move_field{'\x07', '\x07', static_cast<char>(flags), '\0'};
    EXPECT_NE(encoded.find(move_field), std::string::npos);
  }
}

// Each entry keeps its place among the steps of Undo and the board before it; a restore
// (what Undo applies) is a change like the others. An entry written before Undo ends after
// the board, and reads as the first change of a step of its own.
TEST(JournalFormat, EntriesKeepTheirStepAndBoardAndRestoresRoundTrip) {
  const std::string header = encode_journal_header(JournalHeader{std::nullopt, 0, 0, 1});
  RecordNode node;
  node.key = 99;
  node.parent = 0;
  node.mv = Move::deleted();
  node.move_number = 2;
  const RestoreChange restore{3, 1, {{1, node}, {2, RecordNode{}}}, {{99, 1}, {7, kNoNode}}};
  const JournalEntry entries[] = {
      {5, AddMoveChange{0, 7, 7, 42}, {Point::at(7, 7)}, 1, EditMark::Begins, {{}, 0}},
      {6, SetTextChange{true, "a", {1}}, {Point::at(7, 7)}, 1, EditMark::Continues, {{Point::at(7, 7)}, 1}},
      {7, restore, {}, 0, EditMark::Undoes, {{Point::at(7, 7), Point::at(8, 8)}, 2}},
      {8, DeleteSubtreeChange{1}, {}, 0, EditMark::Redoes, {{Point::at(7, 7)}, 1}},
  };
  std::string bytes = header;
  for (const JournalEntry& entry : entries) bytes += encode_journal_entry(entry);
  const std::optional<JournalContents> read = read_journal(bytes_of(bytes));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->entries.size(), std::size(entries));
  for (std::size_t i = 0; i < std::size(entries); ++i) EXPECT_EQ(read->entries[i], entries[i]) << i;

  // Before Undo an entry held its time, the change, the node and the board, and no more.
  std::string older;
  for (const std::uint64_t byte_at : {0, 8, 16, 24, 32, 40, 48, 56}) older += static_cast<char>(5ULL >> byte_at);
  older += std::string("\x02\x01\x00\x00\x00", 5);  // the deletion of node 1
  older += std::string("\x00\x00\x00\x00\x01\x70", 6);  // node 0, one stone: h8
  std::string framed;
  const std::uint32_t length = static_cast<std::uint32_t>(older.size());
  const std::uint32_t crc = crc32_of(bytes_of(older));
  for (const int shift : {0, 8, 16, 24}) framed += static_cast<char>(length >> shift);
  for (const int shift : {0, 8, 16, 24}) framed += static_cast<char>(crc >> shift);
  const std::optional<JournalContents> old = read_journal(bytes_of(header + framed + older));
  ASSERT_TRUE(old);
  ASSERT_EQ(old->entries.size(), 1u);
  const JournalEntry expected{5, DeleteSubtreeChange{1}, {Point{0x70}}, 0, EditMark::Begins, {}};
  EXPECT_EQ(old->entries[0], expected);
}

}  // namespace
}  // namespace morvane

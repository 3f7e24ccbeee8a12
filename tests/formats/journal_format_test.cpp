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
    const JournalEntry entry{1700000000, change, {Point::at(7, 7)}, 1};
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

}  // namespace
}  // namespace morvane

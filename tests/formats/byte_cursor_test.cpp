// The cursor every binary reader reads through: little-endian values, and no read that
// runs past the data, whatever it asks for.
#include "formats/byte_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace morvane {
namespace {

TEST(ByteCursor, ReadsLittleEndianValuesInOrder) {
  const std::vector<std::uint8_t> bytes = {0x01, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xAA};
  ByteCursor cursor(bytes);
  std::uint8_t u8 = 0;
  std::uint16_t u16 = 0;
  std::int16_t i16 = 0;
  std::uint32_t u32 = 0;
  ASSERT_TRUE(cursor.read_u8(u8));
  ASSERT_TRUE(cursor.read_u16(u16));
  ASSERT_TRUE(cursor.read_i16(i16));
  ASSERT_TRUE(cursor.read_u32(u32));
  EXPECT_EQ(u8, 0x01);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u32, 0x12345678u);
  EXPECT_EQ(cursor.position(), 9u);
  EXPECT_EQ(cursor.remaining(), 1u);
  const std::span<const std::uint8_t> rest = cursor.take_rest();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0], 0xAA);
  EXPECT_EQ(cursor.remaining(), 0u);
}

// Each read one byte short of what it needs fails and leaves the cursor where it was.
TEST(ByteCursor, AReadThatDoesNotFitFailsAndMovesNothing) {
  const std::vector<std::uint8_t> bytes = {0x10, 0x20, 0x30, 0x40};
  struct Case {
    const char* name;
    std::size_t start;  // the cursor is moved here first
    bool (*read)(ByteCursor&);
  };
  const Case cases[] = {
      {"u8 at the end", 4, [](ByteCursor& c) { std::uint8_t v; return c.read_u8(v); }},
      {"u16 with one byte left", 3, [](ByteCursor& c) { std::uint16_t v; return c.read_u16(v); }},
      {"i16 with one byte left", 3, [](ByteCursor& c) { std::int16_t v; return c.read_i16(v); }},
      {"u32 with three bytes left", 1, [](ByteCursor& c) { std::uint32_t v; return c.read_u32(v); }},
      {"take past the end", 2, [](ByteCursor& c) { std::span<const std::uint8_t> v; return c.take(3, v); }},
      {"take a huge count", 1, [](ByteCursor& c) { std::span<const std::uint8_t> v; return c.take(SIZE_MAX, v); }},
      {"skip past the end", 2, [](ByteCursor& c) { return c.skip(3); }},
      {"text without its NUL", 0, [](ByteCursor& c) { return c.read_nul_terminated().has_value(); }},
      {"text at the end", 4, [](ByteCursor& c) { return c.read_nul_terminated().has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteCursor cursor(bytes);
    cursor.seek(c.start);
    EXPECT_FALSE(c.read(cursor));
    EXPECT_EQ(cursor.position(), c.start);
  }
  ByteCursor empty(std::span<const std::uint8_t>{});
  EXPECT_FALSE(empty.read_nul_terminated());
  std::uint8_t v = 0;
  EXPECT_FALSE(empty.read_u8(v));
}

TEST(ByteCursor, TextsSeeksAndSkips) {
  const std::vector<std::uint8_t> bytes = {'a', 'b', 0, 0, 'c', 0, 0x7F};
  ByteCursor cursor(bytes);
  EXPECT_EQ(cursor.read_nul_terminated(), "ab");
  EXPECT_EQ(cursor.position(), 3u);
  EXPECT_EQ(cursor.read_nul_terminated(), "");
  EXPECT_EQ(cursor.read_nul_terminated(), "c");
  EXPECT_TRUE(cursor.skip(1));
  EXPECT_EQ(cursor.remaining(), 0u);
  cursor.seek(1000);  // clamped to the end
  EXPECT_EQ(cursor.position(), bytes.size());
  cursor.seek(4);
  std::span<const std::uint8_t> two;
  ASSERT_TRUE(cursor.take(2, two));
  EXPECT_EQ(as_chars(two), std::string_view("c\0", 2));
  cursor.skip_to_end();
  EXPECT_EQ(cursor.remaining(), 0u);
}

}  // namespace
}  // namespace morvane

#include "formats/line_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

std::vector<Point> points_of(const Pairs& pairs) {
  std::vector<Point> points;
  for (const auto& [x, y] : pairs) points.push_back(Point::at(x, y));
  return points;
}

Pairs pairs_of(const std::vector<Point>& points) {
  Pairs pairs;
  for (const Point p : points) pairs.emplace_back(p.x(), p.y());
  return pairs;
}

const Pairs kWorkedLine{{7, 7}, {8, 6}, {6, 8}, {10, 3}};

TEST(LineText, WorkedExampleInEveryForm) {
  const std::vector<Point> moves = points_of(kWorkedLine);
  EXPECT_EQ(export_notation(moves), "h8i9g7k12");
  EXPECT_EQ(export_sgf(moves), "(;GM[1]SZ[15]\n;B[hh];W[ig];B[gi];W[kd])");
  EXPECT_EQ(export_portal_url(moves, PortalVersion::V1), "https://v1.renjuportal.com/board/?mv=778668a3");
  EXPECT_EQ(export_portal_url(moves, PortalVersion::V2), "https://renjuportal.com/board?mvs=778668a3");

  EXPECT_EQ(pairs_of(parse_notation(export_notation(moves))), kWorkedLine);
  EXPECT_EQ(pairs_of(parse_sgf(export_sgf(moves))), kWorkedLine);
  EXPECT_EQ(pairs_of(parse_portal_url(export_portal_url(moves, PortalVersion::V1))), kWorkedLine);
  EXPECT_EQ(pairs_of(parse_portal_url(export_portal_url(moves, PortalVersion::V2))), kWorkedLine);
}

TEST(LineText, EmptyLine) {
  EXPECT_EQ(export_notation({}), "");
  EXPECT_EQ(export_sgf({}), "(;GM[1]SZ[15])");
  EXPECT_EQ(export_portal_url({}, PortalVersion::V1), "https://v1.renjuportal.com/board/?mv=");
  EXPECT_EQ(export_portal_url({}, PortalVersion::V2), "https://renjuportal.com/board?mvs=");
}

TEST(LineText, CornersAndOffBoardPoints) {
  const std::vector<Point> corners = points_of({{0, 0}, {14, 14}, {14, 0}, {0, 14}});
  EXPECT_EQ(export_notation(corners), "a15o1o15a1");
  EXPECT_EQ(export_sgf(corners), "(;GM[1]SZ[15]\n;B[aa];W[oo];B[oa];W[ao])");
  EXPECT_EQ(export_portal_url(corners, PortalVersion::V2), "https://renjuportal.com/board?mvs=00eee00e");

  // A point index past the board has no spelling; it is left out, colours following on.
  const std::vector<Point> with_stray{Point::at(7, 7), Point{255}, Point::at(8, 8)};
  EXPECT_EQ(export_notation(with_stray), "h8i7");
  EXPECT_EQ(export_sgf(with_stray), "(;GM[1]SZ[15]\n;B[hh];W[ii])");
}

struct ReadCase {
  const char* text;
  Pairs expected;
};

void check_reader(std::vector<Point> (*reader)(std::string_view), const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(pairs_of(reader(c.text)), c.expected);
  }
}

TEST(LineText, NotationReader) {
  check_reader(parse_notation, {
      {"H8 i9, g07", {{7, 7}, {8, 6}, {6, 8}}},
      {"h16", {}},
      {"h0", {}},
      {"p8", {}},
      {"", {}},
      {"1. h8 2. i9", {{7, 7}, {8, 6}}},
      {"(1)H8(2)I9", {{7, 7}, {8, 6}}},
      {"ah8", {{7, 7}}},                      // a letter without digits gives way to the next
      {"h8i", {{7, 7}}},
      {"a1o15", {{0, 14}, {14, 0}}},
      {"h0008", {{7, 7}}},                    // leading zeros
      {"h000000000000000000000000000008", {{7, 7}}},
      {"h99999999999999999999999999 i9", {{8, 6}}},  // past 64 bits: dropped, scan goes on
      {"h115", {}},                           // the digits are read whole, not as 11 then 5
      {"zh8", {{7, 7}}},
      {"h8\xE3\x80\x80i9", {{7, 7}, {8, 6}}}, // an ideographic space between moves
      {"\xE6\xA3\x8B\xE8\xAD\x9C h8", {{7, 7}}},
      {"\xC3\x89h8", {{7, 7}}},               // É lower-cases to é, which is no column
      {"\xE2\x84\xAA" "8", {{10, 7}}},        // KELVIN SIGN lower-cases to k
      {"\xC4\xB0" "8", {}},                   // İ lower-cases to i and a combining dot
      {"\xC4\xB0h8", {{7, 7}}},
      {"h\xEF\xBC\x98", {}},                  // a full-width digit is no digit
      {"\xFF\xFEh8\xC3", {{7, 7}}},           // bytes that are not UTF-8 do not stop the scan
  });
}

TEST(LineText, SgfReader) {
  check_reader(parse_sgf, {
      {"(;GM[1]SZ[15];B[hh];W[tt];B[ig])", {{7, 7}, {8, 6}}},
      {"(;B[hh];W[])", {{7, 7}}},
      {"(;b[hh];w[ig])", {{7, 7}, {8, 6}}},
      {"(;B [hh];W[ig])", {{8, 6}}},           // a space before the bracket
      {"(;AB[hh];W[ig])", {{8, 6}}},           // setup properties are not moves
      {"(;B[hh]", {{7, 7}}},
      {";B[hh", {}},                           // no closing bracket after it
      {";B[hh;W[ig]", {{7, 7}, {8, 6}}},       // any later ']' will do
      {"[hh]", {}},
      {"B[hh]", {}},                           // '[' at index 1 never qualifies
      {";B[pp]", {}},
      {";B[h", {}},
      {";B[;W[hh]", {{7, 7}}},                 // a bracket that is no move does not hide the next
      {";B[x;B[hh]", {{7, 7}}},
      {";B[\xE2\x84\xAA" "h]", {{10, 7}}},     // KELVIN SIGN counts after lower-casing
      {";B[\xC4\xB0" "h]", {}},
      {"C[\xE6\xA3\x8B];B[hh]", {{7, 7}}},
  });
}

TEST(LineText, PortalUrlReader) {
  check_reader(parse_portal_url, {
      {"https://v1.renjuportal.com/board/?mv=778668a3", {{7, 7}, {8, 6}, {6, 8}, {10, 3}}},
      {"https://renjuportal.com/board?mvs=778668a3", {{7, 7}, {8, 6}, {6, 8}, {10, 3}}},
      {"https://renjuportal.com/board?lang=en&mvs=7786&mv=0000", {{7, 7}, {8, 6}}},
      {"mv=7f88", {{8, 8}}},
      {"7786", {{7, 7}, {8, 6}}},
      {"77867", {{7, 7}, {8, 6}}},               // an unpaired digit is dropped
      {"77 86", {{7, 7}, {8, 6}}},
      {"x mvs=77", {{7, 7}}},
      {"AE", {{10, 14}}},
      {"ff", {}},
      {"  \t\xE3\x80\x80" "7786\xC2\xA0\n", {{7, 7}, {8, 6}}},  // Unicode white space trimmed
      // No mv= or mvs= in the query: digits come from the whole text, host included.
      {"https://x.io/?a=1", {{10, 1}}},
      {"http://e.com/board?q=77", {{14, 12}, {11, 10}, {13, 7}}},
      {"", {}},
  });
}

TEST(LineText, RandomLinesReadBack) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 50; ++round) {
    std::vector<Point> moves(random() % 226);
    for (Point& p : moves) p = Point{static_cast<std::uint8_t>(random() % kPointCount)};
    SCOPED_TRACE(export_notation(moves));
    EXPECT_EQ(parse_notation(export_notation(moves)), moves);
    EXPECT_EQ(parse_sgf(export_sgf(moves)), moves);
    EXPECT_EQ(parse_portal_url(export_portal_url(moves, PortalVersion::V1)), moves);
    EXPECT_EQ(parse_portal_url(export_portal_url(moves, PortalVersion::V2)), moves);
  }
}

}  // namespace
}  // namespace morvane

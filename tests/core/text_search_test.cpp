/*
 * Checks text search in its two stages. A MatchingTexts is built from a text pool, a query and an
 * encoding, and answers by text id; collect_hits then goes over a range of nodes, looks up the ids
 * they carry and adds what it finds to a HitList. That list holds a full count beside a limited
 * listing, and it can be carried from one range to the next. The first test asks about pool ids
 * directly, while the fixture's tests search a five-node tree.
 */
#include "core/text_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/reader_like_tree.h"

namespace morvane {
namespace {

using namespace testing_trees;

TEST(TextSearch, DecodesEachTextWithTheSelectedEncodingOrItsMark) {
  TextPool pool;
  const TextId sjis = pool.intern("\x8D\x95\x94\xD4 VCF");          // "黒番 VCF" in Shift_JIS
  const TextId utf8_marked = pool.intern("\xEF\xBB\xBF" "黒番の勝ち");  // a UTF-8 mark wins
  const TextId other = pool.intern("white wins");
  const TextQuery query("黒番");

  const MatchingTexts as_sjis(pool, query, TextEncoding::ShiftJIS);
  EXPECT_TRUE(as_sjis.contains(static_cast<std::uint16_t>(sjis)));
  EXPECT_TRUE(as_sjis.contains(static_cast<std::uint16_t>(utf8_marked)));
  EXPECT_FALSE(as_sjis.contains(static_cast<std::uint16_t>(other)));
  EXPECT_FALSE(as_sjis.contains(kNoText16));

  // Read as GBK, the unmarked Shift_JIS bytes become other characters and drop out, while the
  // marked text still matches, so the count falls from two to one.
  const MatchingTexts as_gbk(pool, query, TextEncoding::GBK);
  EXPECT_FALSE(as_gbk.contains(static_cast<std::uint16_t>(sjis)));
  EXPECT_TRUE(as_gbk.contains(static_cast<std::uint16_t>(utf8_marked)));
  EXPECT_EQ(as_gbk.count(), 1u);
}

class Hits : public ::testing::Test {
 protected:
  void SetUp() override {
    line = add_reader_line(tree, {at(7, 7), at(8, 8), at(9, 9), at(10, 10)});
    set_texts(tree, kRootNode, "Opening VCF notes");
    set_texts(tree, line[0], "", "vcf");
    set_texts(tree, line[1], "vcf here", "VCF");
    set_texts(tree, line[2], "nothing");
    set_texts(tree, line[3], "another vcf");
  }
  // The default limit is far above the five hits of this tree, so listed is complete unless a test
  // passes a smaller one.
  HitList search(std::size_t limit = 1000) const {
    const MatchingTexts texts(tree.text_pool(), TextQuery("VCF"), TextEncoding::UTF8);
    HitList hits;
    hits.list_limit = limit;
    collect_hits(tree.nodes(), 0, tree.node_count(), texts, hits);
    return hits;
  }

  RecordTree tree = RecordTree::root_only();
  std::vector<NodeIndex> line;
};

TEST_F(Hits, EveryMatchingFieldInArenaOrder) {
  const HitList hits = search();
  EXPECT_EQ(hits.count, 5u);
  const std::vector<TextHit> expected = {{kRootNode, TextField::Comment},
                                         {line[0], TextField::BoardText},
                                         {line[1], TextField::Comment},
                                         {line[1], TextField::BoardText},
                                         {line[3], TextField::Comment}};
  EXPECT_EQ(hits.listed, expected);
}

TEST_F(Hits, CountsAllButListsOnlyTheFirst) {
  const HitList hits = search(2);
  EXPECT_EQ(hits.count, 5u);
  ASSERT_EQ(hits.listed.size(), 2u);
  EXPECT_EQ(hits.listed[1].node, line[0]);
}

TEST_F(Hits, DeletedNodesHaveNoHits) {
  ASSERT_TRUE(apply_tree_change(tree, DeleteSubtreeChange{line[1]}));
  const HitList hits = search();
  // The deletion takes line[2] and line[3] along with line[1]: two hits go with line[1] and one
  // with line[3], leaving 5 - 3 = 2.
  EXPECT_EQ(hits.count, 2u);  // the root's comment and line[0]'s board text
}

TEST_F(Hits, SearchingInStepsFindsWhatOnePassFinds) {
  const MatchingTexts texts(tree.text_pool(), TextQuery("vcf"), TextEncoding::UTF8);
  HitList stepped;
  // With five nodes the ranges are 0-2, 2-4 and 4-6, so the last one ends past the arena and
  // collect_hits has to stop at the last node.
  for (std::size_t first = 0; first < tree.node_count(); first += 2) collect_hits(tree.nodes(), first, first + 2, texts, stepped);
  EXPECT_EQ(stepped.listed, search().listed);
  EXPECT_EQ(stepped.count, search().count);
}

}  // namespace
}  // namespace morvane

#include "core/unencodable_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tree_change.h"
#include "tests/core/reader_like_tree.h"

namespace morvane {
namespace {

using namespace testing_trees;

const std::string kMarked = "\xEF\xBB\xBF";

// h8, i9, j10: a comment and a board text typed after the file's texts, one of them on two
// nodes, beside a text no node names any more and a marked text of the file itself.
struct Typed {
  RecordTree tree = RecordTree::root_only();
  std::vector<NodeIndex> line;
  TextId from_file = 0;

  Typed() {
    line = add_reader_line(tree, {at(7, 7), at(8, 8), at(9, 9)});
    set_texts(tree, line[0], kMarked + "한");  // the file's own
    from_file = static_cast<TextId>(tree.text_pool().size());
    make_more(tree, [](RecordTreeBuilder& made) { made.text_pool().intern(kMarked + "测"); });  // typed, then typed over
    set_texts(tree, line[1], kMarked + "黒 한국", kMarked + "어");
    set_texts(tree, line[2], kMarked + "黒 한국", "a");
  }
};

TEST(UnencodableTexts, CountsTheTextsNodesNameAndTheirCharactersOnce) {
  const Typed typed;
  EXPECT_EQ(unencodable_texts(typed.tree, TextEncoding::ShiftJIS, typed.from_file), (UnencodableTexts{2, "한국어"}));
  EXPECT_EQ(unencodable_texts(typed.tree, TextEncoding::ShiftJIS), (UnencodableTexts{3, "한국어"}));
  EXPECT_EQ(unencodable_texts(typed.tree, TextEncoding::EucKR, typed.from_file), (UnencodableTexts{1, "黒"}));
  EXPECT_EQ(unencodable_texts(typed.tree, TextEncoding::UTF8), UnencodableTexts{});
  // A deleted node's texts are never written.
  Typed deleted;
  make_more(deleted.tree, [&](RecordTreeBuilder& made) { made.delete_subtree(deleted.line[1]); });
  EXPECT_EQ(unencodable_texts(deleted.tree, TextEncoding::ShiftJIS, deleted.from_file), UnencodableTexts{});
}

TEST(UnencodableTexts, TakenOutOneEditPerTextAndHalf) {
  Typed typed;
  const std::vector<SetTextChange> changes = unencodable_taken_out(typed.tree, TextEncoding::ShiftJIS, typed.from_file);
  const std::vector<SetTextChange> expected = {
      {false, "\x8D\x95 ", {typed.line[1], typed.line[2]}},  // "黒 " in Shift_JIS
      {true, "", {typed.line[1]}},                           // nothing left: no text
  };
  EXPECT_EQ(changes, expected);
  for (const SetTextChange& change : changes) ASSERT_TRUE(apply_tree_change(typed.tree, change));
  EXPECT_EQ(unencodable_texts(typed.tree, TextEncoding::ShiftJIS, typed.from_file), UnencodableTexts{});
  EXPECT_EQ(typed.tree.text_pool().comment_text(typed.tree.nodes()[typed.line[0]].texts, TextEncoding::ShiftJIS), "한");
}

}  // namespace
}  // namespace morvane

/*
 * Builds small record trees, merges one into another and reads back child order, text bytes,
 * flags, keys and counts. merge_tree changes its first tree in place and fills a MergeCounts;
 * merge_change works the merge out as data, which apply_tree_change then carries out. recode_texts
 * prepares a tree whose texts are stored in another encoding. A node index belongs to one tree:
 * nodes already in the first tree keep theirs through a merge, while added nodes get new ones and
 * are looked up again with find_child.
 */
#include "core/tree_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/core/reader_like_tree.h"

namespace morvane {
namespace {

using namespace testing_trees;

// Follows first_child and then the next_sibling links up to kNoNode, so the result has the order
// of the chain and is empty for a leaf.
std::vector<Move> child_moves(const RecordTree& tree, NodeIndex parent) {
  std::vector<Move> moves;
  for (NodeIndex c = tree.nodes()[parent].first_child; c != kNoNode; c = tree.nodes()[c].next_sibling) {
    moves.push_back(tree.nodes()[c].mv);
  }
  return moves;
}

// Gives no value where the node has no comment, which keeps that case apart from a comment of zero
// bytes. The bytes come back undecoded, so a test sees the encoding they are stored in.
std::optional<std::string> comment_bytes(const RecordTree& tree, NodeIndex node) {
  const std::uint16_t id = comment_half(tree.nodes()[node].texts);
  if (id == kNoText16) return std::nullopt;
  return std::string(tree.text_pool().raw_bytes(id));
}

std::optional<std::string> board_bytes(const RecordTree& tree, NodeIndex node) {
  const std::uint16_t id = board_text_half(tree.nodes()[node].texts);
  if (id == kNoText16) return std::nullopt;
  return std::string(tree.text_pool().raw_bytes(id));
}

TEST(TreeMerge, NewMovesGoAfterTheExistingChildrenInTheOtherTreesOrder) {
  RecordTree ours = RecordTree::root_only();
  add_reader_line(ours, {at(7, 7), at(8, 8)});
  add_reader_line(ours, {at(7, 7), at(6, 6)});
  RecordTree theirs = RecordTree::root_only();
  add_reader_line(theirs, {at(7, 7), at(9, 9), at(10, 10)});
  add_reader_line(theirs, {at(7, 7), at(6, 6), at(5, 5)});
  add_reader_line(theirs, {at(7, 7), at(8, 6)});
  add_reader_line(theirs, {at(3, 3)});

  MergeCounts counts;
  ASSERT_TRUE(merge_tree(ours, theirs, counts));
  EXPECT_EQ(counts.nodes_added, 5u);  // 9,9 10,10 5,5 8,6 3,3
  EXPECT_EQ(counts.texts_added, 0u);
  // The two lines share the node for 7,7, so our tree starts with four nodes: the root, 7,7, 8,8
  // and 6,6.
  EXPECT_EQ(ours.node_count(), 4u + 5u);

  EXPECT_EQ(child_moves(ours, kRootNode), (std::vector<Move>{at(7, 7), at(3, 3)}));
  const NodeIndex h8 = ours.nodes()[kRootNode].first_child;
  // 8,8 and 6,6 were here first and stay in front. Their 6,6 matches ours and is not repeated, so
  // 9,9 and 8,6 follow in their order.
  EXPECT_EQ(child_moves(ours, h8), (std::vector<Move>{at(8, 8), at(6, 6), at(9, 9), at(8, 6)}));
  const NodeIndex g9 = *ours.find_child(h8, 6, 6);
  EXPECT_EQ(child_moves(ours, g9), (std::vector<Move>{at(5, 5)}));
  const NodeIndex j10 = *ours.find_child(h8, 9, 9);
  // The parent link of a node added below another added node has to name the new index in our
  // arena, not the one it had in theirs.
  EXPECT_EQ(ours.nodes()[*ours.find_child(j10, 10, 10)].parent, j10);
}

TEST(TreeMerge, PassesMatchPassesAndAreAddedLikeMoves) {
  RecordTree ours = RecordTree::root_only();
  const std::vector<NodeIndex> our_line = add_reader_line(ours, {at(7, 7), kPass, at(8, 8)});
  RecordTree theirs = RecordTree::root_only();
  add_reader_line(theirs, {at(7, 7), kPass, at(9, 9)});
  add_reader_line(theirs, {kPass, at(7, 7)});

  MergeCounts counts;
  ASSERT_TRUE(merge_tree(ours, theirs, counts));
  // Added are 9,9 below the shared pass, the pass below the root and the 7,7 below that pass.
  EXPECT_EQ(counts.nodes_added, 3u);
  EXPECT_EQ(child_moves(ours, our_line[1]), (std::vector<Move>{at(8, 8), at(9, 9)}));
  EXPECT_EQ(child_moves(ours, kRootNode), (std::vector<Move>{at(7, 7), kPass}));
  // Below the pass, Black has two stones and White none: the key and number say so.
  const NodeIndex added = *ours.find_child(our_line[1], 9, 9);
  EXPECT_EQ(ours.nodes()[added].move_number, 3);
  // The same line built directly gives the key to compare with, so an added node must be
  // indistinguishable by key from one that was read.
  RecordTree again = RecordTree::root_only();
  const NodeIndex same_line = add_reader_line(again, {at(7, 7), kPass, at(9, 9)}).back();
  EXPECT_EQ(ours.nodes()[added].key, again.nodes()[same_line].key);

  // A position byte with column nibble 0 reads as no move too (0x01FF): the same pass.
  RecordTree odd_pass = RecordTree::root_only();
  add_reader_line(odd_pass, {at(7, 7), Move{0x01FF}, at(8, 8)});
  ASSERT_TRUE(merge_tree(ours, odd_pass, counts));
  // The counts object still held 3 from the first merge; a zero here also shows that merge_tree
  // starts its counts afresh.
  EXPECT_EQ(counts.nodes_added, 0u);
}

TEST(TreeMerge, TextsAreTakenOrJoinedAndTheBoardTextHereStays) {
  struct Case {
    const char* ours_comment;
    const char* theirs_comment;
    const char* ours_board;
    const char* theirs_board;
    std::optional<std::string> comment;
    std::optional<std::string> board;
    // Counts the texts new to our pool, not the nodes changed. Joining "ours" and "theirs" is one
    // new text, and their board text "B" adds none there because "A" stays.
    std::uint64_t texts_added;
  };
  // An empty string in a row means that the node has no such text, which is why the expected value
  // for two empty sides is nullopt and not "".
  const std::vector<Case> cases = {
      {"", "", "", "", std::nullopt, std::nullopt, 0},
      {"", "theirs", "", "B", "theirs", "B", 2},
      {"ours", "", "A", "", "ours", "A", 0},
      {"ours", "ours", "A", "A", "ours", "A", 0},
      {"ours", "theirs", "A", "B", "ours\ntheirs", "A", 1},
      {"", "\x8D\x95", "", "", "\x8D\x95", std::nullopt, 1},  // raw bytes, not decoded
      {"\x82\xA0", "\x82\xA2", "", "\xFF", "\x82\xA0\n\x82\xA2", "\xFF", 2},
      // A marked text decides how the whole is read: joined as characters, in the
      // encoding (Shift_JIS) where it fits, else marked.
      {"\x82\xA0", "\xEF\xBB\xBF한", "", "", "\xEF\xBB\xBFあ\n한", std::nullopt, 1},
      {"\xEF\xBB\xBFあ", "\x82\xA2", "", "", "\x82\xA0\n\x82\xA2", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ours_comment) + " + " + c.theirs_comment);
    RecordTree ours = RecordTree::root_only();
    const NodeIndex here = add_reader_line(ours, {at(7, 7)}).back();
    set_texts(ours, here, c.ours_comment, c.ours_board);
    RecordTree theirs = RecordTree::root_only();
    set_texts(theirs, add_reader_line(theirs, {at(7, 7)}).back(), c.theirs_comment, c.theirs_board);

    MergeCounts counts;
    ASSERT_TRUE(merge_tree(ours, theirs, counts));
    EXPECT_EQ(counts.nodes_added, 0u);
    EXPECT_EQ(counts.texts_added, c.texts_added);
    EXPECT_EQ(comment_bytes(ours, here), c.comment);
    EXPECT_EQ(board_bytes(ours, here), c.board);
  }
}

// A tree about to join one stored in another encoding: the same texts, in its bytes.
TEST(TreeMerge, RecodedTextsSayTheSameInTheOtherEncoding) {
  RecordTree tree = RecordTree::root_only();
  const std::vector<NodeIndex> line = add_reader_line(tree, {at(7, 7), at(8, 8), at(9, 9)});
  set_texts(tree, kRootNode, "notes", "");
  set_texts(tree, line[0], "\xB0\xD7\xC6\xE5", "\xB1\xD8");  // GBK "白棋", "必"
  set_texts(tree, line[1], "", "\xB1\xD8");                      // one text for two nodes
  // This node has neither text, so its packed ids must come through recoding unchanged.
  const std::uint32_t untouched = tree.nodes()[line[2]].texts;

  tree = recode_texts(std::move(tree), TextEncoding::GBK, TextEncoding::UTF8);
  // Plain ASCII has the same bytes in both encodings.
  EXPECT_EQ(comment_bytes(tree, kRootNode), "notes");
  EXPECT_EQ(comment_bytes(tree, line[0]), "白棋");
  EXPECT_EQ(board_bytes(tree, line[0]), "必");
  EXPECT_EQ(comment_bytes(tree, line[1]), std::nullopt);
  EXPECT_EQ(board_bytes(tree, line[1]), "必");
  EXPECT_EQ(tree.nodes()[line[2]].texts, untouched);

  // A text Shift_JIS can't hold is kept as typed text would be: whole, as marked UTF-8.
  set_texts(tree, line[2], "白们");
  tree = recode_texts(std::move(tree), TextEncoding::UTF8, TextEncoding::ShiftJIS);
  EXPECT_EQ(comment_bytes(tree, line[2]), "\xEF\xBB\xBF白们");
  EXPECT_EQ(comment_bytes(tree, line[0]), "\x94\x92\x8A\xFB");  // 白棋 fits
  // With source and target alike, the marked text must stay as it is and not gain a second mark.
  tree = recode_texts(std::move(tree), TextEncoding::ShiftJIS, TextEncoding::ShiftJIS);  // nothing to do
  EXPECT_EQ(comment_bytes(tree, line[2]), "\xEF\xBB\xBF白们");
}

TEST(TreeMerge, TheRootsTextsAndNewNodesTextsComeAcross) {
  RecordTree ours = RecordTree::root_only();
  set_texts(ours, kRootNode, "our notes");
  RecordTree theirs = RecordTree::root_only();
  set_texts(theirs, kRootNode, "their notes", "R");
  set_texts(theirs, add_reader_line(theirs, {at(7, 7), at(7, 8)}).back(), "a new line", "a");

  MergeCounts counts;
  ASSERT_TRUE(merge_tree(ours, theirs, counts));
  EXPECT_EQ(comment_bytes(ours, kRootNode), "our notes\ntheir notes");
  // Our root had no board text, so theirs is taken over.
  EXPECT_EQ(board_bytes(ours, kRootNode), "R");
  const NodeIndex added = *ours.find_child(*ours.find_child(kRootNode, 7, 7), 7, 8);
  EXPECT_EQ(comment_bytes(ours, added), "a new line");
  EXPECT_EQ(board_bytes(ours, added), "a");
  // The four are the joined root comment, "R", "a new line" and "a". "their notes" by itself is
  // not one of them, since it enters only as part of the joined text.
  EXPECT_EQ(counts.texts_added, 4u);
}

// A mark on a move is the library's own word on it: a merge keeps every mark of both.
TEST(TreeMerge, MarksOfBothTreesStay) {
  RecordTree ours = RecordTree::root_only();
  const std::vector<NodeIndex> our_line = add_reader_line(ours, {at(7, 7), at(8, 8)});
  // Flags are set through make_more, which hands out a builder whose nodes can be written.
  make_more(ours, [&](RecordTreeBuilder& made) { made.nodes()[our_line[0]].flags = kNodeMarked; });
  RecordTree theirs = RecordTree::root_only();
  const std::vector<NodeIndex> their_line = add_reader_line(theirs, {at(7, 7), at(8, 8), at(9, 9)});
  make_more(theirs, [&](RecordTreeBuilder& made) {
    made.nodes()[kRootNode].flags = kNodeStartMark;
    made.nodes()[their_line[1]].flags = kNodeMarked | kNodeStartMark;
    made.nodes()[their_line[2]].flags = kNodeMarked;
  });

  MergeCounts counts;
  ASSERT_TRUE(merge_tree(ours, theirs, counts));
  EXPECT_EQ(counts.nodes_added, 1u);
  EXPECT_EQ(counts.texts_added, 0u);
  // Each result is the union of the flags on both sides: none with a start mark gives the start
  // mark, and our mark on 7,7 survives although their 7,7 has none.
  EXPECT_EQ(ours.nodes()[kRootNode].flags, kNodeStartMark);
  EXPECT_EQ(ours.nodes()[our_line[0]].flags, kNodeMarked);
  EXPECT_EQ(ours.nodes()[our_line[1]].flags, kNodeMarked | kNodeStartMark);
  // This node is new here and brings its flag along.
  EXPECT_EQ(ours.nodes()[*ours.find_child(our_line[1], 9, 9)].flags, kNodeMarked);
}

TEST(TreeMerge, AddedNodesJoinTheirPositionsChainAtTheFront) {
  RecordTree ours = RecordTree::root_only();
  // Black h8, White i9, Black j10 in one order here and another there: one position.
  const NodeIndex our_j10 = add_reader_line(ours, {at(7, 7), at(8, 8), at(9, 9)}).back();
  RecordTree theirs = RecordTree::root_only();
  add_reader_line(theirs, {at(9, 9), at(8, 8), at(7, 7)});
  // And a move on an occupied point, which the reader leaves unplaced and unindexed.
  add_reader_line(theirs, {at(7, 7), at(7, 7)});

  MergeCounts counts;
  ASSERT_TRUE(merge_tree(ours, theirs, counts));
  // Their line reaches the position by 9,9, 8,8, 7,7. Black and White hold the same points as in
  // our line, hence the equal keys below.
  const NodeIndex their_h8 = *ours.find_child(*ours.find_child(*ours.find_child(kRootNode, 9, 9), 8, 8), 7, 7);
  EXPECT_EQ(ours.nodes()[their_h8].key, ours.nodes()[our_j10].key);
  // The index names the head of the chain, now the added node, whose same_position_next leads on
  // to the node that was head before. Losing that link would hide our own node from a walk over
  // the position.
  EXPECT_EQ(ours.position_index().find(ours.nodes()[our_j10].key), their_h8);
  EXPECT_EQ(ours.nodes()[their_h8].same_position_next, our_j10);

  const NodeIndex unplaced = *ours.find_child(*ours.find_child(kRootNode, 7, 7), 7, 7);
  // Zero is also the key under which the root is found. An unplaced node entered in the index
  // would therefore become the head of the empty board's chain, so it has to stay out of it.
  EXPECT_EQ(ours.nodes()[unplaced].key, 0u);
  EXPECT_EQ(ours.nodes()[unplaced].move_number, 0);
  EXPECT_EQ(ours.position_index().find(0), kRootNode);  // the empty board's chain is untouched
  EXPECT_EQ(ours.nodes()[kRootNode].same_position_next, kNoNode);
}

TEST(TreeMerge, MergingATreeIntoItselfAddsNothing) {
  RecordTree ours = RecordTree::root_only();
  add_reader_line(ours, {at(7, 7), at(8, 8), kPass, at(9, 9)});
  set_texts(ours, add_reader_line(ours, {at(7, 7), at(6, 6)}).back(), "note", "a");
  RecordTree copy = RecordTree::root_only();
  add_reader_line(copy, {at(7, 7), at(8, 8), kPass, at(9, 9)});
  set_texts(copy, add_reader_line(copy, {at(7, 7), at(6, 6)}).back(), "note", "a");
  const std::size_t nodes = ours.node_count();
  const std::size_t texts = ours.text_pool().size();

  MergeCounts counts;
  ASSERT_TRUE(merge_tree(ours, copy, counts));
  EXPECT_EQ(counts.nodes_added, 0u);
  // Equal comments are kept once: "note" with "note" remains "note" and is not joined to
  // "note\nnote", which would be a new text.
  EXPECT_EQ(counts.texts_added, 0u);
  EXPECT_EQ(ours.node_count(), nodes);
  EXPECT_EQ(ours.text_pool().size(), texts);
}

// Lists the pool's texts in id order, so comparing two lists reveals an added text as well as one
// that changed its id.
std::vector<std::string> texts_of(const RecordTree& tree) {
  std::vector<std::string> texts;
  for (TextId id = 0; id < tree.text_pool().size(); ++id) texts.emplace_back(tree.text_pool().raw_bytes(id));
  return texts;
}

// The merge is worked out as a change before anything changes: the tree it reads stays as
// it was, and the change, applied, gives the merged tree.
TEST(TreeMerge, TheMergeIsAChangeWorkedOutFromTheTreesAsTheyAre) {
  // A function rather than a tree, because the change is worked out on one copy and applied to
  // another, and its node and text ids fit only a tree with the same layout.
  const auto ours = [] {
    RecordTree tree = RecordTree::root_only();
    set_texts(tree, add_reader_line(tree, {at(7, 7), at(8, 8)}).back(), "ours");
    add_reader_line(tree, {at(7, 7), at(6, 6)});
    return tree;
  };
  RecordTree theirs = RecordTree::root_only();
  // Index 1 is the node for 8,8, which both trees have, so its comment must be joined and its
  // board text taken over.
  set_texts(theirs, add_reader_line(theirs, {at(7, 7), at(8, 8), at(9, 9)})[1], "theirs", "a");
  add_reader_line(theirs, {at(7, 7), at(5, 5)});
  set_texts(theirs, add_reader_line(theirs, {at(3, 3)}).back(), "new");

  RecordTree tree = ours();
  const std::vector<RecordNode> before(tree.nodes().begin(), tree.nodes().end());
  const std::vector<std::string> texts_before = texts_of(tree);
  MergeCounts counts;
  const std::optional<MergeChange> change = merge_change(tree, theirs, counts);
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(std::vector<RecordNode>(tree.nodes().begin(), tree.nodes().end()), before);
  EXPECT_EQ(texts_of(tree), texts_before);
  EXPECT_EQ(counts.nodes_added, 3u);  // j10, e11, d12
  EXPECT_EQ(change->added_nodes.size(), counts.nodes_added);
  // The order matters, since the texts get their ids in the pool by it. "theirs" is missing
  // because it is used only inside the joined text.
  EXPECT_EQ(change->added_texts, (std::vector<std::string>{"ours\ntheirs", "a", "new"}));
  // Relinked entries concern nodes that were there before the merge, here indexes 0 to 3; the
  // added nodes carry their links themselves.
  for (const MergeChange::Relinked& r : change->relinked) EXPECT_LT(r.node, before.size());

  // The same change on another tree made the same way: what a journal replays.
  RecordTree again = ours();
  ASSERT_TRUE(apply_tree_change(again, *change));
  EXPECT_EQ(comment_bytes(again, *again.find_child(*again.find_child(kRootNode, 7, 7), 8, 8)), "ours\ntheirs");
  // Four nodes before and three added make seven.
  EXPECT_EQ(again.node_count(), before.size() + counts.nodes_added);
  // Made once, the change names texts the pool holds by then: a second time it does not apply.
  EXPECT_FALSE(apply_tree_change(again, *change));
}

// The same move twice under one node, as some files hold it: h8 with j6 below, then h8
// again with i7 below.
RecordTree tree_with_twin_moves() {
  // add_reader_line goes into a node that already has the move, so the twin has to be appended by
  // hand.
  RecordTree tree = RecordTree::root_only();
  const NodeIndex first = add_reader_line(tree, {at(7, 7), at(9, 9)}).front();
  make_more(tree, [&](RecordTreeBuilder& builder) {
    RecordNode twin = builder.nodes()[first];
    // The copy would otherwise share the first node's child. Its parent, move and key are meant to
    // be the same.
    twin.first_child = kNoNode;
    const NodeIndex second = builder.append_node(twin);
    // The link can be set only now, because append_node is what yields the twin's index. Without
    // it the twin would be in the arena but not among the root's children.
    builder.nodes()[first].next_sibling = second;
    // The copied node is a leaf with no sibling, so besides its move only the parent needs
    // changing.
    RecordNode below = builder.nodes()[builder.nodes()[first].first_child];
    below.parent = second;
    below.mv = at(8, 8);
    const NodeIndex below_second = builder.append_node(below);
    builder.nodes()[second].first_child = below_second;
  });
  return tree;
}

TEST(TreeMerge, TwinMovesPairUpAndOtherwiseJoinTheFirst) {
  RecordTree ours = tree_with_twin_moves();
  MergeCounts counts;
  ASSERT_TRUE(merge_tree(ours, tree_with_twin_moves(), counts));
  // The first twin pairs with the first and the second with the second. If both joined the first,
  // the 8,8 below their second twin would be missing there and be added, giving 1.
  EXPECT_EQ(counts.nodes_added, 0u);

  RecordTree single = RecordTree::root_only();
  add_reader_line(single, {at(7, 7)});
  ASSERT_TRUE(merge_tree(single, tree_with_twin_moves(), counts));
  EXPECT_EQ(counts.nodes_added, 2u);
  EXPECT_EQ(child_moves(single, kRootNode), (std::vector<Move>{at(7, 7)}));
  // With a single 7,7 to join, both twins go into it, and their children end up side by side in
  // the order of the twins.
  EXPECT_EQ(child_moves(single, single.nodes()[kRootNode].first_child), (std::vector<Move>{at(9, 9), at(8, 8)}));
}

TEST(TreeMerge, DeletedNodesOfTheOtherTreeStayOut) {
  RecordTree ours = RecordTree::root_only();
  RecordTree theirs = RecordTree::root_only();
  const std::vector<NodeIndex> line = add_reader_line(theirs, {at(7, 7), at(8, 8), at(9, 9)});
  // Deleting 8,8 takes the 9,9 below it along, so 7,7 is the one live move left to merge.
  ASSERT_TRUE(apply_tree_change(theirs, DeleteSubtreeChange{line[1]}));

  MergeCounts counts;
  ASSERT_TRUE(merge_tree(ours, theirs, counts));
  EXPECT_EQ(counts.nodes_added, 1u);
  // The added 7,7 must not bring its old child link either, since that would lead to a node that
  // was left out.
  EXPECT_EQ(ours.nodes()[ours.nodes()[kRootNode].first_child].first_child, kNoNode);
}

}  // namespace
}  // namespace morvane

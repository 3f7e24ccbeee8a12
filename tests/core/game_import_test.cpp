#include "core/game_import.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/position_keys.h"

namespace morvane {
namespace {

Game game_of(const std::vector<Point>& moves, GameFacts facts = {}, GameResult result = GameResult::Unknown) {
  GameBuilder builder;
  std::uint32_t line = kGameStart;
  for (const Point p : moves) line = p.index == 255 ? builder.pass(line) : builder.play(line, p.x(), p.y());
  return builder.finish(std::move(facts), result);
}

constexpr Point kPassPoint{255};
constexpr Point h8 = Point::at(7, 7);
constexpr Point i7 = Point::at(8, 8);
constexpr Point j6 = Point::at(9, 9);
constexpr Point g9 = Point::at(6, 6);

std::string comment_of(const RecordTree& tree, NodeIndex node) {
  return tree.text_pool().comment_text(tree.nodes()[node].texts, TextEncoding::UTF8).value_or("-");
}

// The children of a node as their moves, in sibling order.
std::vector<Move> child_moves(const RecordTree& tree, NodeIndex node) {
  std::vector<Move> moves;
  for (NodeIndex c = tree.nodes()[node].first_child; c != kNoNode; c = tree.nodes()[c].next_sibling) {
    moves.push_back(tree.nodes()[c].mv);
  }
  return moves;
}

TEST(GameImport, FollowsTheFirstSameMoveAddsAfterTheChildrenAndMergesComments) {
  RecordTreeBuilder made(RecordTree::root_only());
  const NodeIndex old_h8 = made.add_child(kRootNode, 7, 7, canonical_key(std::vector<Point>{h8}));
  const NodeIndex old_i7 = made.add_child(old_h8, 8, 8, canonical_key(std::vector<Point>{h8, i7}));
  made.set_comment(old_h8, static_cast<std::uint16_t>(made.text_pool().intern("old")));
  RecordTree tree = std::move(made).finish();

  std::vector<Game> games;
  games.push_back(game_of({h8, i7, j6}, {"Ana", "Bo", "Cup", "2", "2024-05-03"}, GameResult::BlackWon));
  games.back().comments = {{0, "new"}, {1, "x"}, {2, "own"}};
  games.push_back(game_of({h8, g9}));
  games.back().comments = {{0, "old\nnew"}};  // equal to what the first game made of it: kept once
  games.push_back(game_of({h8, i7}));
  games.back().comments = {{1, "x"}};  // the naming line-less last move: its own text, equal again
  games.push_back(game_of({h8, kPassPoint, g9}));

  const GameImportCounts counts = import_games(tree, games, TextEncoding::UTF8);
  EXPECT_EQ(counts, (GameImportCounts{4, 4, 0}));
  EXPECT_EQ(child_moves(tree, kRootNode), std::vector<Move>{Move::at(7, 7)});
  EXPECT_EQ(child_moves(tree, old_h8), (std::vector<Move>{Move::at(8, 8), Move::at(6, 6), Move::none()}));
  EXPECT_EQ(comment_of(tree, old_h8), "old\nnew");
  EXPECT_EQ(comment_of(tree, old_i7), "x");
  const NodeIndex new_j6 = tree.nodes()[old_i7].first_child;
  EXPECT_EQ(comment_of(tree, new_j6), "own\nAna - Bo 1-0, Cup, round 2, 2024-05-03");

  // Keys, move numbers and the index as a reader makes them; a pass keeps its position.
  EXPECT_EQ(tree.nodes()[new_j6].key, canonical_key(std::vector<Point>{h8, i7, j6}));
  EXPECT_EQ(tree.nodes()[new_j6].move_number, 3);
  EXPECT_EQ(tree.position_index().find(tree.nodes()[new_j6].key), new_j6);
  const NodeIndex pass = tree.nodes()[tree.nodes()[old_i7].next_sibling].next_sibling;
  EXPECT_EQ(tree.nodes()[pass].key, tree.nodes()[old_h8].key);
  const NodeIndex white_g9 = tree.nodes()[pass].first_child;
  // g9 after a pass is Black's stone: not the position of h8 g9, where it is White's.
  EXPECT_NE(tree.nodes()[white_g9].key, canonical_key(std::vector<Point>{h8, g9}));

  // Importing the same games again adds no node; a text equal to the node's is kept once.
  const GameImportCounts again = import_games(tree, games, TextEncoding::UTF8);
  EXPECT_EQ(again.nodes_added, 0u);
  EXPECT_EQ(comment_of(tree, old_i7), "x");
  EXPECT_EQ(comment_of(tree, new_j6), "own\nAna - Bo 1-0, Cup, round 2, 2024-05-03");
}

TEST(GameImport, VariationsComeAlongAsBranches) {
  GameBuilder builder;
  const std::uint32_t first = builder.play(kGameStart, 7, 7);
  builder.play(builder.play(first, 8, 8), 9, 9);
  builder.comment(builder.play(first, 6, 6), "a variation");
  Game game = builder.finish({"A", "", "", "", ""}, GameResult::Unknown);
  RecordTree tree = RecordTree::root_only();
  import_games(tree, std::vector<Game>{game}, TextEncoding::UTF8);
  const NodeIndex n_h8 = tree.nodes()[kRootNode].first_child;
  EXPECT_EQ(child_moves(tree, n_h8), (std::vector<Move>{Move::at(8, 8), Move::at(6, 6)}));
  const NodeIndex n_g9 = tree.nodes()[tree.nodes()[n_h8].first_child].next_sibling;
  EXPECT_EQ(comment_of(tree, n_g9), "a variation");
  EXPECT_EQ(comment_of(tree, tree.nodes()[tree.nodes()[n_h8].first_child].first_child), "A - ?");
}

TEST(GameImport, TextsAreWrittenInTheTreesEncodingWhenItHoldsThem) {
  std::vector<Game> games;
  games.push_back(game_of({h8}, {"Иван", "", "", "", ""}));
  EXPECT_EQ(first_text_not_held(games, TextEncoding::UTF8), std::nullopt);
  EXPECT_EQ(first_text_not_held(games, TextEncoding::Windows1251), std::nullopt);
  EXPECT_EQ(first_text_not_held(games, TextEncoding::ShiftJIS), std::nullopt);  // JIS X 0208 has Cyrillic
  const std::optional<UnheldText> unheld = first_text_not_held(games, TextEncoding::Windows1252);
  ASSERT_TRUE(unheld.has_value());
  EXPECT_EQ(unheld->game, 0u);
  EXPECT_EQ(unheld->text, "Иван - ?");
  games.push_back(game_of({h8}, {"&#1234; literally", "", "", "", ""}));
  games.front().facts.black = "Ivan";
  EXPECT_EQ(first_text_not_held(games, TextEncoding::Windows1252), std::nullopt);

  RecordTree tree = RecordTree::root_only();
  import_games(tree, std::vector<Game>{game_of({h8}, {"Иван", "", "", "", ""})}, TextEncoding::Windows1251);
  const NodeIndex n = tree.nodes()[kRootNode].first_child;
  EXPECT_EQ(tree.text_pool().raw_bytes(comment_half(tree.nodes()[n].texts)), "\xC8\xE2\xE0\xED - ?");
}

TEST(GameImport, PastTheTextLimitTheMovesStillGoInWithoutTheirTexts) {
  RecordTreeBuilder made(RecordTree::root_only());
  for (std::size_t i = 0; made.text_pool().size() + 1 < kLibraryTextLimit; ++i) made.text_pool().intern(std::to_string(i));
  RecordTree tree = std::move(made).finish();
  std::vector<Game> games;
  games.push_back(game_of({h8, i7}, {"first", "", "", "", ""}));   // takes the last free text
  games.push_back(game_of({h8, g9}, {"second", "", "", "", ""}));  // finds none
  games.push_back(game_of({h8, j6}, {"7", "", "", "", ""}));       // "7 - ?" is new too
  games.push_back(game_of({h8, Point::at(0, 0)}));
  games.back().comments = {{1, "12"}};  // a text the pool already holds still fits
  const GameImportCounts counts = import_games(tree, games, TextEncoding::UTF8);
  EXPECT_EQ(counts.games_added, 4u);
  EXPECT_EQ(counts.nodes_added, 5u);
  EXPECT_EQ(counts.games_without_texts, 2u);
  EXPECT_EQ(tree.text_pool().size(), kLibraryTextLimit);
  const NodeIndex n_h8 = tree.nodes()[kRootNode].first_child;
  std::vector<std::string> comments;
  for (NodeIndex c = tree.nodes()[n_h8].first_child; c != kNoNode; c = tree.nodes()[c].next_sibling) {
    comments.push_back(comment_of(tree, c));
  }
  EXPECT_EQ(comments, (std::vector<std::string>{"first - ?", "-", "-", "12"}));
}

// The plan reads the tree only; its change, applied, gives what importing at once gives,
// node for node, and a stop asked for gives no plan.
RecordTree tree_with_old_h8() {
  RecordTreeBuilder made(RecordTree::root_only());
  const NodeIndex old_h8 = made.add_child(kRootNode, 7, 7, canonical_key(std::vector<Point>{h8}));
  made.set_comment(old_h8, static_cast<std::uint16_t>(made.text_pool().intern("old")));
  made.text_pool().intern("Ana - ?");  // a text the pool holds already is not added again
  return std::move(made).finish();
}

TEST(GameImport, APlanChangesNothingUntilItsChangeIsApplied) {
  const RecordTree before = tree_with_old_h8();
  const NodeIndex old_h8 = before.nodes()[kRootNode].first_child;

  std::vector<Game> games;
  games.push_back(game_of({h8, i7}, {"Ana", "", "", "", ""}));
  games.back().comments = {{0, "new"}};
  games.push_back(game_of({g9, h8}));
  games.push_back(Game{});  // no moves: passed by
  games.push_back(game_of({h8, i7, j6}, {"Bo", "Cy", "", "", ""}, GameResult::Draw));

  RecordTree planned = tree_with_old_h8();
  const std::optional<GameImportPlan> plan = plan_game_import(planned, games, TextEncoding::UTF8);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(planned.nodes().size(), before.nodes().size());
  EXPECT_EQ(planned.text_pool().size(), before.text_pool().size());
  EXPECT_EQ(plan->counts, (GameImportCounts{3, 4, 0}));
  EXPECT_EQ(plan->change.added_nodes.size(), 4u);
  EXPECT_EQ(plan->change.added_texts, (std::vector<std::string>{"old\nnew", "Bo - Cy 0.5-0.5"}));
  ASSERT_TRUE(apply_tree_change(planned, TreeChange(plan->change)));

  RecordTree at_once = tree_with_old_h8();
  EXPECT_EQ(import_games(at_once, games, TextEncoding::UTF8), plan->counts);
  ASSERT_EQ(planned.node_count(), at_once.node_count());
  for (NodeIndex n = 0; n < planned.node_count(); ++n) EXPECT_EQ(planned.nodes()[n], at_once.nodes()[n]) << n;
  EXPECT_EQ(comment_of(planned, old_h8), "old\nnew");
  const NodeIndex i7_node = planned.nodes()[old_h8].first_child;
  EXPECT_EQ(comment_of(planned, i7_node), "Ana - ?");
  EXPECT_EQ(comment_of(planned, planned.nodes()[i7_node].first_child), "Bo - Cy 0.5-0.5");

  std::atomic<bool> stop{true};
  EXPECT_FALSE(plan_game_import(before, games, TextEncoding::UTF8, WorkProgress({}, &stop)).has_value());
}

}  // namespace
}  // namespace morvane

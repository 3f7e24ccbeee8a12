// What every game reader's fuzz target asks of the games it read, whatever the bytes: the
// rules the reader promises hold for each game, the tally counts each one, and the games
// go into a tree and into the explorer's index without a fault.
#pragma once

#include <array>
#include <cstdlib>

#include "core/game_explorer.h"
#include "core/game_import.h"
#include "core/game_record.h"

namespace morvane::fuzzing {

inline void require(bool condition) {
  if (!condition) std::abort();
}

inline void check_game(const Game& game) {
  require(!game.moves.empty());
  require(game.parents.empty() || game.parents.size() == game.moves.size());
  // Every line a set of distinct points on the board; every parent an earlier move.
  for (std::size_t i = 0; i < game.moves.size(); ++i) {
    const Move mv = game.moves[i];
    require(mv == Move::none() || mv.on_board());
    const std::uint32_t parent = game.parent(i);
    require(parent == kGameStart || parent < i);
    std::array<bool, kPointCount> seen{};
    for (std::uint32_t m = static_cast<std::uint32_t>(i); m != kGameStart; m = game.parent(m)) {
      if (!game.moves[m].has_move()) continue;
      const int point = game.moves[m].x() + kBoardSize * game.moves[m].y();
      require(!seen[point]);
      seen[point] = true;
    }
  }
  for (std::size_t c = 0; c < game.comments.size(); ++c) {
    require(game.comments[c].move < game.moves.size());
    require(c == 0 || game.comments[c - 1].move < game.comments[c].move);
  }
  require(game.main_line_length() >= 1);
}

inline void check_file(const GameFileGames& read) {
  require(read.tally.read() == read.games.size());
  for (const Game& game : read.games) check_game(game);
  RecordTree tree = RecordTree::root_only();
  const GameImportCounts counts = import_games(tree, read.games, TextEncoding::UTF8);
  require(counts.games_added == read.games.size());
  require(tree.node_count() == counts.nodes_added + 1);
  import_games(tree, read.games, TextEncoding::ShiftJIS);
  const ExplorerIndex index = ExplorerIndex::build(read.games);
  std::array<std::uint8_t, kPointCount> empty{};
  empty.fill(static_cast<std::uint8_t>(Color::Empty));
  const ExplorerAnswer answer = index.answer(empty, Color::Black);
  require(answer.position.games == read.games.size());
  std::uint64_t first_moves = 0;
  for (const ExplorerCounts& point : answer.points) first_moves += point.games;
  // Every game goes on to some first move, or passes first and stays on the empty board.
  require(first_moves <= answer.position.games * 8);
}

}  // namespace morvane::fuzzing

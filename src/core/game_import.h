// Played games into a record tree, each as one line merged the way merging a library
// does it: from the root, follow the first child with the same move, else add the move
// after the existing children. Variations come along as branches.
//
// A game's comments go to its moves, merged as a merged library's texts are: a move
// without a comment takes the game's, a different one is joined after a line feed, an
// equal one is kept once. The main line's last move gets its own comment, then a line
// naming the game (see naming_line). Texts are written in the tree's encoding.
//
// A library holds at most kLibraryTextLimit distinct texts; past that the moves still go
// in and the texts that do not fit are left out, counted by the games that lost them.
//
// The import is worked out first, as the merge change that makes it (tree_change.h), from
// the tree as it stands: an editor journals it as one edit, and a tree no editor holds
// applies it at once. Either way the tree ends up node for node the same.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/game_record.h"
#include "core/record_tree.h"
#include "core/text_codec.h"
#include "core/tree_change.h"
#include "core/work_progress.h"

namespace morvane {

// Node text ids are 16 bits with 0xFFFF meaning none, and the files keep a little room
// beyond that. The one place to change when the ids grow wider.
inline constexpr std::size_t kLibraryTextLimit = 65534;

struct GameImportCounts {
  std::uint64_t games_added = 0;
  std::uint64_t nodes_added = 0;
  std::uint64_t games_without_texts = 0;  // games with a text left out for the limit
  friend bool operator==(const GameImportCounts&, const GameImportCounts&) = default;
};

// The first text of the games (a comment, or a last move's text with its naming line)
// that `encoding` cannot hold, with the game's index; none when all of them fit.
struct UnheldText {
  std::size_t game = 0;
  std::string text;  // UTF-8
};
std::optional<UnheldText> first_text_not_held(std::span<const Game> games, TextEncoding encoding);

struct GameImportPlan {
  MergeChange change;
  GameImportCounts counts;
};

// The change that merges every game (a game without a move is passed by) in order into
// `tree`, which it only reads. `progress` hears the share of the games worked out and may
// stop the planning: none then. None too when the merged arena would not fit 32-bit indices.
std::optional<GameImportPlan> plan_game_import(const RecordTree& tree, std::span<const Game> games,
                                               TextEncoding encoding, const WorkProgress& progress = {});

// Merges every game in order, at once: for a tree no editor holds (the command line's).
// Never fails: the arena's 32-bit indices hold far more nodes than any game file.
GameImportCounts import_games(RecordTree& tree, std::span<const Game> games, TextEncoding encoding);

}  // namespace morvane

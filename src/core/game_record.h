// Played games as the game-file readers give them: the moves from the empty board (a tree
// of lines where a file holds variations), the result and the facts the file states.
//
// Every reader builds its games through GameBuilder, so the rules that make a file's
// moves a game are written once: colours alternate from Black whatever the file says, a
// line ends before its first move that lies off the board, lands on a stone or comes
// after a winning five (Black's exactly five, White's five or more), and where the file
// states no result the main line's final position gives it. A game's *main line* is the
// first continuation at every branching; it alone is the game as played.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/point.h"

namespace morvane {

enum class GameResult : std::uint8_t { Unknown = 0, BlackWon = 1, WhiteWon = 2, Draw = 3 };

// Trimmed, each on one line (see clean_fact); empty means the file does not say.
struct GameFacts {
  std::string black;
  std::string white;
  std::string event;
  std::string round;
  std::string date;
  friend bool operator==(const GameFacts&, const GameFacts&) = default;
};

inline constexpr std::uint32_t kGameStart = 0xFFFFFFFF;  // the empty board, as a parent

enum class CutReason : std::uint8_t { OffBoard = 0, OnStone = 1, AfterFive = 2 };
inline constexpr std::size_t kCutReasonCount = 3;

struct GameComment {
  std::uint32_t move = 0;  // index in Game::moves
  std::string text;        // UTF-8
  friend bool operator==(const GameComment&, const GameComment&) = default;
};

// The moves in preorder: a move's first continuation comes right after it, so the main
// line is the leading run of moves that each continue the one before. Passes are moves
// (Move::none()), off-board and repeated points never are.
struct Game {
  std::vector<Move> moves;
  std::vector<std::uint32_t> parents;  // per move, kGameStart or an earlier index; empty: one line
  std::vector<GameComment> comments;   // increasing move index, at most one per move
  GameFacts facts;
  GameResult result = GameResult::Unknown;
  std::optional<CutReason> cut;        // why its first cut line was cut, when one was

  std::uint32_t parent(std::size_t move) const {
    if (!parents.empty()) return parents[move];
    return move == 0 ? kGameStart : static_cast<std::uint32_t>(move - 1);
  }
  std::size_t main_line_length() const;
  std::span<const Move> main_line() const { return std::span<const Move>(moves).first(main_line_length()); }
  const std::string* comment_of(std::size_t move) const;
};

// [SECTION] Building a game

// The moves of a file go in through play() in the order the file lists them, each after
// its parent move (kGameStart for a first move), and play() returns the new move's index.
// A move the rules refuse cuts its line: play() returns kCutLine, and a move played after
// kCutLine is dropped too, so a reader simply goes on with what play() returned.
class GameBuilder {
 public:
  static constexpr std::uint32_t kCutLine = 0xFFFFFFFE;

  GameBuilder() { cells_.fill(static_cast<std::uint8_t>(Color::Empty)); }

  // Any x and y; off the board (x or y outside 0..14) cuts the line.
  std::uint32_t play(std::uint32_t parent, int x, int y);
  std::uint32_t pass(std::uint32_t parent);
  std::uint32_t off_board(std::uint32_t parent) { return play(parent, -1, -1); }
  // A comment for a move play() or pass() returned (ignored for kCutLine); a later one for
  // the same move is joined after a line feed.
  void comment(std::uint32_t move, std::string_view utf8);

  // The game, with `stated` as its result unless it is Unknown, when the main line's final
  // position decides. Leaves the builder empty for the next game.
  Game finish(GameFacts facts, GameResult stated);

 private:
  std::uint32_t add(std::uint32_t parent, Move mv, bool five);
  std::uint32_t cut_line(CutReason reason);
  void show_line_to(std::uint32_t move);
  void set_cell(Point p, std::uint8_t cell);
  bool makes_five(Point p) const;

  std::vector<Move> moves_;
  std::vector<std::uint32_t> parents_;
  std::vector<std::uint8_t> depth_parity_;  // 0: Black played it
  std::vector<bool> five_;                  // the move made a winning five
  std::vector<GameComment> comments_;
  bool branched_ = false;
  std::optional<CutReason> cut_;
  std::array<std::uint8_t, kPointCount> cells_{};  // the position after shown_
  // The same stones as bits, per colour, per kind of line (rows, columns, the two
  // diagonals) and line, so that a five is found with a few shifts.
  std::array<std::array<std::array<std::uint16_t, 2 * kBoardSize - 1>, 4>, 2> lines_{};
  std::uint32_t shown_ = kGameStart;
};

// [SECTION] Facts and the naming line

// Trimmed of white space, every line break (CR, LF, CR LF) inside as one space.
std::string clean_fact(std::string_view utf8);
// "name surname", either alone when the other is empty.
std::string full_name(std::string_view name, std::string_view surname);

// "1-0", "0-1", "0.5-0.5"; empty for Unknown.
std::string_view result_text(GameResult result);

// The line that names a game in its last move's text: `Black - White 1-0, Event, round 3,
// 2024-05-03`, each part left out when unknown ("?" for the one player not known when the
// other is). Empty when the game gives nothing.
std::string naming_line(const GameFacts& facts, GameResult result);

// The text of the main line's last move: its own comment, a line feed, the naming line,
// either alone when the other is missing.
std::string last_move_text(const Game& game);

// [SECTION] What reading made of the games

enum class SkipReason : std::uint8_t { NoMoves = 0, BoardSize = 1, GameType = 2, SetupStones = 3 };

struct SkipCount {
  SkipReason reason = SkipReason::NoMoves;
  std::string detail;  // the board size ("20×20") or game type ("GM[2]") when it says which
  std::uint64_t count = 0;
  friend bool operator==(const SkipCount&, const SkipCount&) = default;
};

// Counts of one file or many: every game a file holds is whole, cut, skipped or
// unreadable, and never silently dropped.
struct GameTally {
  std::uint64_t whole = 0;
  std::array<std::uint64_t, kCutReasonCount> cut{};  // by CutReason
  std::vector<SkipCount> skipped;                      // by reason and detail, first seen first
  std::uint64_t unreadable = 0;                        // games, or files read as one game, not read

  std::uint64_t cut_total() const;
  std::uint64_t skipped_total() const;
  std::uint64_t read() const { return whole + cut_total(); }  // games with moves
  void count(const Game& game);  // whole or cut
  void skip(SkipReason reason, std::string_view detail = {}, std::uint64_t games = 1);
  void add(const GameTally& other);
  friend bool operator==(const GameTally&, const GameTally&) = default;
};

// The games of one file with the tally of what became of all it held.
struct GameFileGames {
  std::vector<Game> games;
  GameTally tally;
  // Adds a finished game to the list, or counts it as skipped ("no moves").
  void take(Game&& game);
};

}  // namespace morvane

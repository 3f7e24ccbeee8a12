// The opening explorer: how the games of the user's game base went on from the shown
// position, whatever library is open (or none) and in database mode too.
//
// The game base is a list of game files and folders kept in the options; it is read and
// indexed (core/game_explorer.h) on a thread of its own at start and whenever the list
// changes, with its progress shown, and the window sleeps again once it is done. The
// shown position's answer (its own numbers and those of every point one move on) and the
// list of the games through it are worked out once per position, in update_explorer,
// so a frame only reads them. The list is filtered by player or event and sorted by any
// column; a game chosen from it is walked on the board (never added to the tree), and
// "Add to library" merges the listed games into the open tree as "Add games" does.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games_job.h"
#include "app/settings.h"
#include "core/game_explorer.h"
#include "core/point.h"

namespace morvane {

class ViewerApp;

// What reading and indexing the game base made.
struct GameBase {
  std::vector<Game> games;
  ExplorerIndex index;
  GameTally tally;
};

enum class ExplorerColumn : std::uint8_t { Black, White, Result, Event, Date };
inline constexpr int kExplorerColumnCount = 5;

struct ExplorerSort {
  ExplorerColumn column = ExplorerColumn::Date;
  bool descending = true;  // the newest first
  friend bool operator==(const ExplorerSort&, const ExplorerSort&) = default;
};

struct Explorer {
  bool on = false;                       // numbers on the board and the panel shown
  std::shared_ptr<const GameBase> base;  // none until a first reading has finished
  std::unique_ptr<GamesJob> job;         // the reading running
  std::shared_ptr<GameBase> building;    // what the job makes, its own until it has finished
  bool report_when_read = false;         // the user changed the base: the status line tells
  // The shown position and what was worked out for it.
  struct Answered {
    std::array<std::uint8_t, kPointCount> cells{};
    Color side = Color::Black;
    const GameBase* base = nullptr;
    ExplorerAnswer answer;
    std::vector<std::uint32_t> through;  // the games through the position, in base order
  };
  std::optional<Answered> answered;
  // The list: `through` filtered and sorted as asked.
  std::string filter;                      // as typed: a player or an event
  ExplorerSort sort;
  std::vector<std::uint32_t> rows;
  std::optional<std::string> listed_filter;  // what `rows` answer
  ExplorerSort listed_sort;
  // The whole base sorted each way asked for so far (column and direction), for `base`.
  std::array<std::vector<std::uint32_t>, 2 * kExplorerColumnCount> orders;
  const GameBase* orders_base = nullptr;
  // A game walked on the board: the board as it stood after the walk, and the moves after
  // those the library holds (tree mode), shown as a preview while the board stays there.
  std::optional<std::uint32_t> shown_game;
  std::vector<Point> shown_board;
  std::vector<Move> rest;
};

void toggle_explorer(Explorer& explorer);

// [SECTION] The game base
// Reads the base the options list (at start, and after every change); the base read
// before stays in use until the new one is ready.
void read_game_base(ViewerApp& app);
// Entries already listed are passed by; each change is read anew and reported.
void add_to_game_base(ViewerApp& app, const std::vector<std::filesystem::path>& files_or_folders);
void remove_from_game_base(ViewerApp& app, std::size_t entry);
bool reading_game_base(const Explorer& explorer);
double game_base_progress(const Explorer& explorer);  // 0 to 1
bool explorer_wants_frames(const Explorer& explorer);

// Once a frame, before drawing: takes a finished reading and, while the explorer is on,
// answers for the board's position when it changed (or the base, the filter or the order
// did).
void update_explorer(ViewerApp& app);
// For the board's position as of the last update; none without a base.
const ExplorerAnswer* explorer_answer(const ViewerApp& app);

// [SECTION] The list

void sort_explorer_list(ViewerApp& app, ExplorerSort sort);
// The words of one cell of a listed game: a name, "1-0", an event, a date.
std::string explorer_cell(const Game& game, ExplorerColumn column);
// "Black - White 1-0, Event, 2024-05-03", or "game 12" for a game that names nothing.
std::string explorer_game_name(const GameBase& base, std::uint32_t game, UiLanguage language);

// Walks the game's main line on the board from the start as far as the open tree holds it
// (tree mode) or all of it (database mode), never adding a move; the status line says how
// far. The line fields follow the board.
void show_explorer_game(ViewerApp& app, std::uint32_t game);
// The game shown and the moves left to preview, while the board still stands where it
// was walked to.
const std::vector<Move>* explorer_preview(const ViewerApp& app);
void forget_shown_game(Explorer& explorer);

// The listed games merged into the open tree, as "Add games" merges a file's.
void add_listed_games(ViewerApp& app);

}  // namespace morvane

// [SECTION] The game base
// [SECTION] The shown position
// [SECTION] The list
// [SECTION] A game walked on the board

#include "app/explorer.h"

#include <algorithm>
#include <utility>

#include "app/add_games.h"
#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "core/text_match.h"
#include "platform/utf8_path.h"

namespace morvane {

void toggle_explorer(Explorer& explorer) { explorer.on = !explorer.on; }

// [SECTION] The game base

namespace {

// Reading the files is the longer part; the index is built in place after it.
constexpr double kReadingShare = 0.7;

}  // namespace

void read_game_base(ViewerApp& app) {
  Explorer& explorer = app.explorer;
  explorer.job.reset();  // a reading of the list as it was is of no more use
  std::vector<std::filesystem::path> entries;
  for (const std::string& entry : app.options.game_base) entries.push_back(path_from_utf8(entry));
  auto building = std::make_shared<GameBase>();
  explorer.building = building;
  if (entries.empty()) {
    explorer.base = std::move(building);
    explorer.building.reset();
    return;
  }
  GameBase* made = building.get();
  explorer.job = std::make_unique<GamesJob>(
      std::move(entries), GameCollection{},
      [made](GameCollection& games, const WorkProgress& progress) {
        made->index = ExplorerIndex::build(games.games, [&progress](std::size_t done, std::size_t total) {
          if (total > 0) progress.report(static_cast<double>(done) / static_cast<double>(total));
          return !progress.stop_asked();
        });
      },
      kReadingShare);
}

void add_to_game_base(ViewerApp& app, const std::vector<std::filesystem::path>& files_or_folders) {
  bool added = false;
  for (const std::filesystem::path& path : files_or_folders) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    std::string entry = utf8_from_path(error ? path : absolute.lexically_normal());
    std::vector<std::string>& base = app.options.game_base;
    if (std::find(base.begin(), base.end(), entry) != base.end()) continue;
    base.push_back(std::move(entry));
    added = true;
  }
  if (!added) return;
  app.explorer.report_when_read = true;
  read_game_base(app);
}

void remove_from_game_base(ViewerApp& app, std::size_t entry) {
  std::vector<std::string>& base = app.options.game_base;
  if (entry >= base.size()) return;
  base.erase(base.begin() + static_cast<std::ptrdiff_t>(entry));
  app.explorer.report_when_read = true;
  read_game_base(app);
  // An empty list is read at once.
  if (!app.explorer.job && app.explorer.report_when_read) {
    app.explorer.report_when_read = false;
    report(app, fill_number(text(Text::OutcomeGameBaseRead, app.settings.ui_language), "count", 0), false);
  }
}

bool reading_game_base(const Explorer& explorer) { return explorer.job != nullptr; }

double game_base_progress(const Explorer& explorer) { return explorer.job ? explorer.job->progress() : 0.0; }

bool explorer_wants_frames(const Explorer& explorer) { return reading_game_base(explorer); }

namespace {

void take_read_base(ViewerApp& app) {
  Explorer& explorer = app.explorer;
  if (!explorer.job || !explorer.job->finished()) return;
  GameCollection games = explorer.job->take_games();
  explorer.job.reset();
  std::shared_ptr<GameBase> base = std::move(explorer.building);
  base->games = std::move(games.games);
  base->tally = games.tally;
  explorer.base = std::move(base);
  forget_shown_game(explorer);
  if (!explorer.report_when_read) return;
  explorer.report_when_read = false;
  const UiLanguage language = app.settings.ui_language;
  std::string words = fill_number(text(Text::OutcomeGameBaseRead, language), "count", explorer.base->games.size());
  const GameTally& tally = explorer.base->tally;
  if (tally.unreadable > 0) words += ", " + fill_number(text(Text::AddGamesUnreadable, language), "count", tally.unreadable);
  report(app, std::move(words), false);
}

// [SECTION] The shown position

bool answers_board(const Explorer::Answered& answered, const ViewerApp& app) {
  return answered.base == app.explorer.base.get() && answered.side == app.nav.board.side_to_move() &&
         answered.cells == app.nav.board.cells();
}

void answer_board(ViewerApp& app) {
  Explorer& explorer = app.explorer;
  if (!explorer.base) {
    explorer.answered.reset();
    return;
  }
  if (explorer.answered && answers_board(*explorer.answered, app)) return;
  Explorer::Answered answered;
  answered.cells = app.nav.board.cells();
  answered.side = app.nav.board.side_to_move();
  answered.base = explorer.base.get();
  answered.answer = explorer.base->index.answer(answered.cells, answered.side);
  answered.through = explorer.base->index.games_through(answered.cells);
  explorer.answered = std::move(answered);
  explorer.listed_filter.reset();
}

// [SECTION] The list

bool listed_by_filter(const Game& game, const TextQuery& query) {
  return query.empty() || query.find_in(game.facts.black) || query.find_in(game.facts.white) ||
         query.find_in(game.facts.event);
}

// Results go by Black's score; an unknown one, like a missing fact, last.
std::string_view result_key(GameResult result) {
  switch (result) {
    case GameResult::WhiteWon: return "0";
    case GameResult::Draw: return "1";
    case GameResult::BlackWon: return "2";
    case GameResult::Unknown: break;
  }
  return "";
}

std::string_view sort_key(const Game& game, ExplorerColumn column) {
  switch (column) {
    case ExplorerColumn::Black: return game.facts.black;
    case ExplorerColumn::White: return game.facts.white;
    case ExplorerColumn::Event: return game.facts.event;
    case ExplorerColumn::Date: return game.facts.date;
    case ExplorerColumn::Result: break;
  }
  return result_key(game.result);
}

// Ties keep the base's order, in either direction; games without the fact go last.
void sort_games(std::vector<std::uint32_t>& games, const std::vector<Game>& base, ExplorerSort sort) {
  std::stable_sort(games.begin(), games.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::string_view ka = sort_key(base[a], sort.column);
    const std::string_view kb = sort_key(base[b], sort.column);
    if (ka.empty() != kb.empty()) return kb.empty();
    return sort.descending ? kb < ka : ka < kb;
  });
}

int order_slot(ExplorerSort sort) { return 2 * static_cast<int>(sort.column) + (sort.descending ? 1 : 0); }

// The whole base in the order asked for, sorted once: a position many games go through
// (the first moves) then lists them in one pass over it instead of sorting them again.
const std::vector<std::uint32_t>& whole_order(Explorer& explorer, ExplorerSort sort) {
  if (explorer.orders_base != explorer.base.get()) {
    for (auto& order : explorer.orders) order.clear();
    explorer.orders_base = explorer.base.get();
  }
  std::vector<std::uint32_t>& order = explorer.orders[static_cast<std::size_t>(order_slot(sort))];
  const std::vector<Game>& games = explorer.base->games;
  if (order.size() != games.size()) {
    order.resize(games.size());
    for (std::size_t g = 0; g < games.size(); ++g) order[g] = static_cast<std::uint32_t>(g);
    sort_games(order, games, sort);
  }
  return order;
}

// Fewer games than this share of the base are sorted where they are.
constexpr std::size_t kSortedAloneShare = 16;

void list_games(ViewerApp& app) {
  Explorer& explorer = app.explorer;
  if (!explorer.answered) {
    explorer.rows.clear();
    return;
  }
  if (explorer.listed_filter == explorer.filter && explorer.listed_sort == explorer.sort) return;
  const std::vector<Game>& games = explorer.base->games;
  const std::vector<std::uint32_t>& through = explorer.answered->through;
  const TextQuery query(explorer.filter);
  explorer.rows.clear();
  if (through.size() * kSortedAloneShare < games.size()) {
    for (const std::uint32_t game : through) {
      if (listed_by_filter(games[game], query)) explorer.rows.push_back(game);
    }
    sort_games(explorer.rows, games, explorer.sort);
  } else {
    std::vector<bool> listed(games.size());
    for (const std::uint32_t game : through) listed[game] = true;
    for (const std::uint32_t game : whole_order(explorer, explorer.sort)) {
      if (listed[game] && listed_by_filter(games[game], query)) explorer.rows.push_back(game);
    }
  }
  explorer.listed_filter = explorer.filter;
  explorer.listed_sort = explorer.sort;
}

}  // namespace

void update_explorer(ViewerApp& app) {
  take_read_base(app);
  // Off, nothing reads the answer: stepping through the tree costs nothing more.
  if (!app.explorer.on) return;
  answer_board(app);
  list_games(app);
}

const ExplorerAnswer* explorer_answer(const ViewerApp& app) {
  const auto& answered = app.explorer.answered;
  return answered && answers_board(*answered, app) ? &answered->answer : nullptr;
}

void sort_explorer_list(ViewerApp& app, ExplorerSort sort) {
  if (app.explorer.sort == sort) return;
  app.explorer.sort = sort;
  list_games(app);
}

std::string explorer_cell(const Game& game, ExplorerColumn column) {
  switch (column) {
    case ExplorerColumn::Black: return game.facts.black;
    case ExplorerColumn::White: return game.facts.white;
    case ExplorerColumn::Result: return std::string(result_text(game.result));
    case ExplorerColumn::Event: return game.facts.event;
    case ExplorerColumn::Date: return game.facts.date;
  }
  return {};
}

std::string explorer_game_name(const GameBase& base, std::uint32_t game, UiLanguage language) {
  std::string name = game < base.games.size() ? naming_line(base.games[game].facts, base.games[game].result) : "";
  if (name.empty()) name = fill_number(text(Text::ExplorerGameNumber, language), "count", game + 1);
  return name;
}

// [SECTION] A game walked on the board

void show_explorer_game(ViewerApp& app, std::uint32_t game) {
  Explorer& explorer = app.explorer;
  const std::shared_ptr<const GameBase> base = explorer.base;
  if (!base || game >= base->games.size()) return;
  const std::span<const Move> line = base->games[game].main_line();
  const bool along_tree = record_shape(app.document) == RecordShape::Tree;
  undo_all(app);
  std::size_t walked = 0;
  for (; walked < line.size(); ++walked) {
    const Move mv = line[walked];
    // The board has no pass, and a tree mode walk never adds a move.
    if (!mv.on_board() || !app.nav.board.is_empty(mv.x(), mv.y())) break;
    if (along_tree && !(app.nav.current_node && app.document.tree.find_child(*app.nav.current_node, mv.x(), mv.y()))) {
      break;
    }
    play_move(app, mv.x(), mv.y());
  }
  explorer.shown_game = game;
  explorer.shown_board = app.nav.board.moves();
  explorer.rest.assign(line.begin() + static_cast<std::ptrdiff_t>(walked), line.end());
  const UiLanguage language = app.settings.ui_language;
  const std::string name = explorer_game_name(*base, game, language);
  if (walked == line.size()) {
    report(app, fill_text(text(Text::ExplorerGameShown, language), "game", name), false);
    return;
  }
  std::string words = fill_text(text(Text::ExplorerGameShownPart, language), "game", name);
  words = fill_number(words.c_str(), "count", walked);
  report(app, fill_number(words.c_str(), "total", line.size()), false);
}

const std::vector<Move>* explorer_preview(const ViewerApp& app) {
  const Explorer& explorer = app.explorer;
  if (!explorer.shown_game || explorer.rest.empty() || explorer.shown_board != app.nav.board.moves()) return nullptr;
  return &explorer.rest;
}

void forget_shown_game(Explorer& explorer) {
  explorer.shown_game.reset();
  explorer.shown_board.clear();
  explorer.rest.clear();
}

void add_listed_games(ViewerApp& app) {
  const Explorer& explorer = app.explorer;
  if (!explorer.base || explorer.rows.empty()) return;
  std::vector<Game> games;
  games.reserve(explorer.rows.size());
  for (const std::uint32_t game : explorer.rows) games.push_back(explorer.base->games[game]);
  add_given_games(app, std::move(games), text(Text::AddGamesSourceList, app.settings.ui_language));
}

}  // namespace morvane

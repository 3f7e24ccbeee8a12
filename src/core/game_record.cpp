// [SECTION] Games
// [SECTION] Building a game
// [SECTION] Facts and the naming line
// [SECTION] Tallies
#include "core/game_record.h"

#include <algorithm>


namespace morvane {

// [SECTION] Games

std::size_t Game::main_line_length() const {
  if (parents.empty()) return moves.size();
  if (moves.empty() || parents[0] != kGameStart) return 0;
  std::size_t length = 1;
  while (length < moves.size() && parents[length] == length - 1) ++length;
  return length;
}

const std::string* Game::comment_of(std::size_t move) const {
  const auto found = std::lower_bound(comments.begin(), comments.end(), move,
                                      [](const GameComment& c, std::size_t m) { return c.move < m; });
  return found != comments.end() && found->move == move ? &found->text : nullptr;
}

// [SECTION] Building a game

namespace {

constexpr std::uint8_t kEmptyCell = static_cast<std::uint8_t>(Color::Empty);

// Where a point lies in the four kinds of line (row, column, diagonal, other diagonal):
// the line's number and the point's bit in it.
struct LinePlace {
  std::uint8_t line;
  std::uint8_t bit;
};

LinePlace place(int direction, int x, int y) {
  switch (direction) {
    case 0: return {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x)};
    case 1: return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
    case 2: return {static_cast<std::uint8_t>(x - y + kBoardSize - 1), static_cast<std::uint8_t>(x)};
    default: return {static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(x)};
  }
}

// Whether a line's stones of one colour hold a winning five: five or more in a row for
// White, exactly five for Black (a bit outside the line is never set).
bool holds_five(std::uint32_t line, bool black) {
  const std::uint32_t runs = line & (line >> 1) & (line >> 2) & (line >> 3) & (line >> 4);
  if (!black) return runs != 0;
  return (runs & ~(line << 1) & ~(line >> 5)) != 0;
}

}  // namespace

void GameBuilder::set_cell(Point p, std::uint8_t cell) {
  const std::uint8_t old = cells_[p.index];
  cells_[p.index] = cell;
  for (int d = 0; d < 4; ++d) {
    const LinePlace at = place(d, p.x(), p.y());
    if (old != kEmptyCell) lines_[old][d][at.line] &= static_cast<std::uint16_t>(~(1u << at.bit));
    if (cell != kEmptyCell) lines_[cell][d][at.line] |= static_cast<std::uint16_t>(1u << at.bit);
  }
}

// No five stood before the move on its lines (the line would have ended), so a five
// there now is the move's.
bool GameBuilder::makes_five(Point p) const {
  const std::uint8_t colour = cells_[p.index];
  for (int d = 0; d < 4; ++d) {
    if (holds_five(lines_[colour][d][place(d, p.x(), p.y()).line], colour == 0)) return true;
  }
  return false;
}

// The board follows the line last played; a move on another line (an SGF variation) takes
// that line's stones off and puts the other's on, which costs two lines' lengths once per
// variation.
void GameBuilder::show_line_to(std::uint32_t move) {
  if (move == shown_) return;
  for (std::uint32_t m = shown_; m != kGameStart; m = parents_[m]) {
    if (moves_[m].has_move()) set_cell(Point::at(moves_[m].x(), moves_[m].y()), kEmptyCell);
  }
  for (std::uint32_t m = move; m != kGameStart; m = parents_[m]) {
    if (moves_[m].has_move()) set_cell(Point::at(moves_[m].x(), moves_[m].y()), depth_parity_[m]);
  }
  shown_ = move;
}

std::uint32_t GameBuilder::cut_line(CutReason reason) {
  if (!cut_) cut_ = reason;
  return kCutLine;
}

std::uint32_t GameBuilder::add(std::uint32_t parent, Move mv, bool five) {
  const auto index = static_cast<std::uint32_t>(moves_.size());
  if (parent != index - 1 && !(parent == kGameStart && index == 0)) branched_ = true;
  moves_.push_back(mv);
  parents_.push_back(parent);
  depth_parity_.push_back(parent == kGameStart ? 0 : static_cast<std::uint8_t>(depth_parity_[parent] ^ 1));
  five_.push_back(five);
  return index;
}

std::uint32_t GameBuilder::play(std::uint32_t parent, int x, int y) {
  if (parent == kCutLine) return kCutLine;
  if (parent != kGameStart && five_[parent]) return cut_line(CutReason::AfterFive);
  if (!Point::on_board(x, y)) return cut_line(CutReason::OffBoard);
  show_line_to(parent);
  const Point p = Point::at(x, y);
  if (cells_[p.index] != kEmptyCell) return cut_line(CutReason::OnStone);
  const std::uint8_t colour = parent == kGameStart ? 0 : static_cast<std::uint8_t>(depth_parity_[parent] ^ 1);
  set_cell(p, colour);
  const std::uint32_t index = add(parent, Move::at(x, y), makes_five(p));
  shown_ = index;
  return index;
}

std::uint32_t GameBuilder::pass(std::uint32_t parent) {
  if (parent == kCutLine) return kCutLine;
  if (parent != kGameStart && five_[parent]) return cut_line(CutReason::AfterFive);
  show_line_to(parent);
  const std::uint32_t index = add(parent, Move::none(), false);
  shown_ = index;
  return index;
}

void GameBuilder::comment(std::uint32_t move, std::string_view utf8) {
  if (move >= moves_.size() || utf8.empty()) return;
  if (!comments_.empty() && comments_.back().move == move) {
    comments_.back().text.push_back('\n');
    comments_.back().text.append(utf8);
    return;
  }
  // Moves come in preorder and a comment follows its move, so the list stays sorted.
  comments_.push_back({move, std::string(utf8)});
}

Game GameBuilder::finish(GameFacts facts, GameResult stated) {
  Game game;
  // Copied at their size: the builder keeps its own vectors, grown once, for the next game.
  game.moves.assign(moves_.begin(), moves_.end());
  if (branched_) game.parents.assign(parents_.begin(), parents_.end());
  std::stable_sort(comments_.begin(), comments_.end(),
                   [](const GameComment& a, const GameComment& b) { return a.move < b.move; });
  game.comments = std::move(comments_);
  game.facts = std::move(facts);
  game.cut = cut_;
  game.result = stated;
  const std::size_t main_length = game.main_line_length();
  if (stated == GameResult::Unknown && main_length > 0) {
    // Nothing follows a five on its line, so a main line with a five ends with it.
    const std::size_t last = main_length - 1;
    if (five_[last]) game.result = depth_parity_[last] == 0 ? GameResult::BlackWon : GameResult::WhiteWon;
  }
  show_line_to(kGameStart);
  moves_.clear();
  parents_.clear();
  depth_parity_.clear();
  five_.clear();
  comments_.clear();
  branched_ = false;
  cut_.reset();
  return game;
}

// [SECTION] Facts and the naming line

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string clean_fact(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;  // CR LF is one break
    out.push_back(c == '\r' || c == '\n' ? ' ' : c);
  }
  const auto first = std::find_if_not(out.begin(), out.end(), is_space);
  const auto last = std::find_if_not(out.rbegin(), out.rend(), is_space).base();
  return first < last ? std::string(first, last) : std::string();
}

std::string full_name(std::string_view name, std::string_view surname) {
  const std::string first = clean_fact(name);
  const std::string second = clean_fact(surname);
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + ' ' + second;
}

std::string_view result_text(GameResult result) {
  switch (result) {
    case GameResult::BlackWon: return "1-0";
    case GameResult::WhiteWon: return "0-1";
    case GameResult::Draw: return "0.5-0.5";
    case GameResult::Unknown: break;
  }
  return {};
}

std::string naming_line(const GameFacts& facts, GameResult result) {
  std::string players;
  if (!facts.black.empty() || !facts.white.empty()) {
    players = (facts.black.empty() ? std::string("?") : facts.black) + " - " +
              (facts.white.empty() ? std::string("?") : facts.white);
  }
  const std::string_view outcome = result_text(result);
  if (!outcome.empty()) {
    if (!players.empty()) players.push_back(' ');
    players.append(outcome);
  }
  std::string line;
  const auto part = [&line](std::string_view text) {
    if (text.empty()) return;
    if (!line.empty()) line += ", ";
    line.append(text);
  };
  part(players);
  part(facts.event);
  if (!facts.round.empty()) part("round " + facts.round);
  part(facts.date);
  return line;
}

std::string last_move_text(const Game& game) {
  const std::size_t length = game.main_line_length();
  const std::string* own = length > 0 ? game.comment_of(length - 1) : nullptr;
  std::string text = own != nullptr ? *own : std::string();
  const std::string naming = naming_line(game.facts, game.result);
  if (!naming.empty()) {
    if (!text.empty()) text.push_back('\n');
    text += naming;
  }
  return text;
}

// [SECTION] Tallies

std::uint64_t GameTally::cut_total() const {
  std::uint64_t total = 0;
  for (const std::uint64_t c : cut) total += c;
  return total;
}

std::uint64_t GameTally::skipped_total() const {
  std::uint64_t total = 0;
  for (const SkipCount& s : skipped) total += s.count;
  return total;
}

void GameTally::count(const Game& game) {
  if (game.cut) {
    ++cut[static_cast<std::size_t>(*game.cut)];
  } else {
    ++whole;
  }
}

void GameTally::skip(SkipReason reason, std::string_view detail, std::uint64_t games) {
  for (SkipCount& s : skipped) {
    if (s.reason == reason && s.detail == detail) {
      s.count += games;
      return;
    }
  }
  skipped.push_back({reason, std::string(detail), games});
}

void GameTally::add(const GameTally& other) {
  whole += other.whole;
  for (std::size_t i = 0; i < cut.size(); ++i) cut[i] += other.cut[i];
  for (const SkipCount& s : other.skipped) skip(s.reason, s.detail, s.count);
  unreadable += other.unreadable;
}

void GameFileGames::take(Game&& game) {
  if (game.moves.empty()) {
    tally.skip(SkipReason::NoMoves);
    return;
  }
  tally.count(game);
  games.push_back(std::move(game));
}

}  // namespace morvane

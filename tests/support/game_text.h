// Games written out compactly for the tests of the game readers, the import and the
// explorer: moves by board name ("h8 i7 pass"), variations in parentheses after the move
// they branch from ("h8 (i7 j9) (g7)"), and the rest of the game on its own.
#pragma once

#include <string>
#include <vector>

#include "core/game_record.h"

namespace morvane::test {

inline std::string move_name(Move mv) {
  if (!mv.has_move()) return "pass";
  std::string name(1, static_cast<char>('a' + mv.x()));
  name += std::to_string(kBoardSize - mv.y());
  return name;
}

inline void append_line(const Game& game, const std::vector<std::vector<std::size_t>>& children, std::size_t move,
                        std::string& out) {
  for (std::size_t m = move;;) {
    out += move_name(game.moves[m]);
    const std::vector<std::size_t>& next = children[m];
    if (next.empty()) return;
    if (next.size() == 1) {
      out += ' ';
      m = next[0];
      continue;
    }
    for (const std::size_t branch : next) {
      out += " (";
      append_line(game, children, branch, out);
      out += ')';
    }
    return;
  }
}

// The moves: "h8 i7 j9", "h8 (i7) (g7 f6)".
inline std::string moves_text(const Game& game) {
  std::vector<std::vector<std::size_t>> children(game.moves.size());
  std::vector<std::size_t> first;
  for (std::size_t i = 0; i < game.moves.size(); ++i) {
    const std::uint32_t parent = game.parent(i);
    (parent == kGameStart ? first : children[parent]).push_back(i);
  }
  std::string out;
  if (first.size() == 1) {
    append_line(game, children, first[0], out);
    return out;
  }
  for (const std::size_t f : first) {
    out += out.empty() ? "(" : " (";
    append_line(game, children, f, out);
    out += ')';
  }
  return out;
}

inline std::string result_name(GameResult result) {
  switch (result) {
    case GameResult::BlackWon: return "black";
    case GameResult::WhiteWon: return "white";
    case GameResult::Draw: return "draw";
    case GameResult::Unknown: break;
  }
  return "unknown";
}

inline std::string cut_name(const Game& game) {
  if (!game.cut) return "whole";
  switch (*game.cut) {
    case CutReason::OffBoard: return "cut off board";
    case CutReason::OnStone: return "cut on a stone";
    case CutReason::AfterFive: return "cut after a five";
  }
  return "";
}

// The comments as "move: text" (the move by its index), one after another with " | ".
inline std::string comments_text(const Game& game) {
  std::string out;
  for (const GameComment& c : game.comments) {
    if (!out.empty()) out += " | ";
    out.append(move_name(game.moves[c.move])).append(": ").append(c.text);
  }
  return out;
}

// Everything a reader made of a game on one line: "h8 i7 | black | whole | Ana; Bo; Cup;
// 2; 2024 | i7: text", facts left empty where the file gave none.
inline std::string game_summary(const Game& game) {
  const GameFacts& f = game.facts;
  // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about long chains of +.
  std::string out = moves_text(game);
  for (const std::string& part : {result_name(game.result), cut_name(game)}) out.append(" | ").append(part);
  out.append(" | ").append(f.black);
  for (const std::string* fact : {&f.white, &f.event, &f.round, &f.date}) out.append("; ").append(*fact);
  const std::string comments = comments_text(game);
  if (!comments.empty()) out.append(" | ").append(comments);
  return out;
}

inline std::vector<std::string> game_summaries(const GameFileGames& file) {
  std::vector<std::string> out;
  for (const Game& game : file.games) out.push_back(game_summary(game));
  return out;
}

}  // namespace morvane::test

// A position from a real game for the rules benchmarks: 40 stones, Black to move, five
// forbidden points (all double threes, some of them found only by looking a move further).
#pragma once

#include <sstream>
#include <string>

#include "core/board_position.h"

namespace morvane {

inline const char* const kMiddleGame =
    "h8 j10 h9 j6 j7 l10 j9 n8 o7 l5 n12 h6 f4 g3 j11 n3 f2 h2 o2 e5 "
    "f3 d6 i11 f1 j13 f8 f10 d7 d5 g9 i8 l12 g7 l13 i5 c9 g10 g5 e11 c12";

// Moves in turn from "h8"-style points (column letter, row number from the bottom).
inline BoardPosition position_of(const std::string& line) {
  BoardPosition position;
  std::istringstream words(line);
  for (std::string w; words >> w;) position.play(w[0] - 'a', kBoardSize - std::stoi(w.substr(1)));
  return position;
}

}  // namespace morvane

// What an engine that speaks the Gomocup protocol (with the usual analysis extensions)
// says about a position, read from its output without any I/O, and the commands that ask
// it. The reader is fed bytes as they come, so a line may arrive in pieces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/point.h"

namespace morvane {

// An evaluation, always for the side to move in the analysed position.
struct EngineEval {
  enum class Kind : std::uint8_t { Chance, Win, Loss };
  Kind kind = Kind::Chance;
  int moves = 0;    // Win/Loss: the side to move wins or loses in this many of its own moves
  int percent = 50; // Chance: its winning chance, 0..100
  friend bool operator==(const EngineEval&, const EngineEval&) = default;
};

// One of the engine's best moves with its line.
struct EngineLine {
  Point move;
  EngineEval eval;
  int depth = 0;
  std::uint64_t nodes = 0;
  std::uint64_t speed = 0;  // nodes per second
  std::vector<Point> pv;    // starts with `move`
  friend bool operator==(const EngineLine&, const EngineLine&) = default;
};

// The engine's current word on a position: its best moves, best first.
struct EngineVerdict {
  std::vector<EngineLine> lines;
  bool final = false;  // the engine has ended its search and named its move
  friend bool operator==(const EngineVerdict&, const EngineVerdict&) = default;
};

}  // namespace morvane

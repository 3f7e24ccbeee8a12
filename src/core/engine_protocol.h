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

// Whether `a` is better than `b` for the side to move: a win, the sooner the better, then
// the higher winning chance, then a loss, the later the better.
bool better_for_side_to_move(const EngineEval& a, const EngineEval& b);

// The engine's current word on a position: its best moves, best first by their evaluation
// (as better_for_side_to_move has it; equal ones in the engine's order). While it searches,
// the engine tells its lines one at a time, some from the depth before, so its own ranks
// need not follow their evaluations.
struct EngineVerdict {
  std::vector<EngineLine> lines;
  bool final = false;          // the engine has ended its search and named its move
  std::optional<Point> played;  // that move
  friend bool operator==(const EngineVerdict&, const EngineVerdict&) = default;
};

// [SECTION] Reading what the engine writes
//
// The reader keeps the piece of a line that has not ended yet and folds every complete
// line into the verdict of the search under way. Engines tell their lines in two ways:
// blocks of "INFO <KEY> <value>" lines (exact: raw x,y moves and a winning rate), and
// "MESSAGE" lines meant for people ("Depth 12-20 | Eval 153 | ... | H8 I9",
// "(2) -40 | 11-18 | H8 J10", or "depth 12-20 multipv 2 ev -40 ... pv H8 J10"). The blocks
// win when an engine writes both: the message lines round and drop the speed.

// What one complete line was, as far as the one who talks to the engine cares.
struct EngineEvent {
  enum class Kind : std::uint8_t {
    Ok,       // "OK": it took START
    Move,     // "x,y": it ended its search and names its move (`move`)
    Error,    // "ERROR <words>" (`text`)
    Unknown,  // "UNKNOWN <words>": it does not know a command (`text`)
    About,    // an answer to ABOUT, `text` the name it gives and its version's first word
    Verdict,  // the verdict changed
    Garbled,  // not the protocol: control bytes, a line beyond reason, a move off the board
  };
  Kind kind = Kind::Ok;
  Point move;
  std::string text;
  friend bool operator==(const EngineEvent&, const EngineEvent&) = default;
};

class EngineReader {
 public:
  // Lines longer than this are no protocol; the reader stops keeping them.
  static constexpr std::size_t kLongestLine = 1 << 16;
  // More lines than any engine is asked for are not kept.
  static constexpr std::size_t kMostLines = 64;

  // Reads the bytes the engine wrote, in pieces of any size; returns the events of the
  // lines they complete, in order.
  std::vector<EngineEvent> feed(std::string_view bytes);
  // A new search begins: forgets the verdict of the last one.
  void begin_search();
  const EngineVerdict& verdict() const { return verdict_; }

 private:
  struct InfoBlock {
    int index = -1;
    EngineLine line;
    std::optional<int> value_eval;  // a plain number, before the winning rate arrives
    std::optional<double> winrate;
    bool has_eval = false;
  };

  void read_line(std::string_view line, std::vector<EngineEvent>& events);
  bool read_info(std::string_view rest);
  bool read_message(std::string_view text);
  bool put_line(std::size_t index, EngineLine line);
  void publish();

  std::string partial_;
  bool overlong_ = false;  // the line under way passed kLongestLine
  std::vector<std::optional<EngineLine>> ranks_;  // by rank; a gap is a line still to come
  EngineVerdict verdict_;                         // the ranks told so far, in order
  InfoBlock block_;
  bool detailed_ = false;  // this search tells its lines in INFO blocks
};

// Reads an evaluation as engines write it: "+M17"/"-M16" (a win or loss in that many
// plies), "+M*"/"-M*", or a number in the engine's units, turned into a winning chance
// with the usual logistic scale of 200 when the engine gives no rate of its own.
std::optional<EngineEval> parse_engine_eval(std::string_view text);
// A move as an engine writes it: "7,7" or "H8" (column letter, row counted from the top).
std::optional<Point> parse_engine_move(std::string_view text);

// [SECTION] Commands, each a complete line ending in "\n"

std::string engine_start_command();                   // START 15
std::string engine_settings_commands(int threads, int hash_mb, int time_ms);
std::string engine_position_commands(const std::vector<Point>& moves, int nbest);
std::string engine_about_command();
std::string engine_stop_command();
std::string engine_end_command();

// A long turn time engines read as "think until told to stop".
inline constexpr int kEngineUnlimitedTurnMs = 100'000'000;

}  // namespace morvane

// A Renju engine run as a child process (no shell) and talked to through pipes: started
// when first needed, told the position, read on a thread of its own, and ended with END
// and, after a grace period, killed. The owner is told through a callback whenever
// something new arrived, so a window can sleep until then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/engine_protocol.h"
#include "core/point.h"
#include "core/result.h"

namespace morvane {

struct EngineSettings {
  std::filesystem::path executable;
  int threads = 1;
  int hash_mb = 256;
  int time_ms = 0;  // per position; 0 = until stopped
  int nbest = 3;    // 1..5
  int start_answer_ms = 10'000;  // how long START may go unanswered
  friend bool operator==(const EngineSettings&, const EngineSettings&) = default;
};

// Why the engine can't be used; the interface words it.
enum class EngineFailure : std::uint8_t {
  CannotStart,  // the executable could not be run (`error` says why)
  NoAnswer,     // it did not answer START in time
  Exited,       // it ended or crashed
  Garbled,      // it wrote something that is not the protocol
  Refused,      // it answered ERROR (`detail` has its words)
};

struct EngineProblem {
  EngineFailure failure = EngineFailure::Exited;
  std::optional<IoError> error;
  std::string detail;
};

class EngineConnection {
 public:
  enum class Phase : std::uint8_t { Idle, Starting, Thinking, Done, Failed };

  struct Snapshot {
    Phase phase = Phase::Idle;
    std::uint64_t request = 0;  // which call of analyse() the verdict answers
    EngineVerdict verdict;
    std::optional<EngineProblem> problem;  // set with Phase::Failed
    std::string engine_name;               // from ABOUT, when it said one
  };

  // `changed` runs on the connection's own thread whenever the snapshot changed.
  explicit EngineConnection(std::function<void()> changed);
  ~EngineConnection();  // ends the engine: END, then a kill after a grace period
  EngineConnection(const EngineConnection&) = delete;
  EngineConnection& operator=(const EngineConnection&) = delete;

  // Analyses the position the moves make (Black first), starting the engine (or a new
  // one, when the settings name another executable) if needed, and stopping what it was
  // doing. Returns the request number the snapshot will carry.
  std::uint64_t analyse(const std::vector<Point>& moves, const EngineSettings& settings);
  void stop();
  Snapshot snapshot() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace morvane

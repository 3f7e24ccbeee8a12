#include "platform/engine_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/utf8_path.h"
#include "tests/engine.h"
#include "tests/platform/stand_in/stand_in.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace morvane {
namespace {

using Phase = EngineConnection::Phase;

// A connection and a way to sleep until its snapshot says something. The limit only keeps a
// broken build from hanging the suite; no outcome depends on it.
class Watched {
 public:
  Watched() : connection([this] { told(); }) {}

  EngineConnection::Snapshot wait_until(const std::function<bool(const EngineConnection::Snapshot&)>& wanted) {
    std::unique_lock lock(mutex_);
    EngineConnection::Snapshot last = connection.snapshot();
    cv_.wait_for(lock, std::chrono::minutes(2), [&] {
      last = connection.snapshot();
      return wanted(last);
    });
    return last;
  }

 private:
  void told() {
    { std::lock_guard lock(mutex_); }
    cv_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable cv_;

 public:
  EngineConnection connection;  // last: it ends, and stops telling, before the rest goes
};

bool settled(const EngineConnection::Snapshot& s, std::uint64_t request) {
  return s.phase == Phase::Failed || (s.request == request && s.phase == Phase::Done);
}

std::filesystem::path fresh_folder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / path_from_utf8(name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Black has three in a row with both ends open and is to move: a win, however it is searched.
const std::vector<Point> kBlackWins = {Point::at(7, 7), Point::at(7, 8), Point::at(8, 7),
                                       Point::at(8, 8), Point::at(9, 7), Point::at(9, 8)};

TEST(EngineConnection, TheRealEngineFindsTheWin) {
  MORVANE_ENGINE_OR_SKIP(engine);
  Watched watched;
  const std::uint64_t request = watched.connection.analyse(kBlackWins, {engine, 1, 16, 500, 2});
  const auto s = watched.wait_until([&](const auto& s) { return settled(s, request); });
  ASSERT_EQ(s.phase, Phase::Done) << (s.problem ? s.problem->detail : "");
  ASSERT_FALSE(s.verdict.lines.empty());
  EXPECT_TRUE(s.verdict.final);
  EXPECT_EQ(s.verdict.lines.front().eval.kind, EngineEval::Kind::Win);
  EXPECT_EQ(s.engine_name.rfind("Rapfi ", 0), 0u) << s.engine_name;  // and its version
}

TEST(EngineConnection, AnotherPositionStopsTheSearchAndStartsAnew) {
  MORVANE_ENGINE_OR_SKIP(engine);
  Watched watched;
  const EngineSettings endless{engine, 1, 16, 0, 3};
  const std::uint64_t first = watched.connection.analyse({Point::at(7, 7)}, endless);
  watched.wait_until([&](const auto& s) { return s.phase == Phase::Failed || (s.request == first && !s.verdict.lines.empty()); });
  const std::vector<Point> second_position = {Point::at(7, 7), Point::at(8, 8), Point::at(6, 6)};
  const std::uint64_t second = watched.connection.analyse(second_position, endless);
  auto s = watched.wait_until([&](const auto& s) {
    return s.phase == Phase::Failed || (s.request == second && s.phase == Phase::Thinking && !s.verdict.lines.empty());
  });
  ASSERT_NE(s.phase, Phase::Failed) << (s.problem ? s.problem->detail : "");
  watched.connection.stop();
  s = watched.wait_until([&](const auto& s) { return settled(s, second); });
  ASSERT_EQ(s.phase, Phase::Done);
  ASSERT_FALSE(s.verdict.lines.empty());
  for (const EngineLine& line : s.verdict.lines) {
    for (const Point stone : second_position) EXPECT_NE(line.move, stone);  // moves of the second position
  }
}

TEST(EngineConnection, AnEngineInAFolderWithSpacesAndCjkInItsName) {
  MORVANE_ENGINE_OR_SKIP(engine);
  const std::filesystem::path folder = fresh_folder("morvane engine 棋 エンジン 기사");
  const std::filesystem::path copy = folder / path_from_utf8("pbrain 引擎");
  std::filesystem::copy_file(engine, copy);
  {
    Watched watched;
    const std::uint64_t request = watched.connection.analyse(kBlackWins, {copy, 1, 16, 200, 1});
    const auto s = watched.wait_until([&](const auto& s) { return settled(s, request); });
    EXPECT_EQ(s.phase, Phase::Done);
    EXPECT_FALSE(s.verdict.lines.empty());
  }
  std::filesystem::remove_all(folder);
}

#ifndef _WIN32

// Stand-ins that misbehave in one way each, as shell scripts.
std::filesystem::path stand_in(const std::filesystem::path& folder, const std::string& name, const std::string& body) {
  const std::filesystem::path path = folder / name;
  std::ofstream(path) << "#!/bin/sh\n" << body;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(EngineConnection, EveryWayAnEngineFailsIsReported) {
  const std::filesystem::path folder = fresh_folder("morvane-engine-stand-ins");
  const std::string answers_start_and_about =
      "while read command rest; do\n"
      "  case \"$command\" in\n"
      "    START) echo OK ;;\n"
      "    ABOUT) echo 'name=\"stand-in\"' ;;\n";
  struct Case {
    const char* name;
    std::string script;
    EngineFailure failure;
    std::string detail;
  };
  const std::vector<Case> cases = {
      {"ends at once", "exit 0\n", EngineFailure::Exited, ""},
      {"never answers", "while read line; do :; done\n", EngineFailure::NoAnswer, ""},
      {"refuses", "read line; echo 'ERROR no such board'; while read line; do :; done\n", EngineFailure::Refused,
       "no such board"},
      {"writes binary", "read line; printf 'OK\\n\\001\\002\\003\\n'; while read line; do :; done\n",
       EngineFailure::Garbled, "\x01\x02\x03"},
      {"crashes while thinking",
       answers_start_and_about + "    YXNBEST) echo 'MESSAGE Depth 3-3 | Eval 10 | Time 1ms | H8'; exit 1 ;;\n  esac\ndone\n",
       EngineFailure::Exited, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path program = stand_in(folder, "engine", c.script);
    Watched watched;
    EngineSettings settings{program, 1, 16, 100, 1};
    settings.start_answer_ms = 300;
    watched.connection.analyse({Point::at(7, 7)}, settings);
    const auto s = watched.wait_until([](const auto& s) { return s.phase == Phase::Failed; });
    ASSERT_EQ(s.phase, Phase::Failed);
    ASSERT_TRUE(s.problem.has_value());
    EXPECT_EQ(s.problem->failure, c.failure);
    EXPECT_EQ(s.problem->detail, c.detail);
  }
  std::filesystem::remove_all(folder);
}

TEST(EngineConnection, AProgramThatIsNotThereCannotStart) {
  Watched watched;
  watched.connection.analyse({}, {"/nonexistent/morvane/engine", 1, 16, 100, 1});
  const auto s = watched.wait_until([](const auto& s) { return s.phase == Phase::Failed; });
  ASSERT_TRUE(s.problem.has_value());
  EXPECT_EQ(s.problem->failure, EngineFailure::CannotStart);
  ASSERT_TRUE(s.problem->error.has_value());
  EXPECT_EQ(s.problem->error->kind, ErrorKind::NotFound);
}

#endif

TEST(EngineConnection, TheStandInInAFolderWithSpacesAndCjkInItsName) {
  const std::filesystem::path folder = fresh_folder("morvane stand-in 棋 エンジン");
  const std::filesystem::path copy = folder / path_from_utf8(std::string("stand in 引擎") + test::stand_in_engine().extension().string());
  std::filesystem::copy_file(test::stand_in_engine(), copy);
  {
    Watched watched;
    const std::uint64_t request = watched.connection.analyse({Point::at(7, 7)}, {copy, 1, 16, 100, 2});
    const auto s = watched.wait_until([&](const auto& s) { return settled(s, request); });
    ASSERT_EQ(s.phase, Phase::Done) << (s.problem ? s.problem->detail : "");
    ASSERT_EQ(s.verdict.lines.size(), 2u);
    EXPECT_EQ(s.verdict.lines[0].move, Point::at(7, 6));  // the nearest empty points to the centre
    EXPECT_EQ(s.verdict.lines[1].move, Point::at(6, 7));
    EXPECT_EQ(s.engine_name, "stand-in 1");
  }
  std::filesystem::remove_all(folder);
}

bool process_gone(int pid) {
#ifdef _WIN32
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return true;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
#else
  return ::kill(pid, 0) == -1 && errno == ESRCH;
#endif
}

TEST(EngineConnection, AnEngineDeafToEndIsKilledWithTheConnection) {
  const std::filesystem::path folder = fresh_folder("morvane-engine-deaf");
  const std::filesystem::path program = folder / ("deaf" + test::stand_in_engine().extension().string());
  std::filesystem::copy_file(test::stand_in_engine(), program);
  int pid = 0;
  {
    Watched watched;
    const std::uint64_t request = watched.connection.analyse({}, {program, 1, 16, 100, 1});
    const auto s = watched.wait_until([&](const auto& s) { return settled(s, request); });
    ASSERT_EQ(s.phase, Phase::Done);
    std::ifstream(path_from_utf8(program.string() + ".pid")) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(process_gone(pid));
  }
  EXPECT_TRUE(process_gone(pid));  // ended and reaped
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace morvane

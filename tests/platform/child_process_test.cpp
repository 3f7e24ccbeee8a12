#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/platform/stand_in/stand_in.h"

namespace morvane {
namespace {

// What a child wrote until it ended.
struct Heard {
  std::mutex mutex;
  std::condition_variable cv;
  std::string bytes;
  bool ended = false;

  ChildProcess::Handlers handlers() {
    return {[this](std::string_view b) {
              std::lock_guard lock(mutex);
              bytes.append(b);
            },
            [this] {
              { std::lock_guard lock(mutex); ended = true; }
              cv.notify_all();
            }};
  }
  // The limit only keeps a broken build from hanging the suite.
  std::string until_end() {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, std::chrono::minutes(1), [&] { return ended; });
    std::string text = bytes;
    std::erase(text, '\r');
    return text;
  }
};

TEST(ChildProcess, ArgumentsReachTheChildAsTheyAre) {
  const std::vector<std::string> arguments = {"--echo-arguments", "two words", "a \"quoted\" word", "back\\slash\\",
                                              "ends in a backslash and space \\", "棋 エンジン 기사", "tab\there"};
  Heard heard;
  auto child = ChildProcess::start(test::stand_in_engine(), arguments, heard.handlers());
  ASSERT_TRUE(child.ok()) << child.error().message;
  std::string expected;
  for (std::size_t i = 1; i < arguments.size(); ++i) expected += arguments[i] + "\n";
  EXPECT_EQ(heard.until_end(), expected);
  EXPECT_TRUE(child.value()->wait_for_exit(60'000));
}

TEST(ChildProcess, TalksThroughItsPipesAndIsEndedByKill) {
  Heard heard;
  auto child = ChildProcess::start(test::stand_in_engine(), {}, heard.handlers());
  ASSERT_TRUE(child.ok()) << child.error().message;
  EXPECT_TRUE(child.value()->write("START 15\nABOUT\nEND\n"));
  EXPECT_EQ(heard.until_end(), "OK\nname=\"stand-in\", version=\"1\"\n");
  EXPECT_TRUE(child.value()->wait_for_exit(60'000));
  EXPECT_FALSE(child.value()->write("START 15\n"));  // no one reads any more

  Heard second;
  auto running = ChildProcess::start(test::stand_in_engine(), {}, second.handlers());
  ASSERT_TRUE(running.ok());
  running.value()->kill();
  EXPECT_EQ(second.until_end(), "");
  EXPECT_TRUE(running.value()->wait_for_exit(60'000));
}

TEST(ChildProcess, AProgramThatIsNotThereIsAnError) {
  Heard heard;
  auto child = ChildProcess::start(test::stand_in_engine().parent_path() / "no such engine", {}, heard.handlers());
  ASSERT_FALSE(child.ok());
  EXPECT_EQ(child.error().kind, ErrorKind::NotFound);
}

}  // namespace
}  // namespace morvane

#include "platform/interrupt_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#ifndef _WIN32
#include <signal.h>
#endif

namespace morvane {
namespace {

struct Heard {
  std::mutex mutex;
  std::condition_variable cv;
  int times = 0;

  void tell() {
    {
      std::lock_guard lock(mutex);
      ++times;
    }
    cv.notify_all();
  }
  // The limit only keeps a broken build from hanging the suite.
  int wait_for_one() {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, std::chrono::minutes(1), [&] { return times > 0; });
    return times;
  }
};

TEST(InterruptWatch, NothingIsRequestedAtFirst) {
  const InterruptWatch watch([] {});
  EXPECT_FALSE(watch.requested());
}

#ifndef _WIN32

void (*disposition(int signal))(int) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

TEST(InterruptWatch, EachEndSignalIsHeardOnceAndEndsTheProgramAgainAfterwards) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const auto before = disposition(signal);
    Heard heard;
    {
      const InterruptWatch watch([&heard] { heard.tell(); });
      EXPECT_NE(disposition(signal), before);
      raise(signal);
      EXPECT_EQ(heard.wait_for_one(), 1);
      EXPECT_TRUE(watch.requested());
    }
    EXPECT_EQ(disposition(signal), before);
    const InterruptWatch next([] {});
    EXPECT_FALSE(next.requested());
  }
}

TEST(InterruptWatch, ASignalIgnoredBeforeStaysIgnored) {
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGHUP, &ignore, &before);
  {
    const InterruptWatch watch([] {});
    EXPECT_EQ(disposition(SIGHUP), SIG_IGN);
    raise(SIGHUP);
    EXPECT_FALSE(watch.requested());
  }
  sigaction(SIGHUP, &before, nullptr);
}

TEST(InterruptWatch, ASecondRequestEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const InterruptWatch watch([] {});
        raise(SIGINT);
        raise(SIGINT);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

#endif

}  // namespace
}  // namespace morvane

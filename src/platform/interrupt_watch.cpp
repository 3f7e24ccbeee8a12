// [SECTION] Windows: a console control handler
// [SECTION] POSIX: sigaction, and a pipe the handler writes to
#include "platform/interrupt_watch.h"

#include <atomic>
#include <iterator>
#include <mutex>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#endif

namespace morvane {

namespace {

// Set by the handler; read by the owner's threads.
std::atomic<int> requested_flag{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

}  // namespace

#ifdef _WIN32

// [SECTION] Windows: a console control handler

namespace {

// The system runs the handler on a thread of its own, where the owner may be told at once.
std::mutex heard_mutex;
std::function<void()>* heard_now = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // The second request goes on to the default handler, which ends the program.
  if (requested_flag.exchange(1) != 0) return FALSE;
  std::lock_guard lock(heard_mutex);
  if (heard_now != nullptr) (*heard_now)();
  return TRUE;
}

}  // namespace

struct InterruptWatch::Impl {
  std::function<void()> heard;
};

InterruptWatch::InterruptWatch(std::function<void()> heard) : impl_(std::make_unique<Impl>()) {
  impl_->heard = std::move(heard);
  requested_flag = 0;
  {
    std::lock_guard lock(heard_mutex);
    heard_now = &impl_->heard;
  }
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

InterruptWatch::~InterruptWatch() {
  SetConsoleCtrlHandler(on_console_event, FALSE);
  std::lock_guard lock(heard_mutex);
  heard_now = nullptr;
}

#else

// [SECTION] POSIX: sigaction, and a pipe the handler writes to

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr char kHeard = 1;
constexpr char kQuit = 0;

// Made once and kept for the program's life, so that a handler still running on another
// thread while a watch ends never writes to a descriptor that names something else by then.
int wake_read = -1;
int wake_write = -1;
std::once_flag wake_made;

void make_wake_pipe() {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  // The handler must never block: one byte per request never fills a pipe anyway.
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  wake_read = ends[0];
  wake_write = ends[1];
}

void on_end_signal(int signal) {
  const int saved_errno = errno;
  if (requested_flag.exchange(1) != 0) {
    // The second request: ended as if nobody watched (the signal is held back until the
    // handler returns, and then does what it does by default).
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(signal, &plain, nullptr);
    ::raise(signal);
  } else if (wake_write >= 0) {
    [[maybe_unused]] const ssize_t put = ::write(wake_write, &kHeard, 1);
  }
  errno = saved_errno;
}

}  // namespace

struct InterruptWatch::Impl {
  std::function<void()> heard;
  struct sigaction before[std::size(kEndSignals)] {};
  std::thread listener;

  void listen() const {
    bool told = false;
    for (;;) {
      char byte = kQuit;
      const ssize_t got = ::read(wake_read, &byte, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0 || byte == kQuit) return;
      // A byte left by a handler of an earlier watch finds the flag cleared.
      if (!told && requested_flag != 0) {
        told = true;
        if (heard) heard();
      }
    }
  }
};

InterruptWatch::InterruptWatch(std::function<void()> heard) : impl_(std::make_unique<Impl>()) {
  impl_->heard = std::move(heard);
  std::call_once(wake_made, make_wake_pipe);
  requested_flag = 0;
  if (wake_read >= 0) impl_->listener = std::thread([impl = impl_.get()] { impl->listen(); });
  struct sigaction watch {};
  watch.sa_handler = on_end_signal;
  sigemptyset(&watch.sa_mask);
  // Reads and waits of other threads go on where the signal met them.
  watch.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    ::sigaction(kEndSignals[i], nullptr, &impl_->before[i]);
    // A signal ignored when we started (nohup's SIGHUP, Ctrl+C for a job in the background)
    // stays ignored.
    if (impl_->before[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kEndSignals[i], &watch, nullptr);
  }
}

InterruptWatch::~InterruptWatch() {
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &impl_->before[i], nullptr);
  if (impl_->listener.joinable()) {
    ssize_t put = -1;
    do {
      put = ::write(wake_write, &kQuit, 1);
    } while (put < 0 && errno == EINTR);
    impl_->listener.join();
  }
}

#endif

bool InterruptWatch::requested() const { return requested_flag != 0; }

}  // namespace morvane

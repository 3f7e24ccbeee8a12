// [SECTION] The state the owner sees and asks for
// [SECTION] The connection's thread
// [SECTION] What the engine said
// [SECTION] What to tell it next
//
// One thread of the connection's own talks to the engine; the child's reading thread only
// hands it bytes. The thread sleeps on a condition variable until bytes, a request or a
// deadline come, so a thinking or idle engine costs the owner nothing.
//
// Engines drop every command that reaches them while they think, but YXSTOP and END. So a
// new position waits until the last search has named its move, and then until the engine
// has answered ABOUT: the answer proves it reads commands again.
#include "platform/engine_connection.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/child_process.h"

namespace morvane {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kSyncRetry = std::chrono::milliseconds(100);
constexpr int kSyncTries = 3;  // an engine that never answers ABOUT is then taken as it is
constexpr auto kEndGrace = std::chrono::milliseconds(1000);
// Verdicts come many times a second; the owner hears of them at most this often.
constexpr auto kVerdictQuiet = std::chrono::milliseconds(250);

}  // namespace

// [SECTION] The state the owner sees and asks for

struct EngineConnection::Impl {
  struct Request {
    std::uint64_t id = 0;
    std::vector<Point> moves;
    EngineSettings settings;
  };
  enum class Stage : std::uint8_t { None, Starting, Ready, Syncing, Searching, Stopping };

  std::function<void()> changed;

  // Shared with the owner's threads and the child's reading thread, under `mutex`.
  std::mutex mutex;
  std::condition_variable wake;
  Snapshot shown;
  std::optional<Request> wanted;
  std::uint64_t last_request = 0;
  bool work = false;  // `wanted` changed since the thread looked
  bool quit = false;
  std::string inbox;
  bool child_ended = false;
  std::uint64_t generation = 0;  // of the child whose bytes the inbox takes

  // The connection's thread alone.
  std::unique_ptr<ChildProcess> child;
  EngineReader reader;
  Stage stage = Stage::None;
  std::optional<EngineSettings> applied;  // sent to the running engine
  std::filesystem::path running;          // its executable
  std::uint64_t searching = 0;            // the request of the search under way
  std::uint64_t syncing = 0;              // the request the ABOUT was sent for
  int sync_tries = 0;
  bool answers_about = true;  // false once an engine let every ABOUT go unanswered
  std::optional<Clock::time_point> deadline;
  Clock::time_point last_told{};
  std::optional<Clock::time_point> tell_at;  // a verdict the owner has yet to hear of
  std::thread thread;

  void run();
  std::optional<Request> current_request();
  void handle(const EngineEvent& event);
  void advance();
  void search(const Request& target);
  void start_child(const Request& target);
  void end_child();
  void fail(EngineFailure failure, std::string detail, std::optional<IoError> error = std::nullopt);
  bool send(std::string_view bytes);

  template <class Change>
  void publish(Change change, bool at_once) {
    {
      std::lock_guard lock(mutex);
      change(shown);
    }
    const auto now = Clock::now();
    if (at_once || now - last_told >= kVerdictQuiet) {
      tell_at.reset();
      last_told = now;
      if (changed) changed();
    } else if (!tell_at) {
      tell_at = last_told + kVerdictQuiet;
    }
  }
};

EngineConnection::EngineConnection(std::function<void()> changed) : impl_(std::make_unique<Impl>()) {
  impl_->changed = std::move(changed);
  impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

EngineConnection::~EngineConnection() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->quit = true;
  }
  impl_->wake.notify_all();
  impl_->thread.join();
}

std::uint64_t EngineConnection::analyse(const std::vector<Point>& moves, const EngineSettings& settings) {
  std::uint64_t id = 0;
  {
    std::lock_guard lock(impl_->mutex);
    id = ++impl_->last_request;
    impl_->wanted = Impl::Request{id, moves, settings};
    impl_->work = true;
  }
  impl_->wake.notify_all();
  return id;
}

void EngineConnection::stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->wanted.reset();
    impl_->work = true;
  }
  impl_->wake.notify_all();
}

EngineConnection::Snapshot EngineConnection::snapshot() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->shown;
}

// [SECTION] The connection's thread

void EngineConnection::Impl::run() {
  std::unique_lock lock(mutex);
  for (;;) {
    const auto ready = [&] { return quit || work || !inbox.empty() || child_ended; };
    std::optional<Clock::time_point> until = deadline;
    if (tell_at && (!until || *tell_at < *until)) until = tell_at;
    if (until) {
      wake.wait_until(lock, *until, ready);
    } else {
      wake.wait(lock, ready);
    }
    if (quit) break;
    const std::string bytes = std::move(inbox);
    inbox.clear();
    const bool ended = child_ended;
    child_ended = false;
    work = false;
    lock.unlock();

    if (!bytes.empty() && child) {
      for (const EngineEvent& event : reader.feed(bytes)) {
        if (stage == Stage::None) break;  // it failed on an earlier line
        handle(event);
      }
    }
    if (ended && stage != Stage::None) fail(EngineFailure::Exited, {});
    const auto now = Clock::now();
    if (deadline && now >= *deadline) {
      deadline.reset();
      if (stage == Stage::Starting) {
        fail(EngineFailure::NoAnswer, {});
      } else if (stage == Stage::Syncing) {
        if (++sync_tries < kSyncTries) {
          send(engine_about_command());
          deadline = now + kSyncRetry;
        } else {
          answers_about = false;
          stage = Stage::Ready;
        }
      }
    }
    if (tell_at && now >= *tell_at) publish([](Snapshot&) {}, true);
    advance();
    lock.lock();
  }
  lock.unlock();
  end_child();
}

bool EngineConnection::Impl::send(std::string_view bytes) {
  if (child && child->write(bytes)) return true;
  fail(EngineFailure::Exited, {});
  return false;
}

void EngineConnection::Impl::start_child(const Request& target) {
  std::uint64_t child_generation = 0;
  {
    std::lock_guard lock(mutex);
    child_generation = ++generation;
    inbox.clear();
    child_ended = false;
  }
  ChildProcess::Handlers handlers;
  handlers.output = [this, child_generation](std::string_view bytes) {
    {
      std::lock_guard lock(mutex);
      if (generation != child_generation) return;
      inbox.append(bytes);
    }
    wake.notify_all();
  };
  handlers.ended = [this, child_generation] {
    {
      std::lock_guard lock(mutex);
      if (generation != child_generation) return;
      child_ended = true;
    }
    wake.notify_all();
  };
  publish([&](Snapshot& s) {
    s.phase = Phase::Starting;
    s.request = target.id;
    s.verdict = {};
    s.problem.reset();
    s.engine_name.clear();  // another program, or the same started again: it names itself anew
  }, true);
  auto started = ChildProcess::start(target.settings.executable, {}, std::move(handlers));
  if (!started) {
    fail(EngineFailure::CannotStart, {}, started.error());
    return;
  }
  child = std::move(started.value());
  running = target.settings.executable;
  applied.reset();
  answers_about = true;
  reader = EngineReader{};
  stage = Stage::Starting;
  deadline = Clock::now() + std::chrono::milliseconds(target.settings.start_answer_ms);
  send(engine_start_command());
}

void EngineConnection::Impl::end_child() {
  if (!child) return;
  {
    std::lock_guard lock(mutex);
    ++generation;  // its last words and its end are no news
  }
  // END stops a search too; an engine that takes no notice is killed after the grace.
  if (child->write(engine_end_command())) {
    if (!child->wait_for_exit(static_cast<int>(kEndGrace.count()))) child->kill();
  } else {
    child->kill();
  }
  child.reset();
  stage = Stage::None;
  deadline.reset();
}

void EngineConnection::Impl::fail(EngineFailure failure, std::string detail, std::optional<IoError> error) {
  if (child) {
    {
      std::lock_guard lock(mutex);
      ++generation;
    }
    child->kill();
    child.reset();
  }
  stage = Stage::None;
  deadline.reset();
  {
    // Analysis stops; the next request starts a new engine.
    std::lock_guard lock(mutex);
    wanted.reset();
  }
  publish([&](Snapshot& s) {
    s.phase = Phase::Failed;
    s.problem = EngineProblem{failure, std::move(error), std::move(detail)};
  }, true);
}

// [SECTION] What the engine said

std::optional<EngineConnection::Impl::Request> EngineConnection::Impl::current_request() {
  std::lock_guard lock(mutex);
  return wanted;
}

void EngineConnection::Impl::search(const Request& target) {
  reader.begin_search();
  if (!send(engine_position_commands(target.moves, target.settings.nbest))) return;
  stage = Stage::Searching;
  searching = target.id;
  publish([&](Snapshot& s) {
    s.phase = Phase::Thinking;
    s.request = target.id;
    s.verdict = {};
  }, true);
}

void EngineConnection::Impl::handle(const EngineEvent& event) {
  using Kind = EngineEvent::Kind;
  switch (event.kind) {
    case Kind::Ok:
      if (stage == Stage::Starting) {
        stage = Stage::Ready;
        deadline.reset();
      }
      break;
    case Kind::About:
    case Kind::Unknown:
      if (event.kind == Kind::About) publish([&](Snapshot& s) { s.engine_name = event.text; }, false);
      if (stage == Stage::Syncing) {
        stage = Stage::Ready;
        deadline.reset();
        const std::optional<Request> target = current_request();
        if (target && target->id == syncing) search(*target);
      }
      break;
    case Kind::Move:
      if (stage == Stage::Searching || stage == Stage::Stopping) {
        stage = Stage::Ready;
        {
          std::lock_guard lock(mutex);
          if (wanted && wanted->id == searching) wanted.reset();  // answered: nothing more to do
        }
        publish([&](Snapshot& s) {
          s.phase = Phase::Done;
          s.verdict = reader.verdict();
        }, true);
      }
      break;
    case Kind::Verdict:
      if (stage == Stage::Searching || stage == Stage::Stopping) {
        publish([&](Snapshot& s) { s.verdict = reader.verdict(); }, false);
      }
      break;
    case Kind::Error: fail(EngineFailure::Refused, event.text); break;
    case Kind::Garbled: fail(EngineFailure::Garbled, event.text); break;
  }
}

// [SECTION] What to tell it next

void EngineConnection::Impl::advance() {
  const std::optional<Request> goal = current_request();
  switch (stage) {
    case Stage::Searching:
      if (!goal || goal->id != searching) {
        if (send(engine_stop_command())) stage = Stage::Stopping;
      }
      return;
    case Stage::Starting:
    case Stage::Stopping:
    case Stage::Syncing:
      return;
    case Stage::None:
    case Stage::Ready:
      break;
  }
  if (!goal) {
    // Stopped before the engine got to thinking: it waits, started, for the next request.
    bool starting = false;
    {
      std::lock_guard lock(mutex);
      starting = shown.phase == Phase::Starting;
    }
    if (starting && stage == Stage::Ready) publish([](Snapshot& s) { s.phase = Phase::Idle; }, true);
    return;
  }
  if (child && goal->settings.executable != running) end_child();
  if (!child) {
    start_child(*goal);
    return;
  }
  if (stage != Stage::Ready) return;
  const EngineSettings& wanted_settings = goal->settings;
  if (!applied || applied->threads != wanted_settings.threads || applied->hash_mb != wanted_settings.hash_mb ||
      applied->time_ms != wanted_settings.time_ms) {
    if (!send(engine_settings_commands(wanted_settings.threads, wanted_settings.hash_mb, wanted_settings.time_ms))) return;
    applied = wanted_settings;
  }
  if (!answers_about) {
    search(*goal);
    return;
  }
  if (!send(engine_about_command())) return;
  stage = Stage::Syncing;
  syncing = goal->id;
  sync_tries = 0;
  deadline = Clock::now() + kSyncRetry;
}

}  // namespace morvane

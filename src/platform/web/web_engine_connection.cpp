// [SECTION] The state the owner sees and asks for
// [SECTION] The page's worker
// [SECTION] What the engine said
// [SECTION] What to tell it next
//
// The page's engine is a WebAssembly build running in a Web Worker of its own (page.js and
// engine_worker.js), which reads each command as a message and writes each line of its
// answers as one. A page has no threads to wait on, so this form of the connection has no
// thread either: it acts when the owner asks and when the worker's messages arrive, both
// on the page's one thread, and tells the owner through the same callback.
//
// Such an engine reads no command while it thinks (its search runs inside the call that
// read the command), so it cannot be told to stop: a search that is no longer wanted ends
// with its worker, and the next position starts a fresh one, which costs a few
// milliseconds (the browser keeps the compiled module).
#include <emscripten.h>

#include <map>

#include "platform/engine_connection.h"

namespace morvane {

namespace {

EM_JS(int, page_engine_start, (const char* script), { return MorvanePage.engineStart(UTF8ToString(script)); });
EM_JS(void, page_engine_send, (int worker, const char* text), { MorvanePage.engineSend(worker, UTF8ToString(text)); });
EM_JS(void, page_engine_end, (int worker), { MorvanePage.engineEnd(worker); });

}  // namespace

// [SECTION] The state the owner sees and asks for

struct EngineConnection::Impl {
  struct Request {
    std::uint64_t id = 0;
    std::vector<Point> moves;
    EngineSettings settings;
  };
  enum class Stage : std::uint8_t { None, Starting, Ready, Searching };

  std::function<void()> changed;
  Snapshot shown;
  std::optional<Request> wanted;
  std::uint64_t last_request = 0;

  int worker = 0;  // the page's number for it; 0: none
  std::filesystem::path running;
  Stage stage = Stage::None;
  bool answered = false;                  // it has written anything at all
  std::optional<EngineSettings> applied;  // sent to the running engine
  std::uint64_t searching = 0;
  EngineReader reader;
  double start_deadline = 0.0;  // ms on the page's clock, while Starting

  template <class Change>
  void publish(Change change) {
    change(shown);
    if (changed) changed();
  }
  void start_worker(const Request& target);
  void end_worker();
  void fail(EngineFailure failure, std::string detail, std::optional<IoError> error = std::nullopt);
  void search(const Request& target);
  void advance();
  void hear(std::string_view bytes);
  void heard_end(bool could_not_start, const std::string& why);
  void check_deadline();
};

namespace {

// Who hears a worker's messages: the connection that started it.
struct WorkerListener {
  std::function<void(std::string_view)> output;
  std::function<void(bool could_not_start, const std::string& why)> ended;
};

std::map<int, WorkerListener>& by_worker() {
  static std::map<int, WorkerListener> listeners;
  return listeners;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void morvane_engine_output(int worker, const char* text) {
  const auto found = by_worker().find(worker);
  if (found != by_worker().end()) found->second.output(text);
}

// The worker ended by itself, or its script could not be run (`why` says so).
EMSCRIPTEN_KEEPALIVE void morvane_engine_ended(int worker, int could_not_start, const char* why) {
  const auto found = by_worker().find(worker);
  if (found != by_worker().end()) found->second.ended(could_not_start != 0, why);
}

}  // extern "C"

EngineConnection::EngineConnection(std::function<void()> changed) : impl_(std::make_unique<Impl>()) {
  impl_->changed = std::move(changed);
}

EngineConnection::~EngineConnection() { impl_->end_worker(); }

std::uint64_t EngineConnection::analyse(const std::vector<Point>& moves, const EngineSettings& settings) {
  const std::uint64_t id = ++impl_->last_request;
  impl_->wanted = Impl::Request{id, moves, settings};
  impl_->advance();
  return id;
}

void EngineConnection::stop() {
  Impl& impl = *impl_;
  impl.wanted.reset();
  if (impl.stage == Impl::Stage::Searching) {
    // Its last word stands as its verdict, as if it had been told to stop and named its move.
    EngineVerdict verdict = impl.reader.verdict();
    verdict.final = true;
    impl.end_worker();
    impl.publish([&](Snapshot& s) {
      s.phase = Phase::Done;
      s.verdict = std::move(verdict);
    });
  }
}

EngineConnection::Snapshot EngineConnection::snapshot() const {
  impl_->check_deadline();
  return impl_->shown;
}

// [SECTION] The page's worker

void EngineConnection::Impl::start_worker(const Request& target) {
  publish([&](Snapshot& s) {
    s.phase = Phase::Starting;
    s.request = target.id;
    s.verdict = {};
    s.problem.reset();
  });
  worker = page_engine_start(target.settings.executable.string().c_str());
  if (worker <= 0) {
    worker = 0;
    fail(EngineFailure::CannotStart, {}, IoError{ErrorKind::Other, "no workers in this page"});
    return;
  }
  by_worker()[worker] = WorkerListener{[this](std::string_view bytes) { hear(bytes); },
                                       [this](bool could_not_start, const std::string& why) {
                                         heard_end(could_not_start, why);
                                       }};
  running = target.settings.executable;
  stage = Stage::Starting;
  answered = false;
  applied.reset();
  reader = EngineReader{};
  start_deadline = emscripten_get_now() + target.settings.start_answer_ms;
  // ABOUT only for the engine's name: a worker's engine reads every command in turn.
  page_engine_send(worker, (engine_start_command() + engine_about_command()).c_str());
}

void EngineConnection::Impl::end_worker() {
  if (worker == 0) return;
  by_worker().erase(worker);
  page_engine_end(worker);
  worker = 0;
  stage = Stage::None;
}

void EngineConnection::Impl::fail(EngineFailure failure, std::string detail, std::optional<IoError> error) {
  end_worker();
  wanted.reset();  // analysis stops; the next request starts a new engine
  publish([&](Snapshot& s) {
    s.phase = Phase::Failed;
    s.problem = EngineProblem{failure, std::move(error), std::move(detail)};
  });
}

void EngineConnection::Impl::check_deadline() {
  if (stage == Stage::Starting && emscripten_get_now() >= start_deadline) fail(EngineFailure::NoAnswer, {});
}

void EngineConnection::Impl::heard_end(bool could_not_start, const std::string& why) {
  if (could_not_start && !answered) {
    fail(EngineFailure::CannotStart, {}, IoError{ErrorKind::NotFound, why});
  } else {
    fail(EngineFailure::Exited, why);
  }
}

// [SECTION] What the engine said

void EngineConnection::Impl::hear(std::string_view bytes) {
  answered = true;
  for (const EngineEvent& event : reader.feed(bytes)) {
    if (worker == 0) return;  // it failed on an earlier line
    using Kind = EngineEvent::Kind;
    switch (event.kind) {
      case Kind::Ok:
        if (stage == Stage::Starting) {
          stage = Stage::Ready;
          if (!wanted) publish([](Snapshot& s) { s.phase = Phase::Idle; });
        }
        break;
      case Kind::About: publish([&](Snapshot& s) { s.engine_name = event.text; }); break;
      case Kind::Unknown: break;
      case Kind::Move:
        if (stage == Stage::Searching) {
          stage = Stage::Ready;
          if (wanted && wanted->id == searching) wanted.reset();  // answered: nothing more to do
          publish([&](Snapshot& s) {
            s.phase = Phase::Done;
            s.verdict = reader.verdict();
          });
        }
        break;
      case Kind::Verdict:
        if (stage == Stage::Searching) publish([&](Snapshot& s) { s.verdict = reader.verdict(); });
        break;
      case Kind::Error: fail(EngineFailure::Refused, event.text); return;
      case Kind::Garbled: fail(EngineFailure::Garbled, event.text); return;
    }
  }
  advance();
}

// [SECTION] What to tell it next

void EngineConnection::Impl::search(const Request& target) {
  reader.begin_search();
  stage = Stage::Searching;
  searching = target.id;
  publish([&](Snapshot& s) {
    s.phase = Phase::Thinking;
    s.request = target.id;
    s.verdict = {};
  });
  page_engine_send(worker, engine_position_commands(target.moves, target.settings.nbest).c_str());
}

void EngineConnection::Impl::advance() {
  if (!wanted) return;
  const Request goal = *wanted;
  if (worker != 0 && goal.settings.executable != running) end_worker();
  // A search of another position can't be interrupted: its worker goes.
  if (stage == Stage::Searching && searching != goal.id) end_worker();
  if (worker == 0) {
    start_worker(goal);
    return;
  }
  if (stage != Stage::Ready) return;
  const EngineSettings& settings = goal.settings;
  if (!applied || applied->threads != settings.threads || applied->hash_mb != settings.hash_mb ||
      applied->time_ms != settings.time_ms) {
    page_engine_send(worker, engine_settings_commands(settings.threads, settings.hash_mb, settings.time_ms).c_str());
    applied = settings;
  }
  search(goal);
}

}  // namespace morvane

// morvane-cli analyse --engine PATH [--ms N] [--nbest K] [--threads T] [--hash MB] [POINT ...]
//   Asks a Renju engine about the position the points make (Black first) and prints its best
//   moves, best first:  <rank> <move> <evaluation> depth <d> pv <moves>
//   the evaluation, for the side to move: W<n> (it wins in n moves), L<n> (it loses in n),
//   or <p>% (its winning chance).
// morvane-cli analyse --engine PATH [--ms N] [...] [--encoding ENC] --store IN OUT
//   Asks it about every position of IN that has no verdict yet, stores each verdict as
//   the viewer's Store does, and saves the tree as OUT; a progress line on standard error.
//   "Every position" is every node reached from the root, leaves included (their verdict
//   opens the line), except positions already won and those whose moves make no position
//   (a stone played twice). A position reached by two lines is asked about once per line.
//   Which positions, in which order, and how a second run over OUT goes on where the first
//   stopped: formats/engine_batch. A position the engine fails on is skipped and named, and
//   a new engine takes the next; Ctrl+C ends the run, and OUT keeps what was stored.
//   Texts written re-encoded (OUT a database) must read well in their decoding, as convert
//   asks: else it refuses with exit status 2 before asking the engine anything.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/board_position.h"
#include "core/renju_rules.h"
#include "formats/engine_batch.h"
#include "formats/engine_store.h"
#include "formats/line_text.h"
#include "formats/record_file.h"
#include "platform/engine_connection.h"
#include "platform/interrupt_watch.h"
#include "platform/utf8_path.h"

namespace morvane::cli {
namespace {

const char* const kAnalyseUsage =
    "usage: morvane-cli analyse --engine PATH [--ms N] [--nbest K] [--threads T] [--hash MB] [POINT ...]\n"
    "       morvane-cli analyse --engine PATH [--ms N] [--nbest K] [--threads T] [--hash MB]\n"
    "                           [--encoding ENC] --store IN OUT\n"
    "\n"
    "Asks the engine at PATH (any engine speaking the Gomocup protocol) about the position the\n"
    "points make, Black first, for N milliseconds (default 2000), and prints its K best moves\n"
    "(default 3, at most 5), best first: <rank> <move> <evaluation> depth <d> pv <moves>.\n"
    "The evaluation is for the side to move: W<n> it wins in n moves, L<n> it loses in n moves,\n"
    "<p>% its winning chance. T threads (default 1), MB megabytes of hash (default 256).\n"
    "With --store, every position of IN without an evaluation is analysed, the verdicts are\n"
    "stored as the moves' board texts, and the result is saved as OUT. A position the engine\n"
    "crashes on or does not finish in time is skipped and named on standard error, and the\n"
    "engine is started again for the next. Ctrl+C (or SIGTERM) saves what was stored so far\n"
    "as OUT and ends with status 1; analysing OUT again goes on with the positions that have\n"
    "no verdict yet (the moves a verdict added count as judged).\n"
    "POINT is x,y (x the column from the left, y the row from the top, both 0..14) or the\n"
    "board's name for it, a1..o15 (h8 is 7,7); a line may also come in one argument as the\n"
    "notation field writes it, \"h8 h9 j10\" (or h8h9j10).\n";

// Built by appending: GCC 12 warns falsely on "W" + std::to_string(n).
std::string eval_text(const EngineEval& eval) {
  std::string text;
  switch (eval.kind) {
    case EngineEval::Kind::Win:
    case EngineEval::Kind::Loss:
      text = eval.kind == EngineEval::Kind::Win ? "W" : "L";
      if (eval.moves > 0) text.append(std::to_string(eval.moves));
      return text;
    case EngineEval::Kind::Chance: break;
  }
  text = std::to_string(eval.percent);
  text.push_back('%');
  return text;
}

std::string failure_text(const EngineProblem& problem) {
  switch (problem.failure) {
    case EngineFailure::CannotStart:
      return "the engine could not be started" + (problem.error ? ": " + problem.error->message : std::string());
    case EngineFailure::NoAnswer: return "the engine did not answer START";
    case EngineFailure::Exited: return "the engine ended";
    case EngineFailure::Garbled: return "the engine wrote something that is not the protocol: " + in_quotes(problem.detail);
    case EngineFailure::Refused: return "the engine refused: " + problem.detail;
  }
  return "the engine failed";
}

// What the engine made of one position.
struct Answer {
  enum class Kind : std::uint8_t { Verdict, Failed, TookTooLong, Interrupted };
  Kind kind = Kind::Verdict;
  EngineVerdict verdict;
  std::optional<EngineProblem> problem;  // with Failed
};

// One engine, asked one position at a time, waited for without spinning. An engine that
// failed or overran its time is replaced by a new one for the next position.
class Analyst {
 public:
  explicit Analyst(EngineSettings settings) : settings_(std::move(settings)) { connect(); }

  Answer analyse(const std::vector<Point>& moves) {
    const std::uint64_t request = connection_->analyse(moves, settings_);
    // An engine is told the time; one that overruns it by much is stopped, then given up.
    const auto patience = std::chrono::milliseconds(settings_.time_ms) + std::chrono::seconds(10);
    EngineConnection::Snapshot s = wait(request, std::chrono::milliseconds(settings_.start_answer_ms) + patience);
    if (!interrupted() && s.phase != EngineConnection::Phase::Done && s.phase != EngineConnection::Phase::Failed) {
      connection_->stop();
      s = wait(request, std::chrono::seconds(5));
    }
    Answer answer;
    if (interrupted()) {
      answer.kind = Answer::Kind::Interrupted;
    } else if (s.phase == EngineConnection::Phase::Failed) {
      answer.kind = Answer::Kind::Failed;
      answer.problem = s.problem;
      connect();
    } else if (s.phase != EngineConnection::Phase::Done) {
      answer.kind = Answer::Kind::TookTooLong;
      connect();
    } else {
      answer.verdict = s.verdict;
    }
    return answer;
  }

  // Ctrl+C: the wait ends at once, whatever the engine is doing.
  void interrupt() {
    {
      std::lock_guard lock(mutex_);
      interrupted_ = true;
    }
    cv_.notify_all();
  }
  bool interrupted() {
    std::lock_guard lock(mutex_);
    return interrupted_;
  }
  int time_ms() const { return settings_.time_ms; }

 private:
  void connect() {
    connection_.reset();  // ends the old engine first
    connection_ = std::make_unique<EngineConnection>([this] { told(); });
  }

  EngineConnection::Snapshot wait(std::uint64_t request, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    EngineConnection::Snapshot s;
    cv_.wait_for(lock, limit, [&] {
      s = connection_->snapshot();
      return interrupted_ || s.phase == EngineConnection::Phase::Failed ||
             (s.request == request && s.phase == EngineConnection::Phase::Done);
    });
    return s;
  }

  void told() {
    { std::lock_guard lock(mutex_); }
    cv_.notify_all();
  }

  EngineSettings settings_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool interrupted_ = false;
  std::unique_ptr<EngineConnection> connection_;  // last: it stops telling before the rest goes
};

std::string answer_failure_text(const Answer& answer) {
  if (answer.kind == Answer::Kind::TookTooLong) return "the engine did not end its search in time";
  if (answer.problem) return failure_text(*answer.problem);
  return "the engine failed";
}

std::string line_text(const std::vector<Point>& moves) {
  return moves.empty() ? std::string("the empty board") : spaced_notation(moves);
}

std::string time_left_text(double seconds_left) {
  const auto seconds = static_cast<long long>(std::llround(std::max(seconds_left, 0.0)));
  if (seconds >= 3600) return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min left";
  if (seconds >= 60) return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s left";
  return std::to_string(seconds) + " s left";
}

// The line standard error shows the progress on, rewritten in place; whole lines (a
// position skipped) go above it.
class ProgressLine {
 public:
  void show(const std::string& text) { put(text, false); }
  void line(const std::string& text) { put(text, true); }

 private:
  void put(const std::string& text, bool whole) {
    std::string out = "\r" + text;
    if (text.size() < shown_) out.append(shown_ - text.size(), ' ');
    if (whole) out.push_back('\n');
    shown_ = whole ? 0 : text.size();
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
  }
  std::size_t shown_ = 0;
};

int store_all(Analyst& analyst, const std::string& in, const std::string& out, std::optional<TextEncoding> given) {
  std::optional<LoadedRecord> loaded = load_or_report(in, given);
  if (!loaded) return kExitError;
  RecordTree& tree = loaded->tree;
  // As convert: a database OUT re-encodes the texts, which must read well first; refused
  // before any analysis, so no engine time is spent on a file that can't be saved.
  const TextsEncoding read_as = texts_encoding_of(*loaded, given);
  if (file_kind(kind_of_path(path_from_utf8(out))).declares_encoding && !may_recode_or_report(in, tree, read_as)) {
    return kExitUsage;
  }
  // From here on Ctrl+C keeps what was stored: loading had nothing to keep.
  const InterruptWatch watch([&analyst] { analyst.interrupt(); });
  // Planned once: the children a verdict adds are not asked about in turn.
  EngineBatch batch = plan_engine_batch(tree, kRootNode);
  const std::size_t total = batch.queue.size();
  // A position takes its time and a moment for the engine to answer.
  const double seconds_each = static_cast<double>(analyst.time_ms()) / 1000.0 + 1.0;
  const auto started = std::chrono::steady_clock::now();
  ProgressLine progress;
  std::optional<std::string> failed;
  bool interrupted = false;
  auto last_shown = started - std::chrono::seconds(1);
  while (const std::optional<NodeIndex> node = batch_position(tree, batch)) {
    if (analyst.interrupted()) {
      interrupted = true;
      break;
    }
    const std::vector<Point> moves = judgeable_moves(tree, *node).value_or(std::vector<Point>{});
    // Rewritten a few times a second at most: short analyses come by the hundred.
    const auto now = std::chrono::steady_clock::now();
    if (now - last_shown >= std::chrono::milliseconds(250)) {
      last_shown = now;
      const double so_far = std::chrono::duration<double>(now - started).count();
      progress.show("analysing " + std::to_string(batch.next + 1) + "/" + std::to_string(total) + ", about " +
                    time_left_text(batch_seconds_left(batch, so_far, seconds_each)));
    }
    const Answer answer = analyst.analyse(moves);
    if (answer.kind == Answer::Kind::Interrupted) {
      interrupted = true;
      break;
    }
    if (answer.kind == Answer::Kind::Verdict) {
      batch_judged(batch, store_verdict(tree, *node, answer.verdict));
      continue;
    }
    const std::optional<EngineFailure> failure =
        answer.problem ? std::optional<EngineFailure>(answer.problem->failure) : std::nullopt;
    if (!batch_skip(batch, failure)) {
      failed = answer_failure_text(answer);
      break;
    }
    progress.line("skipped " + line_text(moves) + ": " + answer_failure_text(answer) + "; the engine is started again");
  }
  std::string summary = "analysed " + std::to_string(batch.judged) + " of " + std::to_string(total) + " positions, " +
                        std::to_string(batch.stored) + " verdicts stored";
  if (!batch.skipped.empty()) summary += ", " + std::to_string(batch.skipped.size()) + " skipped";
  progress.line(summary);
  // What was analysed before a failure or Ctrl+C is kept.
  if (!save_or_report(out, tree, read_as.encoding, DatabaseForm::Plain,
                      loaded->lib_version)) {
    return kExitError;
  }
  if (interrupted) return fail("interrupted; " + out + " holds the verdicts stored so far: analysing it again goes on from there");
  if (failed) return fail(*failed + "; " + out + " holds the verdicts stored before");
  return 0;
}

}  // namespace

int run_analyse(const Args& args) {
  std::string engine;
  std::uint64_t ms = 2000, nbest = 3, threads = 1, hash = 256;
  bool store = false;
  std::optional<TextEncoding> given;
  std::vector<std::string> words;
  ArgumentReader reader(kAnalyseUsage);
  reader.text("--engine", engine);
  reader.count("--ms", ms);
  reader.count("--nbest", nbest);
  reader.count("--threads", threads);
  reader.count("--hash", hash);
  reader.encoding("--encoding", given);
  reader.flag("--store", store);
  reader.more_operands(words);
  if (const auto status = reader.read(args)) return *status;
  if (engine.empty()) return reader.usage_error("--engine PATH is required");
  if (ms < 1 || ms > 86'400'000) return reader.usage_error("--ms needs 1..86400000");
  if (nbest < 1 || nbest > 5) return reader.usage_error("--nbest needs 1..5");
  if (threads < 1 || threads > 1024) return reader.usage_error("--threads needs 1..1024");
  if (hash < 1 || hash > 1'048'576) return reader.usage_error("--hash needs 1..1048576");

  EngineSettings settings;
  settings.executable = path_from_utf8(engine);
  settings.time_ms = static_cast<int>(ms);
  settings.nbest = static_cast<int>(nbest);
  settings.threads = static_cast<int>(threads);
  settings.hash_mb = static_cast<int>(hash);
  Analyst analyst(settings);

  if (store) {
    if (words.size() != 2) return reader.usage_error("--store needs IN and OUT");
    return store_all(analyst, words[0], words[1], given);
  }
  std::vector<Point> moves;
  if (const auto status = read_points(words, moves, kAnalyseUsage)) return *status;
  BoardPosition position;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (!position.is_empty(moves[i].x(), moves[i].y())) return fail(words[i] + " is played twice");
    position.play(moves[i].x(), moves[i].y());
  }
  if (find_winner(position)) return fail("the game is over: nothing to analyse");

  const InterruptWatch watch([&analyst] { analyst.interrupt(); });
  const Answer answer = analyst.analyse(moves);
  if (answer.kind == Answer::Kind::Interrupted) return fail("interrupted");
  if (answer.kind != Answer::Kind::Verdict) return fail(answer_failure_text(answer));
  const EngineVerdict& v = answer.verdict;
  if (v.lines.empty()) {
    // Engines play some positions (the empty board) at once, from a book, without a word.
    std::fprintf(stderr, "the engine named its move without evaluating any\n");
    return 0;
  }
  std::string text;
  for (std::size_t i = 0; i < v.lines.size(); ++i) {
    const EngineLine& line = v.lines[i];
    text.append(std::to_string(i + 1)).append(" ").append(export_notation(std::span<const Point>(&line.move, 1)));
    text.append(" ");
    text.append(eval_text(line.eval)).append(" depth ").append(std::to_string(line.depth));
    text.append(" pv ").append(spaced_notation(line.pv)).append("\n");
  }
  put_output(text);
  return finish_output();
}

}  // namespace morvane::cli

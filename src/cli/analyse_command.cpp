// morvane-cli analyse --engine PATH [--ms N] [--nbest K] [--threads T] [--hash MB] [POINT ...]
//   Asks a Renju engine about the position the points make (Black first) and prints its best
//   moves, best first:  <rank> <move> <evaluation> depth <d> pv <moves>
//   the evaluation, for the side to move: W<n> (it wins in n moves), L<n> (it loses in n),
//   or <p>% (its winning chance).
// morvane-cli analyse --engine PATH [--ms N] [...] [--encoding ENC] --store IN OUT
//   Asks it about every position of IN that has no evaluation yet, stores each verdict as
//   the viewer's Store does, and saves the tree as OUT; a progress line on standard error.
//   "Every position" is every node reached from the root, leaves included (their verdict
//   opens the line), except positions already won and those whose moves make no position
//   (a stone played twice). A position reached by two lines is asked about once per line.
//   Texts written re-encoded (OUT a database) must read well in their decoding, as convert
//   asks: else it refuses with exit status 2 before asking the engine anything.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/board_position.h"
#include "core/renju_rules.h"
#include "formats/engine_store.h"
#include "formats/line_text.h"
#include "formats/record_file.h"
#include "platform/engine_connection.h"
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
    "stored as the moves' board texts, and the result is saved as OUT.\n"
    "POINT is x,y (x the column from the left, y the row from the top, both 0..14) or the\n"
    "board's name for it, a1..o15 (h8 is 7,7).\n";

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

// One engine, asked one position at a time, waited for without spinning.
class Analyst {
 public:
  explicit Analyst(EngineSettings settings) : settings_(std::move(settings)), connection_([this] { told(); }) {}

  // The verdict, or a message saying why there is none.
  std::variant<EngineVerdict, std::string> analyse(const std::vector<Point>& moves) {
    const std::uint64_t request = connection_.analyse(moves, settings_);
    // An engine is told the time; one that overruns it by much is stopped, then given up.
    const auto patience = std::chrono::milliseconds(settings_.time_ms) + std::chrono::seconds(10);
    EngineConnection::Snapshot s = wait(request, std::chrono::milliseconds(settings_.start_answer_ms) + patience);
    if (s.phase != EngineConnection::Phase::Done && s.phase != EngineConnection::Phase::Failed) {
      connection_.stop();
      s = wait(request, std::chrono::seconds(5));
    }
    if (s.phase == EngineConnection::Phase::Failed && s.problem) return failure_text(*s.problem);
    if (s.phase != EngineConnection::Phase::Done) return std::string("the engine did not end its search");
    return s.verdict;
  }

 private:
  EngineConnection::Snapshot wait(std::uint64_t request, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    EngineConnection::Snapshot s;
    cv_.wait_for(lock, limit, [&] {
      s = connection_.snapshot();
      return s.phase == EngineConnection::Phase::Failed || (s.request == request && s.phase == EngineConnection::Phase::Done);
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
  EngineConnection connection_;  // last: it stops telling before the rest goes
};

std::optional<std::vector<Point>> moves_of_node(const RecordTree& tree, NodeIndex node) {
  std::vector<NodeIndex> path = tree.ancestors(node);
  path.insert(path.begin(), node);
  BoardPosition position;
  for (auto at = path.rbegin(); at != path.rend(); ++at) {
    const Move mv = tree.nodes[*at].mv;
    if (!mv.has_move()) continue;
    if (!mv.on_board() || !position.is_empty(mv.x(), mv.y())) return std::nullopt;
    position.play(mv.x(), mv.y());
  }
  if (position.moves().size() >= static_cast<std::size_t>(kPointCount) || find_winner(position)) return std::nullopt;
  return position.moves();
}

std::string time_left_text(std::chrono::steady_clock::duration per_position, std::size_t left) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(per_position * static_cast<long>(left)).count();
  if (seconds >= 3600) return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min left";
  if (seconds >= 60) return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s left";
  return std::to_string(seconds) + " s left";
}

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
  // The nodes as they are now: the children a verdict adds are not asked about in turn.
  std::vector<NodeIndex> nodes = tree.collect_subtree(kRootNode);
  std::vector<std::pair<NodeIndex, std::vector<Point>>> todo;
  for (const NodeIndex node : nodes) {
    if (has_evaluation(tree, node)) continue;
    if (auto moves = moves_of_node(tree, node)) todo.emplace_back(node, std::move(*moves));
  }
  const auto started = std::chrono::steady_clock::now();
  std::size_t done = 0;
  std::size_t stored = 0;
  std::optional<std::string> failed;
  auto last_shown = started - std::chrono::seconds(1);
  for (const auto& [node, moves] : todo) {
    // Rewritten in place, a few times a second at most: short analyses come by the hundred.
    const auto now = std::chrono::steady_clock::now();
    if (now - last_shown >= std::chrono::milliseconds(250)) {
      last_shown = now;
      std::fprintf(stderr, "\ranalysing %zu/%zu, %s   ", done + 1, todo.size(),
                   done == 0 ? "time left unknown" : time_left_text((now - started) / done, todo.size() - done).c_str());
      std::fflush(stderr);
    }
    auto verdict = analyst.analyse(moves);
    if (const std::string* message = std::get_if<std::string>(&verdict)) {
      failed = *message;
      break;
    }
    if (store_verdict(tree, node, std::get<EngineVerdict>(verdict))) ++stored;
    ++done;
  }
  std::fprintf(stderr, "\ranalysed %zu of %zu positions, %zu verdicts stored\n", done, todo.size(), stored);
  // What was analysed before a failure is kept.
  if (!save_or_report(out, tree, read_as.encoding)) return kExitError;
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

  auto verdict = analyst.analyse(moves);
  if (const std::string* message = std::get_if<std::string>(&verdict)) return fail(*message);
  const EngineVerdict& v = std::get<EngineVerdict>(verdict);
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

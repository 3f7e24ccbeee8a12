// [SECTION] Reports
// [SECTION] States
// [SECTION] The branch
// [SECTION] Turning on and off
// [SECTION] Once a frame
// [SECTION] What the board and the panel show
// [SECTION] Walking and adding a line
// [SECTION] Storing
#include "app/analysis.h"

#include <algorithm>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "app/document.h"
#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "app/window_flags.h"
#include "core/position_keys.h"
#include "core/renju_rules.h"
#include "formats/engine_store.h"
#include "formats/line_text.h"
#include "formats/node_line.h"
#include "platform/utf8_path.h"

namespace morvane {

namespace {

namespace states = analysis_states;

// Made as the tree's own small edits, not as one opaque edit, so that the journal keeps a
// few bytes of each instead of comparing the whole tree before and after; one step of Undo.
bool store_in_tree(ViewerApp& app, NodeIndex node, const EngineVerdict& verdict) {
  const EditAction one_step(app);
  return store_verdict(app.document.tree, node, verdict,
                       [&app](const TreeChange& change) { return change_tree(app, change); });
}

// [SECTION] Reports

std::string engine_file_name(const ViewerApp& app) {
  return utf8_from_path(path_from_utf8(app.options.engine.path).filename());
}

const char* words(const ViewerApp& app, Text id) { return text(id, app.settings.ui_language); }

void report_text(ViewerApp& app, Text id, bool failure) { report(app, words(app, id), failure); }

void report_count(ViewerApp& app, Text id, std::uint64_t count, bool failure = false) {
  report(app, fill_number(words(app, id), "count", count), failure);
}

// A failure of the engine's: reported, and kept to be taken back once an engine answers.
void report_problem(ViewerApp& app, std::string message) {
  report(app, std::move(message), true);
  app.analysis.problem = app.status.message;
}

std::string engine_problem_text(const ViewerApp& app, const std::optional<EngineProblem>& problem) {
  const UiLanguage language = app.settings.ui_language;
  const EngineFailure failure = problem ? problem->failure : EngineFailure::Exited;
  Text id = Text::OutcomeEngineExited;
  std::string reason;
  switch (failure) {
    case EngineFailure::CannotStart:
      id = Text::OutcomeEngineCannotStart;
      reason = text(reason_text(problem && problem->error ? problem->error->kind : ErrorKind::Other), language);
      break;
    case EngineFailure::NoAnswer: id = Text::OutcomeEngineNoAnswer; break;
    case EngineFailure::Exited: id = Text::OutcomeEngineExited; break;
    case EngineFailure::Garbled: id = Text::OutcomeEngineGarbled; break;
    case EngineFailure::Refused:
      id = Text::OutcomeEngineRefused;
      reason = problem ? problem->detail : std::string();
      break;
  }
  const std::string with_file = fill_text(text(id, language), "file", engine_file_name(app));
  return fill_text(with_file.c_str(), "reason", reason);
}

// Why a branch's position was skipped; none: the engine overran its time.
std::string skip_reason(const ViewerApp& app, const std::optional<EngineProblem>& problem) {
  if (!problem) return words(app, Text::AnalysisSkipTimeout);
  switch (problem->failure) {
    case EngineFailure::Garbled: return words(app, Text::AnalysisSkipGarbled);
    case EngineFailure::Refused: return fill_text(words(app, Text::AnalysisSkipRefused), "reason", problem->detail);
    case EngineFailure::CannotStart:
    case EngineFailure::NoAnswer:
    case EngineFailure::Exited: break;
  }
  return words(app, Text::AnalysisSkipExited);
}

std::string position_text(const ViewerApp& app, NodeIndex node) {
  const std::vector<Point> moves = judgeable_moves(app.document.tree, node).value_or(std::vector<Point>{});
  return moves.empty() ? std::string(words(app, Text::AnalysisTheEmptyBoard)) : spaced_notation(moves);
}

// [SECTION] States

// Where the state keeps the engine's last question; none while off.
const std::optional<EngineAsked>* asked_in(const AnalysisState& state) {
  return std::visit(
      [](const auto& in) -> const std::optional<EngineAsked>* {
        if constexpr (std::is_same_v<std::decay_t<decltype(in)>, states::Off>) {
          return nullptr;
        } else {
          return &in.asked;
        }
      },
      state);
}
std::optional<EngineAsked>* asked_in(AnalysisState& state) {
  return const_cast<std::optional<EngineAsked>*>(asked_in(std::as_const(state)));
}

EngineAsked* asked_of(Analysis& analysis) { return const_cast<EngineAsked*>(engine_asked(analysis)); }

states::Branch* branch_of(Analysis& analysis) { return std::get_if<states::Branch>(&analysis.state); }

// Off, whoever turns it off: the engine stops (a failed one has nothing left to stop), a
// branch ends where it stood with what it stored, and the engine's word goes.
void turn_off(Analysis& analysis) {
  if (analysis.engine) analysis.engine->stop();
  analysis.state = states::Off{};
}

// The branch ends; the mode watches the board again.
void end_branch(Analysis& analysis) {
  states::Branch& branch = std::get<states::Branch>(analysis.state);
  states::Watching watching{std::move(branch.asked)};
  analysis.state = std::move(watching);
}

// [SECTION] The branch

// The position to ask about: the batch's current one, passing those that no longer want a
// verdict, as batch_position would move on to it.
std::optional<NodeIndex> branch_position(const RecordTree& tree, const EngineBatch& batch) {
  for (std::size_t at = batch.next; at < batch.queue.size(); ++at) {
    if (wants_verdict(tree, batch.queue[at])) return batch.queue[at];
  }
  return std::nullopt;
}

// "h8 i9 j10, the empty board, …": the skipped positions, the first few of them.
std::string skipped_text(const ViewerApp& app, const EngineBatch& batch) {
  constexpr std::size_t kNamed = 3;
  std::string out;
  for (std::size_t i = 0; i < batch.skipped.size() && i < kNamed; ++i) {
    if (i > 0) out += ", ";
    out += position_text(app, batch.skipped[i].node);
  }
  if (batch.skipped.size() > kNamed) out += ", …";
  return out;
}

// How far the branch got, for a message that fills {done}, {total} and {count}.
std::string with_progress(const char* words, const EngineBatch& batch) {
  std::string out = fill_number(words, "done", std::min(batch.next, batch.queue.size()));
  out = fill_number(out.c_str(), "total", batch.queue.size());
  return fill_number(out.c_str(), "count", batch.stored);
}

// On to the next position that wants a verdict; after the last the branch ends, saying
// what it did.
void advance_branch(ViewerApp& app) {
  states::Branch& branch = std::get<states::Branch>(app.analysis.state);
  if (batch_position(app.document.tree, branch.batch)) return;
  const EngineBatch& batch = branch.batch;
  if (batch.skipped.empty()) {
    report_count(app, Text::OutcomeBranchAnalysed, batch.stored);
  } else {
    std::string message = fill_number(words(app, Text::OutcomeBranchAnalysedSkipping), "count", batch.stored);
    message = fill_number(message.c_str(), "skipped", batch.skipped.size());
    report(app, fill_text(message.c_str(), "lines", skipped_text(app, batch)), false);
  }
  end_branch(app.analysis);
}

// The position under way is done with, one way or another.
void position_done(states::Branch& branch, double now) {
  branch.seconds_spent += std::max(now - branch.position_started, 0.0);
  branch.position_started = now;  // the next one's time runs from here until it is asked
  branch.stop_sent.reset();
}

// The engine failed on the branch's position under way (`problem`; none: it overran its
// time). The position is skipped and the next one goes to a new engine, unless no engine
// of this program can be used at all: then the mode ends, saying how far the branch got.
void branch_failed(ViewerApp& app, const std::optional<EngineProblem>& problem, double now) {
  states::Branch& branch = std::get<states::Branch>(app.analysis.state);
  const std::optional<NodeIndex> node = batch_position(app.document.tree, branch.batch);
  const std::optional<EngineFailure> failure = problem ? std::optional(problem->failure) : std::nullopt;
  if (!node || !batch_skip(branch.batch, failure)) {
    const std::string stopped = with_progress(words(app, Text::OutcomeBranchStopped), branch.batch);
    report_problem(app, fill_text(stopped.c_str(), "reason", engine_problem_text(app, problem)));
    turn_off(app.analysis);
    return;
  }
  position_done(branch, now);
  std::string message = fill_text(words(app, Text::OutcomeBranchSkipped), "line", position_text(app, *node));
  report(app, fill_text(message.c_str(), "reason", skip_reason(app, problem)), true);
  advance_branch(app);
}

// Symmetry that takes the board's points to those the tree stores the node's position
// with. A database stores each position once, in whichever of the eight orientations it
// was first met; the board may show it turned or mirrored.
Symmetry stored_orientation(const RecordTree& tree, NodeIndex node, std::span<const Point> board) {
  const SymmetricKeys on_board = position_keys(board);
  const std::vector<Point> stored_line = line_points(tree, node);
  const PositionKey stored = position_keys(stored_line)[0];
  for (Symmetry t = 0; t < kSymmetryCount; ++t) {
    if (on_board[t] == stored) return t;
  }
  return 0;
}

Point turned(Point p, Symmetry t) {
  const Coord c = transform(t, p.x(), p.y());
  return Point::at(c.x, c.y);
}

EngineVerdict turned(EngineVerdict verdict, Symmetry t) {
  if (t == 0) return verdict;
  for (EngineLine& line : verdict.lines) {
    line.move = turned(line.move, t);
    for (Point& p : line.pv) p = turned(p, t);
  }
  return verdict;
}

// The engine's word when it answers the question last asked.
bool word_answers(const EngineAsked& asked) { return asked.word.request == asked.request && asked.word_time >= 0.0; }

// An engine answered: whatever failure was reported before is over.
void engine_works(ViewerApp& app) {
  if (!app.analysis.problem) return;
  withdraw_message(app.status, *app.analysis.problem);
  app.analysis.problem.reset();
}

}  // namespace

// [SECTION] Turning on and off

bool analysis_on(const Analysis& analysis) { return !std::holds_alternative<states::Off>(analysis.state); }

const states::Branch* running_branch(const Analysis& analysis) { return std::get_if<states::Branch>(&analysis.state); }

const EngineAsked* engine_asked(const Analysis& analysis) {
  const std::optional<EngineAsked>* asked = asked_in(analysis.state);
  return asked != nullptr && *asked ? &**asked : nullptr;
}

EngineSettings engine_settings(const EngineOptions& options) {
  const EngineOptions engine = clamped(options);
  return EngineSettings{path_from_utf8(engine.path), engine.threads, engine.hash_mb, engine.time_ms, engine.nbest};
}

void toggle_analysis(ViewerApp& app) {
  Analysis& analysis = app.analysis;
  if (analysis_on(analysis)) {
    if (running_branch(analysis) != nullptr) cancel_branch_analysis(app);
    turn_off(analysis);
    return;
  }
  if (app.options.engine.path.empty()) {
    report_problem(app, words(app, Text::OutcomeEngineNotChosen));
    open_settings_window(app.windows);  // where the engine is chosen
    return;
  }
  // An engine is chosen now, whatever happens when it starts.
  if (analysis.problem && analysis.problem->text == words(app, Text::OutcomeEngineNotChosen)) engine_works(app);
  analysis.state = states::Watching{};
}

void stop_analysis(ViewerApp& app) {
  Analysis& analysis = app.analysis;
  states::Watching* watching = std::get_if<states::Watching>(&analysis.state);
  if (watching == nullptr) return;
  if (analysis.engine) analysis.engine->stop();
  states::Stopped stopped{std::move(watching->asked)};
  analysis.state = std::move(stopped);
}

void resume_analysis(ViewerApp& app) {
  Analysis& analysis = app.analysis;
  if (!analysis_on(analysis) || running_branch(analysis) != nullptr || !analysis_resting(app)) return;
  analysis.state = states::Watching{};
}

bool analysis_resting(const ViewerApp& app) {
  const EngineAsked* asked = engine_asked(app.analysis);
  return std::holds_alternative<states::Stopped>(app.analysis.state) ||
         (asked != nullptr && word_answers(*asked) && asked->word.verdict.final);
}

// [SECTION] Once a frame

std::optional<AnalysisTarget> analysis_target(const ViewerApp& app) {
  const Analysis& analysis = app.analysis;
  if (!analysis_on(analysis)) return std::nullopt;
  if (const states::Branch* branch = running_branch(analysis)) {
    const RecordTree& tree = app.document.tree;
    const std::optional<NodeIndex> node = branch_position(tree, branch->batch);
    if (!node) return std::nullopt;
    return AnalysisTarget{judgeable_moves(tree, *node).value_or(std::vector<Point>{}), *node};
  }
  const auto& moves = app.nav.board.moves();
  return AnalysisTarget{{moves.begin(), moves.end()}, std::nullopt};
}

std::optional<AnalysisTarget> position_to_ask(const ViewerApp& app) {
  std::optional<AnalysisTarget> target = analysis_target(app);
  const EngineAsked* asked = engine_asked(app.analysis);
  if (!target || (asked != nullptr && asked->target == *target && asked->program == app.options.engine.path)) {
    return std::nullopt;
  }
  return target;
}

void note_asked(ViewerApp& app, AnalysisTarget target, std::uint64_t request, double now) {
  Analysis& analysis = app.analysis;
  EngineAsked asked;
  asked.target = std::move(target);
  asked.program = app.options.engine.path;
  asked.request = request;
  // Another program names itself anew.
  if (const EngineAsked* before = engine_asked(analysis); before != nullptr && before->program != asked.program) {
    analysis.engine_name.clear();
  }
  if (states::Branch* branch = branch_of(analysis)) {
    if (asked.target.node) {
      branch->position_started = now;
      branch->stop_sent.reset();
    }
    branch->asked = std::move(asked);
  } else if (analysis_on(analysis)) {
    // Another position ends a stop: the engine works on it.
    analysis.state = states::Watching{std::move(asked)};
  }
}

void take_engine_word(ViewerApp& app, const EngineConnection::Snapshot& word, double now) {
  Analysis& analysis = app.analysis;
  EngineAsked* asked = asked_of(analysis);
  if (asked == nullptr || word.request != asked->request) return;
  analysis.engine_name = word.engine_name;
  states::Branch* branch = branch_of(analysis);
  const std::optional<NodeIndex> target = asked->target.node;
  if (word.phase == EngineConnection::Phase::Failed) {
    const EngineProblem problem = word.problem.value_or(EngineProblem{});
    if (branch != nullptr && target) {
      if (branch_position(app.document.tree, branch->batch) == target) {
        branch_failed(app, problem, now);
        return;
      }
      // A position the branch no longer wants, since the tree changed: the next one goes
      // to a new engine, if this program can be started at all.
      if (!failure_ends_batch(problem.failure)) return;
    }
    report_problem(app, engine_problem_text(app, problem));
    // Whatever the branch stored stays; nothing more is asked of this engine.
    turn_off(analysis);
    return;
  }
  const EngineConnection::Snapshot& shown = asked->word;
  const bool first = !word_answers(*asked);
  if (word.phase == EngineConnection::Phase::Thinking || word.phase == EngineConnection::Phase::Done) engine_works(app);
  if (!first && word.phase == shown.phase && word.verdict == shown.verdict && word.engine_name == shown.engine_name) {
    asked->held_back = false;
    return;
  }
  const bool settled = first || word.phase != shown.phase || word.verdict.final;
  if (!settled && now - asked->word_time < kAnalysisRefreshSeconds) {
    asked->held_back = true;
    return;
  }
  asked->word = word;
  asked->word_time = now;
  asked->held_back = false;

  const bool ended = word.verdict.final || word.phase == EngineConnection::Phase::Done;
  if (branch == nullptr || !target || !ended) return;
  // The tree may have changed since the question: the answer counts only for the position
  // the branch still wants it for; otherwise the next frame asks about that one.
  if (batch_position(app.document.tree, branch->batch) != target) return;
  const bool stored = store_in_tree(app, *target, word.verdict);
  if (stored) search_again(app.search);
  batch_judged(branch->batch, stored);
  position_done(*branch, now);
  advance_branch(app);
}

void watch_branch_time(ViewerApp& app, double now) {
  Analysis& analysis = app.analysis;
  states::Branch* branch = branch_of(analysis);
  if (branch == nullptr || !branch->asked || !branch->asked->target.node) return;
  if (branch_position(app.document.tree, branch->batch) != branch->asked->target.node) return;
  const double allowed = branch->time_ms / 1000.0 + kBranchGraceSeconds;
  if (!branch->stop_sent) {
    if (now - branch->position_started <= allowed) return;
    // Told to stop, an engine names its move with what it found so far.
    if (analysis.engine) analysis.engine->stop();
    branch->stop_sent = now;
    return;
  }
  if (now - *branch->stop_sent <= kBranchStopGraceSeconds) return;
  // Deaf to the stop: ended, and the next position gets a new engine.
  analysis.engine.reset();
  branch_failed(app, std::nullopt, now);
}

void update_analysis(ViewerApp& app, double now) {
  Analysis& analysis = app.analysis;
  if (!analysis_on(analysis)) return;
  // The tree may have changed under the branch since the last frame.
  if (running_branch(analysis) != nullptr) advance_branch(app);
  // The word first: a branch's next position is asked about in the frame its last ended.
  if (analysis.engine) take_engine_word(app, analysis.engine->snapshot(), now);
  watch_branch_time(app, now);
  if (std::optional<AnalysisTarget> target = position_to_ask(app)) {
    if (!analysis.engine) {
      analysis.engine = std::make_unique<EngineConnection>([wake = analysis.wake] {
        if (wake) wake();
      });
    }
    EngineSettings settings = engine_settings(app.options.engine);
    const states::Branch* branch = running_branch(analysis);
    if (target->node && branch != nullptr) settings.time_ms = branch->time_ms;
    const std::uint64_t request = analysis.engine->analyse(target->moves, settings);
    note_asked(app, std::move(*target), request, now);
  }
}

std::optional<double> analysis_wake_in(const ViewerApp& app, double now) {
  const Analysis& analysis = app.analysis;
  if (!analysis_on(analysis)) return std::nullopt;
  std::optional<double> wait;
  const EngineAsked* asked = engine_asked(analysis);
  if (asked != nullptr && asked->held_back) {
    wait = std::max(0.0, asked->word_time + kAnalysisRefreshSeconds - now);
  }
  // The time left counts down by the second, and an engine past its time is looked at.
  if (running_branch(analysis) != nullptr) wait = std::min(wait.value_or(1.0), 1.0);
  return wait;
}

// [SECTION] What the board and the panel show

const EngineVerdict* verdict_on_board(const ViewerApp& app) {
  const EngineAsked* asked = engine_asked(app.analysis);
  if (asked == nullptr || !word_answers(*asked)) return nullptr;
  const auto& moves = app.nav.board.moves();
  if (!std::equal(moves.begin(), moves.end(), asked->target.moves.begin(), asked->target.moves.end())) {
    return nullptr;
  }
  return &asked->word.verdict;
}

std::string engine_display_name(const ViewerApp& app) {
  const EngineAsked* asked = engine_asked(app.analysis);
  const bool chosen = asked == nullptr || asked->program == app.options.engine.path;
  return chosen && !app.analysis.engine_name.empty() ? app.analysis.engine_name : engine_file_name(app);
}

std::string no_line_reason(const ViewerApp& app) {
  if (find_winner(app.nav.board)) return words(app, Text::AnalysisNoLineGameOver);
  const EngineVerdict* verdict = verdict_on_board(app);
  if (verdict == nullptr || !verdict->lines.empty() || !verdict->played) return {};
  const std::string move = export_notation(std::span<const Point>(&*verdict->played, 1));
  const Text id = app.nav.board.moves().empty() ? Text::AnalysisNoLineEmptyBoard : Text::AnalysisNoLine;
  return fill_text(words(app, id), "move", move);
}

void preview_line(ViewerApp& app, std::optional<std::size_t> line) {
  if (EngineAsked* asked = asked_of(app.analysis)) asked->preview = line;
}

std::optional<std::size_t> previewed_line(const Analysis& analysis) {
  const EngineAsked* asked = engine_asked(analysis);
  return asked != nullptr ? asked->preview : std::nullopt;
}

// [SECTION] Walking and adding a line

void walk_line(ViewerApp& app, std::size_t line) {
  const EngineVerdict* verdict = verdict_on_board(app);
  if (verdict == nullptr || line >= verdict->lines.size()) return;
  const std::vector<Point> pv = verdict->lines[line].pv;
  preview_line(app, std::nullopt);
  const std::size_t walked = follow_line(app, pv);
  if (walked == pv.size()) {
    report_text(app, Text::OutcomeLineWalked, false);
  } else if (walked == 0) {
    report_text(app, Text::OutcomeLineNotInLibrary, false);
  } else {
    const std::string message = fill_number(words(app, Text::OutcomeLinePartWalked), "count", walked);
    report(app, fill_number(message.c_str(), "total", pv.size()), false);
  }
}

void add_line_to_library(ViewerApp& app, std::size_t line) {
  const EngineVerdict* verdict = verdict_on_board(app);
  if (verdict == nullptr || line >= verdict->lines.size()) return;
  const std::vector<Point> pv = verdict->lines[line].pv;
  std::optional<NodeIndex> at = shown_node(app);
  if (!at || !app.document.tree.contains(*at)) {
    report_text(app, Text::OutcomeVerdictNoNode, true);
    return;
  }
  const bool by_position = record_shape(app.document) == RecordShape::Positions;
  std::vector<Point> board = app.nav.board.moves();
  std::size_t added = 0;
  for (const Point p : pv) {
    if (std::find(board.begin(), board.end(), p) != board.end()) break;
    board.push_back(p);
    const PositionKey key = canonical_key(board);
    const RecordTree& tree = app.document.tree;
    // A database keeps a position once, wherever it was met first, in its orientation.
    if (by_position) {
      if (const std::optional<NodeIndex> stored = tree.lookup_position(key)) {
        at = stored;
        continue;
      }
    }
    const std::span<const Point> before = std::span<const Point>(board).first(board.size() - 1);
    const Point move = by_position ? turned(p, stored_orientation(tree, *at, before)) : p;
    std::optional<NodeIndex> child = tree.find_child(*at, move.x(), move.y());
    if (!child) {
      if (!change_tree(app, AddMoveChange{*at, static_cast<std::uint8_t>(move.x()), static_cast<std::uint8_t>(move.y()), key})) {
        break;
      }
      ++added;
      child = app.document.tree.find_child(*at, move.x(), move.y());
      if (!child) break;
    }
    at = child;
  }
  if (added == 0) {
    report_text(app, Text::OutcomeLineKnown, false);
    return;
  }
  search_again(app.search);
  const std::string message = fill_number(words(app, Text::OutcomeLineAdded), "count", added);
  report(app, fill_number(message.c_str(), "total", pv.size()), false);
}

// [SECTION] Storing

bool can_store_verdict(const ViewerApp& app) {
  const EngineVerdict* verdict = verdict_on_board(app);
  return verdict != nullptr && !verdict->lines.empty() && running_branch(app.analysis) == nullptr;
}

void store_shown_verdict(ViewerApp& app) {
  const EngineVerdict* shown = verdict_on_board(app);
  if (shown == nullptr || shown->lines.empty()) {
    report_text(app, Text::OutcomeVerdictEmpty, true);
    return;
  }
  const std::optional<NodeIndex> node = shown_node(app);
  if (!node || !app.document.tree.contains(*node)) {
    report_text(app, Text::OutcomeVerdictNoNode, true);
    return;
  }
  const auto& board = app.nav.board.moves();
  const EngineVerdict verdict = record_shape(app.document) == RecordShape::Positions
                                    ? turned(*shown, stored_orientation(app.document.tree, *node, board))
                                    : *shown;
  if (store_in_tree(app, *node, verdict)) {
    search_again(app.search);
    report_count(app, Text::OutcomeVerdictStored, verdict.lines.size());
  } else {
    report_text(app, Text::OutcomeVerdictKnown, false);
  }
}

void start_branch_analysis(ViewerApp& app, double now) {
  Analysis& analysis = app.analysis;
  if (running_branch(analysis) != nullptr) return;
  const std::optional<NodeIndex> node = shown_node(app);
  const RecordTree& tree = app.document.tree;
  if (!node || !tree.contains(*node)) {
    report_text(app, Text::OutcomeVerdictNoNode, true);
    return;
  }
  if (!analysis_on(analysis)) toggle_analysis(app);
  if (!analysis_on(analysis)) return;
  states::Branch branch;
  branch.batch = plan_engine_batch(tree, *node);
  if (!batch_position(tree, branch.batch)) {
    report_text(app, Text::OutcomeBranchNothing, false);
    return;
  }
  const int time_ms = clamped(app.options.engine).time_ms;
  branch.time_ms = time_ms > 0 ? time_ms : kBranchDefaultTimeMs;
  branch.position_started = now;
  branch.asked = std::move(*asked_in(analysis.state));
  analysis.state = std::move(branch);
}

void cancel_branch_analysis(ViewerApp& app) {
  Analysis& analysis = app.analysis;
  const states::Branch* branch = running_branch(analysis);
  if (branch == nullptr) return;
  const std::string message = with_progress(words(app, Text::OutcomeBranchCancelled), branch->batch);
  end_branch(analysis);
  if (analysis.engine) analysis.engine->stop();
  report(app, message, false);
}

void forget_branch_analysis(Analysis& analysis) {
  if (running_branch(analysis) != nullptr) end_branch(analysis);
  std::optional<EngineAsked>* asked = asked_in(analysis.state);
  if (asked != nullptr && *asked && (*asked)->target.node) asked->reset();
}

std::optional<BranchProgress> branch_progress(const ViewerApp& app, double now) {
  const states::Branch* branch = running_branch(app.analysis);
  if (branch == nullptr) return std::nullopt;
  const EngineBatch& batch = branch->batch;
  BranchProgress progress;
  progress.done = std::min(batch.next, batch.queue.size());
  progress.total = batch.queue.size();
  progress.skipped = batch.skipped.size();
  const double per_position = branch->time_ms / 1000.0;
  // Each position left takes as long as those so far did on average, at most its time;
  // the one under way has had some of it already.
  const double left = batch_seconds_left(batch, branch->seconds_spent, per_position);
  const double each = progress.done < progress.total ? left / static_cast<double>(progress.total - progress.done) : 0.0;
  progress.seconds_left = std::max(left - std::clamp(now - branch->position_started, 0.0, each), 0.0);
  return progress;
}

}  // namespace morvane

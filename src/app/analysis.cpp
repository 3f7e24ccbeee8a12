#include "app/analysis.h"

#include <algorithm>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "app/document.h"
#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "core/position_keys.h"
#include "formats/engine_store.h"
#include "formats/node_line.h"
#include "platform/utf8_path.h"

namespace morvane {

namespace {

// Made as the tree's own small edits, not as one opaque edit, so that the journal keeps a
// few bytes of each instead of comparing the whole tree before and after; one step of Undo.
bool store_in_tree(ViewerApp& app, NodeIndex node, const EngineVerdict& verdict) {
  const EditAction one_step(app);
  return store_verdict(app.document.tree, node, verdict,
                       [&app](const TreeChange& change) { return change_tree(app, change); });
}

std::string engine_file_name(const ViewerApp& app) {
  return utf8_from_path(path_from_utf8(app.options.engine.path).filename());
}

void report_text(ViewerApp& app, Text id, bool failure) { report(app, text(id, app.settings.ui_language), failure); }

void report_count(ViewerApp& app, Text id, std::uint64_t count, bool failure = false) {
  report(app, fill_number(text(id, app.settings.ui_language), "count", count), failure);
}

void report_engine_problem(ViewerApp& app, const std::optional<EngineProblem>& problem) {
  const UiLanguage language = app.settings.ui_language;
  const EngineFailure failure = problem ? problem->failure : EngineFailure::Exited;
  Text words = Text::OutcomeEngineExited;
  std::string reason;
  switch (failure) {
    case EngineFailure::CannotStart:
      words = Text::OutcomeEngineCannotStart;
      reason = text(reason_text(problem && problem->error ? problem->error->kind : ErrorKind::Other), language);
      break;
    case EngineFailure::NoAnswer: words = Text::OutcomeEngineNoAnswer; break;
    case EngineFailure::Exited: words = Text::OutcomeEngineExited; break;
    case EngineFailure::Garbled: words = Text::OutcomeEngineGarbled; break;
    case EngineFailure::Refused:
      words = Text::OutcomeEngineRefused;
      reason = problem ? problem->detail : std::string();
      break;
  }
  const std::string with_file = fill_text(text(words, language), "file", engine_file_name(app));
  report(app, fill_text(with_file.c_str(), "reason", reason), true);
}

namespace states = analysis_states;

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

// Off, whoever turns it off: the engine stops (a failed one has nothing left to stop), a
// branch ends where it stood with what it stored, and the engine's word goes.
void turn_off(Analysis& analysis) {
  if (analysis.engine) analysis.engine->stop();
  analysis.state = states::Off{};
}

// The branch ends; the mode watches the board again.
std::size_t end_branch(Analysis& analysis) {
  states::Branch& branch = std::get<states::Branch>(analysis.state);
  const std::size_t stored = branch.stored;
  states::Watching watching{std::move(branch.asked)};
  analysis.state = std::move(watching);
  return stored;
}

// Whether a node of a branch is worth the engine's time: still in the tree, and not judged.
bool wants_judging(const RecordTree& tree, NodeIndex node) {
  return tree.contains(node) && reaches_root(tree, node) && !has_evaluation(tree, node);
}

// On to the next position that still has no evaluation; the branch ends after the last.
void advance_branch(ViewerApp& app) {
  states::Branch& branch = std::get<states::Branch>(app.analysis.state);
  const RecordTree& tree = app.document.tree;
  while (branch.next < branch.queue.size() && !wants_judging(tree, branch.queue[branch.next])) ++branch.next;
  if (branch.next == branch.queue.size()) report_count(app, Text::OutcomeBranchAnalysed, end_branch(app.analysis));
}

// A database stores each position once, in whichever of the eight orientations it was
// first met; the board may show it turned or mirrored. The symmetry that takes the
// board's points to the stored ones.
Symmetry stored_orientation(const RecordTree& tree, NodeIndex node, std::span<const Point> board) {
  const SymmetricKeys on_board = position_keys(board);
  const std::vector<Point> stored_line = line_points(tree, node);
  const PositionKey stored = position_keys(stored_line)[0];
  for (Symmetry t = 0; t < kSymmetryCount; ++t) {
    if (on_board[t] == stored) return t;
  }
  return 0;
}

EngineVerdict turned(EngineVerdict verdict, Symmetry t) {
  if (t == 0) return verdict;
  const auto turn = [t](Point& p) {
    const Coord c = transform(t, p.x(), p.y());
    p = Point::at(c.x, c.y);
  };
  for (EngineLine& line : verdict.lines) {
    turn(line.move);
    for (Point& p : line.pv) turn(p);
  }
  return verdict;
}

// The engine's word when it answers the question last asked.
bool word_answers(const EngineAsked& asked) { return asked.word.request == asked.request && asked.word_time >= 0.0; }

}  // namespace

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
    report_text(app, Text::OutcomeEngineNotChosen, true);
    app.windows.settings = true;  // where the engine is chosen
    return;
  }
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
    if (branch->next >= branch->queue.size()) return std::nullopt;
    const NodeIndex node = branch->queue[branch->next];
    return AnalysisTarget{line_points(app.document.tree, node), node};
  }
  const auto& moves = app.nav.board.moves();
  return AnalysisTarget{{moves.begin(), moves.end()}, std::nullopt};
}

std::optional<AnalysisTarget> position_to_ask(const ViewerApp& app) {
  std::optional<AnalysisTarget> target = analysis_target(app);
  const EngineAsked* asked = engine_asked(app.analysis);
  if (!target || (asked != nullptr && asked->target == *target)) return std::nullopt;
  return target;
}

void note_asked(ViewerApp& app, AnalysisTarget target, std::uint64_t request, double now) {
  Analysis& analysis = app.analysis;
  EngineAsked asked;
  asked.target = std::move(target);
  asked.request = request;
  if (states::Branch* branch = std::get_if<states::Branch>(&analysis.state)) {
    if (asked.target.node) branch->position_started = now;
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
  if (word.phase == EngineConnection::Phase::Failed) {
    report_engine_problem(app, word.problem);
    // Whatever the branch stored stays; nothing more is asked of this engine.
    turn_off(analysis);
    return;
  }
  const EngineConnection::Snapshot& shown = asked->word;
  const bool first = !word_answers(*asked);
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
  if (running_branch(analysis) == nullptr || !asked->target.node || !ended) return;
  const NodeIndex node = *asked->target.node;
  if (wants_judging(app.document.tree, node) && store_in_tree(app, node, word.verdict)) {
    ++std::get<states::Branch>(analysis.state).stored;
    search_again(app.search);
  }
  ++std::get<states::Branch>(analysis.state).next;
  advance_branch(app);
}

void update_analysis(ViewerApp& app, double now) {
  Analysis& analysis = app.analysis;
  if (!analysis_on(analysis)) return;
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
  if (analysis.engine) take_engine_word(app, analysis.engine->snapshot(), now);
}

std::optional<double> analysis_wake_in(const ViewerApp& app, double now) {
  const Analysis& analysis = app.analysis;
  if (!analysis_on(analysis)) return std::nullopt;
  std::optional<double> wait;
  const EngineAsked* asked = engine_asked(analysis);
  if (asked != nullptr && asked->held_back) {
    wait = std::max(0.0, asked->word_time + kAnalysisRefreshSeconds - now);
  }
  // The time left counts down by the second.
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

void preview_line(ViewerApp& app, std::optional<std::size_t> line) {
  if (EngineAsked* asked = asked_of(app.analysis)) asked->preview = line;
}

std::optional<std::size_t> previewed_line(const Analysis& analysis) {
  const EngineAsked* asked = engine_asked(analysis);
  return asked != nullptr ? asked->preview : std::nullopt;
}

void play_line(ViewerApp& app, std::size_t line) {
  const EngineVerdict* verdict = verdict_on_board(app);
  if (verdict == nullptr || line >= verdict->lines.size()) return;
  const std::vector<Point> pv = verdict->lines[line].pv;
  preview_line(app, std::nullopt);
  for (const Point p : pv) play_move(app, p.x(), p.y());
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
  std::vector<NodeIndex> line = tree.ancestors(*node);
  std::reverse(line.begin(), line.end());
  std::vector<NodeIndex> below = tree.collect_subtree(*node);
  if (std::find(below.begin(), below.end(), *node) == below.end()) line.push_back(*node);
  line.insert(line.end(), below.begin(), below.end());
  std::unordered_set<NodeIndex> seen;
  for (const NodeIndex n : line) {
    if (seen.insert(n).second && wants_judging(tree, n)) branch.queue.push_back(n);
  }
  if (branch.queue.empty()) {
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
  if (running_branch(analysis) == nullptr) return;
  const std::size_t stored = end_branch(analysis);
  if (analysis.engine) analysis.engine->stop();
  report_count(app, Text::OutcomeBranchCancelled, stored);
}

void forget_branch_analysis(Analysis& analysis) {
  if (running_branch(analysis) != nullptr) (void)end_branch(analysis);
  std::optional<EngineAsked>* asked = asked_in(analysis.state);
  if (asked != nullptr && *asked && (*asked)->target.node) asked->reset();
}

std::optional<BranchProgress> branch_progress(const ViewerApp& app, double now) {
  const states::Branch* branch = running_branch(app.analysis);
  if (branch == nullptr) return std::nullopt;
  BranchProgress progress;
  progress.done = branch->next;
  progress.total = branch->queue.size();
  const double per_position = branch->time_ms / 1000.0;
  const double this_one = std::clamp(now - branch->position_started, 0.0, per_position);
  progress.seconds_left = static_cast<double>(progress.total - progress.done) * per_position - this_one;
  return progress;
}

}  // namespace morvane

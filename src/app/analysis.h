// Engine analysis: a Renju engine judges the position on the board while the mode is on,
// its best moves are shown and can be stored in the library, and a whole branch can be
// analysed position by position in the background.
//
// The engine runs in a child process behind an EngineConnection, which tells the window
// through `wake` whenever it has news; between such news the program sleeps. Each frame
// asks the engine about what it should judge now (the board's position, or the branch's
// next one) when that changed, and takes its latest word, which is shown at most a few
// times a second. What the engine said stays tied to the position it was asked about, so
// a word about another position never reaches the board or the library.
//
// A failing engine (it can't start, does not answer, crashes, writes garbage) is reported
// in the status line and ends the mode; nothing in the library changes. In a branch, a
// position the engine dies on or overruns its time on is skipped and named instead, and a
// new engine goes on with the next (formats/engine_batch decides which positions, in which
// order, and which failures end the batch). The report of a failure goes from the status
// line once an engine answers again.
//
// Only the panel's explicit commands write into the library: Store, Analyse branch and
// Add line to library. Clicking a line walks it as far as the library holds it.
//
// The mode is one state at a time (AnalysisState): off, watching the board, stopped on a
// position, or analysing a branch; each holds only what it needs, and turning off is one
// step whoever takes it (the user, or a failing engine).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/options.h"
#include "app/status_line.h"
#include "core/engine_protocol.h"
#include "core/point.h"
#include "core/record_tree.h"
#include "formats/engine_batch.h"
#include "platform/engine_connection.h"

namespace morvane {

class ViewerApp;

// What the engine is to judge: a position as the moves that make it, Black first, and
// when the branch analysis asks, the node its verdict is stored at.
struct AnalysisTarget {
  std::vector<Point> moves;
  std::optional<NodeIndex> node;
  friend bool operator==(const AnalysisTarget&, const AnalysisTarget&) = default;
};

// The last question put to the engine, and its word on it. A new question starts from
// nothing: the word, its refresh and the previewed line are about this position only.
struct EngineAsked {
  AnalysisTarget target;
  std::string program;                 // the engine asked, as the options named it then
  std::uint64_t request = 0;           // the connection's number for the question
  EngineConnection::Snapshot word;     // the engine's word on `target`, as shown
  double word_time = -1.0;             // seconds, when `word` was last shown; below 0: none yet
  bool held_back = false;              // a newer word waits for the next refresh
  std::optional<std::size_t> preview;  // the line whose moves the board shows over the position
};

namespace analysis_states {

struct Off {};
// The engine judges the position on the board, asked again whenever the board moves.
struct Watching {
  std::optional<EngineAsked> asked;  // none until the first question (or after Start)
};
// The user stopped the engine on the position asked about: it rests there, its word
// shown, until Start or until the board moves.
struct Stopped {
  std::optional<EngineAsked> asked;
};
// Every position of a branch without a verdict, judged one after the other for the set
// time and stored as each verdict comes in.
struct Branch {
  EngineBatch batch;              // which positions, the one under way, what came of them
  int time_ms = 0;
  double position_started = 0.0;  // seconds, when the engine was asked about the one under way
  double seconds_spent = 0.0;     // on the positions before it
  std::optional<double> stop_sent;  // when the engine, past its time there, was told to stop
  std::optional<EngineAsked> asked;
};

}  // namespace analysis_states

using AnalysisState = std::variant<analysis_states::Off, analysis_states::Watching, analysis_states::Stopped,
                                   analysis_states::Branch>;

struct Analysis {
  AnalysisState state;
  // The window's: wakes its loop from the connection's thread. Empty in tests.
  std::function<void()> wake;
  std::unique_ptr<EngineConnection> engine;  // from the first question on, kept while off
  std::string engine_name;                   // as the running engine answered ABOUT
  std::optional<StatusMessage> problem;      // the last failure reported, until its cause is gone
};

// The window's loop, woken from the connection's thread whenever the engine has news.
inline void wake_analysis_with(Analysis& analysis, std::function<void()> wake) { analysis.wake = std::move(wake); }

// Whether the mode is on, in whichever state.
bool analysis_on(const Analysis& analysis);
// The branch being analysed; none in any other state.
const analysis_states::Branch* running_branch(const Analysis& analysis);
// The last question and the engine's word on it; none while off or before the first.
const EngineAsked* engine_asked(const Analysis& analysis);

// The shown word changes at most this often, so that the window draws a few times a second
// however fast the engine talks.
inline constexpr double kAnalysisRefreshSeconds = 0.25;
// The branch analysis needs a time per position; "until stopped" gives this one.
inline constexpr int kBranchDefaultTimeMs = 2000;
// A branch's engine may take this long beyond its time on a position (starting included)
// before it is told to stop, and then this long to answer, before the position is skipped
// and the engine replaced.
inline constexpr double kBranchGraceSeconds = 20.0;
inline constexpr double kBranchStopGraceSeconds = 5.0;

// How the connection is told to run the engine, from the options.
EngineSettings engine_settings(const EngineOptions& options);

// The toolbar's button and A. Turning on without an engine chosen says so and stays off;
// turning off stops the engine and abandons a running branch analysis.
void toggle_analysis(ViewerApp& app);
void stop_analysis(ViewerApp& app);   // the panel's Stop: the engine rests on this position
void resume_analysis(ViewerApp& app); // Start: asks again about the same position
// Stopped, or the engine ended its search by itself: Start is offered instead of Stop.
bool analysis_resting(const ViewerApp& app);

// [SECTION] Once a frame
// update_analysis does it all with the real engine: it hands the connection's snapshot to
// take_engine_word and lets watch_branch_time look at the clock; then, when
// position_to_ask has something, it asks the connection and records the question with
// note_asked, so that a branch's next position is asked about in the frame the last ended.

std::optional<AnalysisTarget> analysis_target(const ViewerApp& app);
// The target, when the engine has not been asked about it yet (or another engine is chosen
// since).
std::optional<AnalysisTarget> position_to_ask(const ViewerApp& app);
void note_asked(ViewerApp& app, AnalysisTarget target, std::uint64_t request, double now);
// The engine's latest word: ignored unless it answers the last question; a failure is
// reported and ends the mode, but in a branch skips the position unless no engine of that
// program can be used; a final word of the branch analysis is stored and the next position
// follows.
void take_engine_word(ViewerApp& app, const EngineConnection::Snapshot& word, double now);
// A branch's engine that overran its time on a position is told to stop, and one that
// does not answer even then is ended and the position skipped.
void watch_branch_time(ViewerApp& app, double now);
void update_analysis(ViewerApp& app, double now);
// When the window has to draw again without news from the engine (a word held back, the
// branch's time left counting down), in seconds from `now`; none: only on news.
std::optional<double> analysis_wake_in(const ViewerApp& app, double now);

// [SECTION] What the board and the panel show

// The engine's word when it is about the position on the board, else none.
const EngineVerdict* verdict_on_board(const ViewerApp& app);
// The engine's name for the panel: as it answered ABOUT, else (before it answers, or when
// another program is chosen meanwhile) the chosen program's file name.
std::string engine_display_name(const ViewerApp& app);
// Why the panel has no line to show for the board's position: the game is over there, or
// the engine named its move at once without telling one (as engines play the empty board).
// Empty while there are lines, or the engine has not ended.
std::string no_line_reason(const ViewerApp& app);
// The panel's hover: the board shows that line's moves over the position.
void preview_line(ViewerApp& app, std::optional<std::size_t> line);
std::optional<std::size_t> previewed_line(const Analysis& analysis);
// The panel's click on a line: the board walks its moves as far as the library holds them
// (in database mode, where the board moves alone, all of them) and adds none; the status
// line says how far it went.
void walk_line(ViewerApp& app, std::size_t line);
// The line's Add line to library: its moves go into the library below the board's
// position where they are missing; the board stays where it is.
void add_line_to_library(ViewerApp& app, std::size_t line);

// [SECTION] Storing

// The panel's Store: the verdict on the board's position goes into the tree at the node
// the board stands for (in database mode, the stored node of its position).
void store_shown_verdict(ViewerApp& app);
bool can_store_verdict(const ViewerApp& app);

// The panel's Analyse branch: the line from the root to the node the board stands for and
// everything below it.
void start_branch_analysis(ViewerApp& app, double now);
// Stops it; what was stored stays.
void cancel_branch_analysis(ViewerApp& app);
// A new tree: the queue names nodes of the old one.
void forget_branch_analysis(Analysis& analysis);
struct BranchProgress {
  std::size_t done = 0;     // positions passed: judged, skipped, or judged meanwhile
  std::size_t total = 0;
  std::size_t skipped = 0;
  double seconds_left = 0.0;
};
std::optional<BranchProgress> branch_progress(const ViewerApp& app, double now);

}  // namespace morvane

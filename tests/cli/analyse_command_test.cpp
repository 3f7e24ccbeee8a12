// morvane-cli analyse, run as a program with a real engine on positions whose comments
// name a forced win: what it prints, and what --store keeps; and --store over a small
// library with the stand-in engine, told to crash or to send Ctrl+C on given boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/position_keys.h"
#include "formats/engine_store.h"
#include "formats/line_text.h"
#include "formats/record_file.h"
#include "platform/private_temp_file.h"
#include "samples.h"
#include "tests/cli/cli_runner.h"
#include "tests/engine.h"
#include "tests/platform/stand_in/stand_in.h"
#include "tests/support/tree_lines.h"

namespace morvane {
namespace {

using namespace testing_cli;
namespace fs = std::filesystem;

struct Win {
  std::vector<Point> moves;
  bool black;  // whose forced win the comment names
};

// The positions of the sample whose comments say "VCF for black" or "VCF for white", the
// shortest first.
std::vector<Win> named_wins(const fs::path& samples) {
  auto loaded = load_record_file(samples / "VCF.lib", 1'000'000, TextEncoding::ShiftJIS);
  EXPECT_TRUE(loaded.ok());
  if (!loaded.ok()) return {};
  const RecordTree& tree = loaded.value().tree;
  std::vector<Win> wins;
  for (NodeIndex node = 0; node < tree.node_count(); ++node) {
    const auto comment = tree.text_pool().comment_text(tree.nodes()[node].texts, TextEncoding::ShiftJIS);
    if (!comment) continue;
    const bool black = comment->find("VCF for black") != std::string::npos;
    if (!black && comment->find("VCF for white") == std::string::npos) continue;
    std::vector<Point> moves;
    std::vector<NodeIndex> path = tree.ancestors(node);
    path.insert(path.begin(), node);
    for (auto at = path.rbegin(); at != path.rend(); ++at) {
      const Move mv = tree.nodes()[*at].mv;
      if (mv.has_move()) moves.push_back(Point::at(mv.x(), mv.y()));
    }
    wins.push_back({moves, black});
  }
  std::stable_sort(wins.begin(), wins.end(), [](const Win& a, const Win& b) { return a.moves.size() < b.moves.size(); });
  return wins;
}

std::string points_text(const std::vector<Point>& moves) {
  std::string text;
  for (const Point p : moves) text += export_notation(std::span<const Point>(&p, 1)) + " ";
  return text;
}

class AnalyseCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("morvane_cli_analyse_" + std::to_string(current_process_id()));
    fs::create_directories(folder_);
    ASSERT_TRUE(fs::exists(cli_path())) << cli_path() << " is not built";
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(AnalyseCommand, TheSideToMoveWinsWhereTheCommentSaysSo) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  MORVANE_ENGINE_OR_SKIP(engine);
  const std::vector<Win> wins = named_wins(samples);
  ASSERT_GE(wins.size(), 10u);
  // The three shortest of each side's wins.
  int black = 0, white = 0;
  for (const Win& win : wins) {
    int& taken = win.black ? black : white;
    if (taken == 3) continue;
    ++taken;
    SCOPED_TRACE(points_text(win.moves));
    ASSERT_EQ(win.moves.size() % 2 == 0, win.black) << "the comment names the side to move";
    const CliRun run = run_cli("analyse --engine '" + engine.string() + "' --ms 2000 --hash 16 --nbest 2 " + points_text(win.moves),
                               folder_ / "err");
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream first_line(run.out);
    std::string rank, move, eval, depth_word, depth, pv_word;
    first_line >> rank >> move >> eval >> depth_word >> depth >> pv_word;
    EXPECT_EQ(rank, "1");
    EXPECT_EQ(eval.substr(0, 1), "W") << run.out;
    EXPECT_EQ(depth_word, "depth");
    EXPECT_EQ(pv_word, "pv");
    std::string pv_first;
    first_line >> pv_first;
    EXPECT_EQ(pv_first, move);
  }
  EXPECT_EQ(black, 3);
  EXPECT_EQ(white, 3);
}

TEST_F(AnalyseCommand, StoredVerdictsSurviveTheDatabase) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  MORVANE_ENGINE_OR_SKIP(engine);
  const std::vector<Win> wins = named_wins(samples);
  ASSERT_FALSE(wins.empty());
  const Win& win = wins.front();
  // A database holding the one line that leads to the win, every position before the last
  // judged already, so that only the last is asked about. The last move has no label (a
  // labelled leaf is a move a verdict added: its position counts as judged), so the one
  // before it is judged through a labelled move beside it.
  RecordTreeBuilder line(RecordTree::root_only());
  NodeIndex node = kRootNode;
  std::vector<Point> so_far;
  const std::uint16_t judged = node_text_id(line.text_pool().intern("52%"));
  for (const Point p : win.moves) {
    const NodeIndex before = node;
    so_far.push_back(p);
    node = line.add_child(node, p.x(), p.y(), canonical_key(so_far));
    if (so_far.size() < win.moves.size()) {
      line.set_board_text(node, judged);
      continue;
    }
    std::vector<Point> beside = so_far;
    beside.back() = Point::at(0, 0);
    ASSERT_EQ(std::find(win.moves.begin(), win.moves.end(), beside.back()), win.moves.end());
    line.set_board_text(line.add_child(before, 0, 0, canonical_key(beside)), judged);
  }
  const RecordTree tree = std::move(line).finish();
  const fs::path in = folder_ / "line.db";
  const fs::path out = folder_ / "analysed.db";
  ASSERT_TRUE(save_record_file(in, tree.nodes(), tree.text_pool(), TextEncoding::UTF8).ok());

  const CliRun run = run_cli("analyse --engine '" + engine.string() + "' --ms 3000 --hash 16 --nbest 2 --store '" + in.string() +
                                 "' '" + out.string() + "'",
                             folder_ / "err");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("analysed 1 of 1 positions, 1 verdicts stored"), std::string::npos) << run.err;

  auto back = load_record_file(out, 1'000'000, TextEncoding::UTF8);
  ASSERT_TRUE(back.ok());
  const RecordTree& analysed = back.value().tree;
  const auto position = analysed.lookup_position(canonical_key(win.moves));
  ASSERT_TRUE(position.has_value());
  EXPECT_TRUE(has_evaluation(analysed, *position));
  std::vector<std::string> labels;
  for (NodeIndex c = analysed.nodes()[*position].first_child; c != kNoNode; c = analysed.nodes()[c].next_sibling) {
    if (auto text = analysed.text_pool().board_text(analysed.nodes()[c].texts, TextEncoding::UTF8)) labels.push_back(*text);
  }
  // The best move wins for the side that plays it; the bare letter is what a database keeps.
  EXPECT_NE(std::find(labels.begin(), labels.end(), "W"), labels.end()) << ::testing::PrintToString(labels);
}

TEST_F(AnalyseCommand, AnEngineThatFailsEndsTheCommandWithAMessage) {
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"analyse --engine '" + (folder_ / "no engine").string() + "' h8", 1, "error: the engine could not be started"},
      {"analyse h8", 2, "error: --engine PATH is required"},
      {"analyse --engine x --nbest 6 h8", 2, "error: --nbest needs 1..5"},
      {"analyse --engine x h8 h8", 1, "error: h8 is played twice"},
      {"analyse --engine x --store a.db", 2, "error: --store needs IN and OUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = run_cli(c.arguments, folder_ / "err");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// h8, then a1 (a leaf) and o14, then below o14 a15 and o1 (leaves): six positions, no two
// alike in any orientation, the
// leaves at the edge, where the stand-in's moves (the points nearest the centre) never go.
const std::vector<std::vector<Point>> kBatchLines = {
    {},
    {Point::at(7, 7)},
    {Point::at(7, 7), Point::at(0, 14)},
    {Point::at(7, 7), Point::at(14, 1)},
    {Point::at(7, 7), Point::at(14, 1), Point::at(0, 0)},
    {Point::at(7, 7), Point::at(14, 1), Point::at(14, 14)},
};

class AnalyseStore : public AnalyseCommand {
 protected:
  void SetUp() override {
    AnalyseCommand::SetUp();
    RecordTree tree = RecordTree::root_only();
    for (const std::vector<Point>& line : kBatchLines) test::play_line(tree, line);
    ASSERT_TRUE(save_record_file(folder_ / "in.lib", tree.nodes(), tree.text_pool(), TextEncoding::ShiftJIS).ok());
  }

  // A copy of the stand-in of its own, told to misbehave on the boards of the lines given.
  fs::path engine(const std::string& name, const std::vector<std::vector<Point>>& dies_on,
                  const std::vector<std::vector<Point>>& interrupts_on) const {
    const fs::path program = folder_ / (name + test::stand_in_engine().extension().string());
    fs::copy_file(test::stand_in_engine(), program, fs::copy_options::overwrite_existing);
    const auto write_boards = [&](const char* suffix, const std::vector<std::vector<Point>>& lines) {
      std::ofstream boards(program.string() + suffix);
      for (const std::vector<Point>& line : lines) {
        for (const Point p : line) boards << p.x() << ',' << p.y() << ' ';
        boards << '\n';
      }
    };
    write_boards(".dies-on", dies_on);
    write_boards(".interrupts-on", interrupts_on);
    return program;
  }

  CliRun store(const fs::path& engine, const std::string& in, const std::string& out) const {
    return run_cli("analyse --engine '" + engine.string() + "' --ms 100 --nbest 3 --store '" + (folder_ / in).string() +
                       "' '" + (folder_ / out).string() + "'",
                   folder_ / "err");
  }

  // Which of kBatchLines' positions have a verdict in the file.
  std::vector<bool> judged(const std::string& file) const {
    auto loaded = load_record_file(folder_ / file, 1'000'000, TextEncoding::ShiftJIS);
    EXPECT_TRUE(loaded.ok());
    std::vector<bool> out;
    if (!loaded.ok()) return out;
    const RecordTree& tree = loaded.value().tree;
    for (const std::vector<Point>& line : kBatchLines) {
      const std::optional<NodeIndex> node = line.empty() ? std::optional<NodeIndex>(kRootNode)
                                                         : tree.lookup_position(canonical_key(line));
      out.push_back(node && has_evaluation(tree, *node));
    }
    return out;
  }
};

TEST_F(AnalyseStore, APositionTheEngineDiesOnIsSkippedAndARunOverTheOutputGoesOn) {
  const fs::path crashing = engine("crashing", {kBatchLines[3]}, {});
  const CliRun first = store(crashing, "in.lib", "out.lib");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.err.find("skipped h8 o14: the engine ended; the engine is started again\n"), std::string::npos) << first.err;
  // The positions after it were judged by the engine started again.
  EXPECT_NE(first.err.find("analysed 5 of 6 positions, 5 verdicts stored, 1 skipped\n"), std::string::npos) << first.err;
  EXPECT_EQ(judged("out.lib"), (std::vector<bool>{true, true, true, false, true, true}));

  // Over its own output, a second run asks only about the position left, not about the
  // moves the verdicts added.
  const CliRun second = store(engine("healthy", {}, {}), "out.lib", "again.lib");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find("analysed 1 of 1 positions, 1 verdicts stored\n"), std::string::npos) << second.err;
  EXPECT_EQ(judged("again.lib"), std::vector<bool>(kBatchLines.size(), true));
  const CliRun third = store(engine("healthy", {}, {}), "again.lib", "third.lib");
  EXPECT_NE(third.err.find("analysed 0 of 0 positions"), std::string::npos) << third.err;
}

TEST_F(AnalyseStore, CtrlCKeepsTheVerdictsSoFarAndARunOverTheOutputGoesOn) {
#ifdef _WIN32
  GTEST_SKIP() << "the stand-in sends Ctrl+C as a POSIX signal";
#endif
  // h8's position comes after everything below it and before the empty board.
  const CliRun first = store(engine("interrupting", {}, {kBatchLines[1]}), "in.lib", "out.lib");
  EXPECT_EQ(first.status, 1);
  EXPECT_NE(first.err.find("analysed 4 of 6 positions, 4 verdicts stored\n"), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("error: interrupted; "), std::string::npos) << first.err;
  EXPECT_EQ(judged("out.lib"), (std::vector<bool>{false, false, true, true, true, true}));

  const CliRun second = store(engine("healthy", {}, {}), "out.lib", "again.lib");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find("analysed 2 of 2 positions, 2 verdicts stored\n"), std::string::npos) << second.err;
  EXPECT_EQ(judged("again.lib"), std::vector<bool>(kBatchLines.size(), true));
}

}  // namespace
}  // namespace morvane

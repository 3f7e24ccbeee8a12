// morvane-cli analyse, run as a program with a real engine on positions whose comments
// name a forced win: what it prints, and what --store keeps.
#include <gtest/gtest.h>

#include <algorithm>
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
  // A database holding the one line that leads to the win, every move of it judged already,
  // so that only the last position is asked about.
  RecordTreeBuilder line(RecordTree::root_only());
  NodeIndex node = kRootNode;
  std::vector<Point> so_far;
  const std::uint16_t judged = node_text_id(line.text_pool().intern("52%"));
  for (const Point p : win.moves) {
    so_far.push_back(p);
    node = line.add_child(node, p.x(), p.y(), canonical_key(so_far));
    line.set_board_text(node, judged);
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

}  // namespace
}  // namespace morvane

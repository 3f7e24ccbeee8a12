// The engine's panel and marks through whole frames, with the engine's word handed to the
// app as the frame would take it from a connection.

#include <GLFW/glfw3.h>

#include "app/analysis.h"
#include "app/viewer_app.h"
#include "ui/board_geometry.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

constexpr ImU32 kBestMarkFill = IM_COL32(20, 80, 215, 225);
constexpr ImU32 kMarkFill = IM_COL32(40, 110, 230, 170);
constexpr ImU32 kPreviewBlack = IM_COL32(0, 0, 0, 190);
constexpr ImU32 kPreviewWhite = IM_COL32(255, 255, 255, 200);

// The board's points with a vertex of this colour within half a cell of their centre.
std::set<std::pair<int, int>> points_with(const UiHarness& ui, ImU32 colour) {
  const ImGuiWindow* window = ImGui::FindWindowByName("##board_area");
  const ImRect rect = ui.controls.at("##board_square");
  const BoardSquare square{rect.Min.x, rect.Min.y, rect.GetWidth()};
  std::set<std::pair<int, int>> found;
  for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
    if (v.col != colour) continue;
    if (const std::optional<BoardCoord> point = point_under_pointer(square, v.pos.x, v.pos.y)) {
      found.insert({point->x, point->y});
    }
  }
  return found;
}

EngineLine line_at(int x, int y, EngineEval eval, std::vector<Point> rest) {
  EngineLine line;
  line.move = Point::at(x, y);
  line.eval = eval;
  line.depth = 17;
  line.speed = 1234567;
  line.pv.push_back(line.move);
  line.pv.insert(line.pv.end(), rest.begin(), rest.end());
  return line;
}

// Analysis on, the engine asked about the board's position and answered with two lines.
void show_word(UiHarness& ui) {
  ViewerApp& app = ui.app;
  app.options.engine.path = "/e/pbrain";
  toggle_analysis(app);
  note_asked(app, *position_to_ask(app), 1, 0.0);
  EngineConnection::Snapshot word;
  word.phase = EngineConnection::Phase::Thinking;
  word.request = 1;
  word.engine_name = "TestEngine";
  word.verdict.lines = {line_at(8, 8, {EngineEval::Kind::Win, 5, 0}, {Point::at(9, 9), Point::at(10, 10)}),
                        line_at(6, 6, {EngineEval::Kind::Chance, 0, 41}, {})};
  take_engine_word(app, word, 0.0);
  ui.frames(2);
}

TEST(AnalysisPanel, TheShortcutAndTheButtonAskForAnEngineFirst) {
  UiHarness ui;
  ui.keys.presses = {{GLFW_KEY_A}};
  ui.frame();
  EXPECT_FALSE(analysis_on(ui.app.analysis));
  EXPECT_TRUE(ui.app.windows.settings) << "where the engine is chosen";
  ASSERT_TRUE(ui.app.status.message.has_value());
  EXPECT_TRUE(ui.app.status.message->failure);
  ui.frame();
  EXPECT_TRUE(ui.controls.contains("##engine_path"));
  EXPECT_TRUE(ui.controls.contains("engine_browse"));

  // The browse dialog names the program; a path with spaces and other scripts is kept whole.
  const std::filesystem::path chosen = path_from_utf8("/opt/引擎 エンジン/pbrain-rapfi");
  ui.desktop.answers.push_back(chosen);
  ui.click("engine_browse");
  EXPECT_EQ(ui.app.options.engine.path, "/opt/引擎 エンジン/pbrain-rapfi");

  ui.app.windows.settings = false;
  ui.click("analysis_mode");
  EXPECT_TRUE(analysis_on(ui.app.analysis));
}

TEST(AnalysisPanel, ShowsTheLinesAndMarksTheBoard) {
  UiHarness ui;
  play_line(ui.app, {{7, 7}});
  show_word(ui);
  for (const char* control : {"analysis_line0", "analysis_line1", "analysis_store", "analysis_branch", "analysis_stop"}) {
    EXPECT_TRUE(ui.controls.contains(control)) << control;
  }
  EXPECT_FALSE(ui.controls.contains("analysis_line2"));
  EXPECT_EQ(points_with(ui, kBestMarkFill), (std::set<std::pair<int, int>>{{8, 8}}));
  EXPECT_EQ(points_with(ui, kMarkFill), (std::set<std::pair<int, int>>{{6, 6}}));

  // Off: no panel, no marks.
  ui.keys.presses = {{GLFW_KEY_A}};
  ui.frames(2);
  EXPECT_FALSE(analysis_on(ui.app.analysis));
  EXPECT_TRUE(points_with(ui, kBestMarkFill).empty());
}

TEST(AnalysisPanel, HoveringALinePreviewsItAndClickingPlaysIt) {
  UiHarness ui;
  play_line(ui.app, {{7, 7}});
  show_word(ui);
  ImGui::GetIO().MousePos = ui.controls.at("analysis_line0").GetCenter();
  ui.frames(2);
  EXPECT_EQ(previewed_line(ui.app.analysis), 0u);
  // White to move: 8,8 and 10,10 are White's, 9,9 Black's; the marks make way.
  EXPECT_EQ(points_with(ui, kPreviewWhite), (std::set<std::pair<int, int>>{{8, 8}, {10, 10}}));
  EXPECT_EQ(points_with(ui, kPreviewBlack), (std::set<std::pair<int, int>>{{9, 9}}));
  EXPECT_TRUE(points_with(ui, kBestMarkFill).empty());
  EXPECT_EQ(ui.app.nav.board.moves().size(), 1u) << "a preview changes nothing";

  ui.click("analysis_line0");
  EXPECT_EQ(ui.app.nav.board.moves(), line({{7, 7}, {8, 8}, {9, 9}, {10, 10}}));
}

TEST(AnalysisPanel, StoreWritesTheBestMovesIntoTheTree) {
  UiHarness ui;
  play_line(ui.app, {{7, 7}});
  ui.app.document.unsaved = false;
  show_word(ui);
  ui.click("analysis_store");
  EXPECT_TRUE(ui.app.document.unsaved);
  const RecordTree& tree = ui.app.document.tree;
  EXPECT_TRUE(tree.find_child(*ui.app.nav.current_node, 8, 8).has_value());
  EXPECT_TRUE(tree.find_child(*ui.app.nav.current_node, 6, 6).has_value());
  ASSERT_TRUE(ui.app.status.message.has_value());
  EXPECT_FALSE(ui.app.status.message->failure);
}

}  // namespace
}  // namespace morvane::testing

// The engine's panel and marks through whole frames, with the engine's word handed to the
// app as the frame would take it from a connection.

#include <GLFW/glfw3.h>

#include <cmath>
#include <optional>
#include <string>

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
constexpr ImU32 kMarkDiscWhite = IM_COL32(255, 255, 255, 140);
constexpr ImU32 kMarkDiscBlack = IM_COL32(160, 160, 160, 140);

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
                        line_at(6, 7, {EngineEval::Kind::Chance, 0, 41}, {})};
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
  EXPECT_EQ(points_with(ui, kMarkFill), (std::set<std::pair<int, int>>{{6, 7}}));

  // Off: no panel, no marks.
  ui.keys.presses = {{GLFW_KEY_A}};
  ui.frames(2);
  EXPECT_FALSE(analysis_on(ui.app.analysis));
  EXPECT_TRUE(points_with(ui, kBestMarkFill).empty());
}

TEST(AnalysisPanel, HoveringALinePreviewsItClickingWalksItAndPlusAddsIt) {
  UiHarness ui;
  play_line(ui.app, {{7, 7}});
  ui.app.document.unsaved = false;
  const std::size_t count = ui.app.document.tree.node_count();
  show_word(ui);
  ImGui::GetIO().MousePos = ui.controls.at("analysis_line0").GetCenter();
  ui.frames(2);
  EXPECT_EQ(previewed_line(ui.app.analysis), 0u);
  // White to move: 8,8 and 10,10 are White's, 9,9 Black's; the marks make way.
  EXPECT_EQ(points_with(ui, kPreviewWhite), (std::set<std::pair<int, int>>{{8, 8}, {10, 10}}));
  EXPECT_EQ(points_with(ui, kPreviewBlack), (std::set<std::pair<int, int>>{{9, 9}}));
  EXPECT_TRUE(points_with(ui, kBestMarkFill).empty());
  EXPECT_EQ(ui.app.nav.board.moves().size(), 1u) << "a preview changes nothing";

  // The library holds none of the line: a click walks nothing and adds nothing.
  ui.click("analysis_line0");
  EXPECT_EQ(ui.app.nav.board.moves(), line({{7, 7}}));
  EXPECT_EQ(ui.app.document.tree.node_count(), count);
  EXPECT_FALSE(ui.app.document.unsaved);
  ASSERT_TRUE(ui.app.status.message.has_value());
  EXPECT_EQ(ui.app.status.message->text, "The library holds no move of this line; “Add line to library” (+) adds it");

  // Its + adds it, and says so; the board stays. Then a click walks it to its end.
  EXPECT_EQ(ui.control_texts.at("analysis_add_line0"), "Add line to library");
  ui.click("analysis_add_line0");
  EXPECT_EQ(ui.app.document.tree.node_count(), count + 3);
  EXPECT_TRUE(ui.app.document.unsaved);
  EXPECT_EQ(ui.app.nav.board.moves(), line({{7, 7}}));
  EXPECT_EQ(ui.app.status.message->text, "Added the line to the library: 3 of its 3 moves are new");
  ui.click("analysis_line0");
  EXPECT_EQ(ui.app.nav.board.moves(), line({{7, 7}, {8, 8}, {9, 9}, {10, 10}}));
  EXPECT_EQ(ui.app.document.tree.node_count(), count + 3);
}

// The window draws only on news: the frame that first shows a longer evaluation must give
// it its room, or it stays cut ("Win in 1(") until something else happens.
TEST(AnalysisPanel, AnEvaluationIsNeverCutEvenInTheFirstFrameThatShowsIt) {
  for (const ImVec2 display : {ImVec2(800.0f, 600.0f), ImVec2(1920.0f, 1200.0f)}) {
    SCOPED_TRACE(display.x);
    UiHarness ui(display);
    for (const UiLanguage language : {UiLanguage::English, UiLanguage::Japanese}) {
      ui.app.settings.ui_language = language;
      play_line(ui.app, {{7, 7}});
      show_word(ui);
      EngineConnection::Snapshot word;
      word.phase = EngineConnection::Phase::Thinking;
      word.request = 1;
      word.verdict.lines = {line_at(8, 8, {EngineEval::Kind::Win, 10, 0}, {}),
                            line_at(6, 7, {EngineEval::Kind::Loss, 12, 0}, {})};
      take_engine_word(ui.app, word, 1.0);
      ui.controls.clear();
      ui.frame();
      for (const std::string row : {"0", "1"}) {
        // The next cell: the depth's, unless a narrow panel gave it up for the line's.
        const bool depth = ui.controls.contains("analysis_depth" + row);
        const ImRect eval = ui.controls.at("analysis_eval" + row);
        const ImRect next = ui.controls.at((depth ? "analysis_depth" : "analysis_pv") + row);
        EXPECT_LE(eval.Max.x, next.Min.x) << "the evaluation runs into the next column";
      }
      toggle_analysis(ui.app);
      undo_all(ui.app);
      ui.frame();
    }
  }
}

// A library mark where the engine puts one of its best moves stays as it reads: the
// engine's diamond goes under it, and only its rank and evaluation go over it, clear of
// the middle where the mark's label and count are.
TEST(AnalysisPanel, TheEnginesMarksLeaveTheLibrarysMarksReadable) {
  UiHarness ui;
  play_line(ui.app, {{7, 7}, {8, 8}});
  undo_one(ui.app);  // 8,8 is a continuation of h8 now
  show_word(ui);
  const ImGuiWindow* window = ImGui::FindWindowByName("##board_area");
  const ImRect rect = ui.controls.at("##board_square");
  const BoardSquare square{rect.Min.x, rect.Min.y, rect.GetWidth()};
  const float cell = square.cell();
  const ScreenPoint centre = point_centre(square, 8, 8);
  const auto near = [&](const ImDrawVert& v, float reach) {
    return std::abs(v.pos.x - centre.x) < reach * cell && std::abs(v.pos.y - centre.y) < reach * cell;
  };
  const ImVector<ImDrawVert>& vertices = window->DrawList->VtxBuffer;
  std::optional<int> mark_drawn;  // the first vertex of the mark's disc on the point
  for (int i = 0; i < vertices.Size; ++i) {
    const ImU32 colour = vertices[i].col;
    if ((colour == kMarkDiscBlack || colour == kMarkDiscWhite) && near(vertices[i], 0.45f)) {
      mark_drawn = i;
      break;
    }
  }
  ASSERT_TRUE(mark_drawn.has_value()) << "the mark is drawn";
  bool engine_seen = false;
  for (int i = 0; i < vertices.Size; ++i) {
    if (vertices[i].col != kBestMarkFill || !near(vertices[i], 0.7f)) continue;
    engine_seen = true;
    // Over the mark, the engine draws only on the diamond's top and bottom corners.
    if (i > *mark_drawn) {
      EXPECT_GT(std::abs(vertices[i].pos.y - centre.y), 0.3f * cell) << i;
    }
  }
  EXPECT_TRUE(engine_seen);
  EXPECT_TRUE(points_with(ui, kMarkFill).contains({6, 7})) << "where no mark is, the diamond is whole";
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
  EXPECT_TRUE(tree.find_child(*ui.app.nav.current_node, 6, 7).has_value());
  ASSERT_TRUE(ui.app.status.message.has_value());
  EXPECT_FALSE(ui.app.status.message->failure);
}

}  // namespace
}  // namespace morvane::testing

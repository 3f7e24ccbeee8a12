// The opening explorer through whole frames: its numbers on the board, the panel's list,
// a game clicked and the list added to the library.

#include <fstream>
#include <set>
#include <thread>

#include "app/add_games.h"
#include "app/explorer.h"
#include "platform/private_temp_file.h"
#include "ui/board_geometry.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

namespace fs = std::filesystem;

constexpr ImU32 kTag = IM_COL32(0, 105, 105, 225);
constexpr ImU32 kTopTag = IM_COL32(200, 50, 20, 235);

using Points = std::set<std::pair<int, int>>;

// The points whose centre a shape of this colour covers.
Points tagged_points(const UiHarness& ui, ImU32 colour) {
  const ImGuiWindow* window = ImGui::FindWindowByName("##board_area");
  const ImRect rect = ui.controls.at("##board_square");
  const BoardSquare square{rect.Min.x, rect.Min.y, rect.GetWidth()};
  const ImVec2 white_pixel = ImGui::GetIO().Fonts->TexUvWhitePixel;
  Points found;
  for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
    if (v.col != colour || v.uv.x != white_pixel.x || v.uv.y != white_pixel.y) continue;
    if (const std::optional<BoardCoord> point = point_under_pointer(square, v.pos.x, v.pos.y)) {
      found.insert({point->x, point->y});
    }
  }
  return found;
}

class ExplorerPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("morvane_explorer_panel_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Three games by way of i9 (one as its mirror image, g9), one by way of h9.
    std::ofstream(dir_ / "a.sgf", std::ios::binary)
        << "(;PB[Ann]PW[Bo]EV[Cup]DT[2024-05-03]RE[B+R];B[hh];W[ig];B[jf])"
           "(;PB[Cy]PW[Ann]EV[Open]DT[2023-01-10]RE[W+R];B[hh];W[ig])"
           "(;PB[Dan]PW[Eve]EV[Cup]DT[2022-07-01]RE[0];B[hh];W[gg])";
    std::ofstream(dir_ / "b.txt", std::ios::binary) << "h8 h9\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // At the window size a small screen gives it.
  void start(UiHarness& ui) {
    ui.app.options.game_base = {dir_.string()};
    read_game_base(ui.app);
    while (reading_game_base(ui.app.explorer)) {
      ui.frame();
      std::this_thread::yield();
    }
    ui.frames(2);
  }

  fs::path dir_;
};

TEST_F(ExplorerPanel, TheSwitchShowsTheNumbersOnTheBoardTheMostPlayedStandingOut) {
  UiHarness ui(ImVec2(800.0f, 600.0f));
  start(ui);
  EXPECT_TRUE(tagged_points(ui, kTag).empty() && tagged_points(ui, kTopTag).empty()) << "off until switched on";
  ui.click("explorer");
  EXPECT_TRUE(ui.app.explorer.on);
  ui.frame();
  EXPECT_EQ(tagged_points(ui, kTopTag), (Points{{7, 7}}));
  EXPECT_TRUE(ui.fonts.glyphs().contains('%')) << "Black's score is written";

  play_move(ui.app, 7, 7);
  ui.frames(2);
  // i9 and its seven images with three games each, the most played; h9's four with one.
  EXPECT_EQ(tagged_points(ui, kTopTag), (Points{{6, 6}, {8, 6}, {6, 8}, {8, 8}}));
  EXPECT_EQ(tagged_points(ui, kTag), (Points{{7, 6}, {6, 7}, {8, 7}, {7, 8}}));
  EXPECT_EQ(ui.control_texts.at("explorer_totals"), "4 games through this position");

  ui.click("explorer");
  EXPECT_TRUE(tagged_points(ui, kTopTag).empty());
}

TEST_F(ExplorerPanel, AGameClickedIsWalkedAndTheListGoesIntoTheLibrary) {
  UiHarness ui(ImVec2(1000.0f, 800.0f));
  start(ui);
  ui.click("explorer");
  ui.click("explorer_filter");
  ui.type("Cy");
  ui.frames(2);
  ASSERT_EQ(ui.app.explorer.rows.size(), 1u);
  // The library holds none of it: the board stays at the start, the game previewed.
  ui.click("explorer_game0");
  EXPECT_EQ(ui.app.explorer.shown_game, ui.app.explorer.rows.front());
  ASSERT_NE(explorer_preview(ui.app), nullptr);
  EXPECT_EQ(explorer_preview(ui.app)->size(), 2u);

  ui.click("explorer_add_to_library");
  while (adding_games(ui.app)) ui.frame();
  EXPECT_EQ(ui.app.status.message->text, "Added 1 game from the explorer's list");
  EXPECT_EQ(ui.app.document.tree.node_count(), 3u);
  // Now the library holds it: walked to its end, the line fields follow.
  ui.click("explorer_game0");
  ui.frame();
  EXPECT_EQ(ui.app.nav.board.moves().size(), 2u);
  EXPECT_EQ(ui.app.line_fields.notation, "h8 i9");
}

}  // namespace
}  // namespace morvane::testing

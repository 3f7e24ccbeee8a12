// The board view through whole frames: what the pointer does on the square and elsewhere,
// and what the draw list holds for stones and continuation marks.

#include <cmath>
#include <set>

#include "app/export_crop.h"
#include "app/export_flow.h"
#include "app/rules_on_board.h"
#include "app/status_line.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "ui/board_geometry.h"
#include "ui/board_view.h"
#include "ui/content_scale.h"
#include "ui_harness.h"
#include "tests/support/make_more.h"

namespace morvane::testing {
namespace {

// [SECTION] Pointer helpers

// The toolbar's height, and so the board's place, settles in the frames after the first.
void settle(UiHarness& ui) { ui.frames(2); }

BoardSquare board_square(const UiHarness& ui) {
  const ImRect rect = ui.controls.at("##board_square");
  return {rect.Min.x, rect.Min.y, rect.GetWidth()};
}

ImVec2 centre_of(const UiHarness& ui, int x, int y) {
  const ScreenPoint p = point_centre(board_square(ui), x, y);
  return {p.x, p.y};
}

// [SECTION] Draw-list helpers

// The points where a disc of exactly this colour reaches a stone's radius from the centre:
// a stone or a mark there, not a star point or the text on a stone.
// Rings are thin lines, drawn from a texture of their own, so they skip the check for
// the white pixel that keeps text out.
std::set<std::pair<int, int>> discs_of_colour(const UiHarness& ui, ImU32 colour, bool ring = false) {
  const ImGuiWindow* window = ImGui::FindWindowByName("##board_area");
  const BoardSquare square = board_square(ui);
  const float c = square.cell();
  std::set<std::pair<int, int>> found;
  const ImVec2 white_pixel = ImGui::GetIO().Fonts->TexUvWhitePixel;
  for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
    // Shapes sample the atlas's white pixel; text samples glyphs.
    if (v.col != colour || (!ring && (v.uv.x != white_pixel.x || v.uv.y != white_pixel.y))) continue;
    const std::optional<BoardCoord> point = point_under_pointer(square, v.pos.x, v.pos.y);
    if (!point) continue;
    const ScreenPoint centre = point_centre(square, point->x, point->y);
    const float distance = std::hypot(v.pos.x - centre.x, v.pos.y - centre.y);
    if (distance > 0.3f * c && distance < 0.45f * c) found.insert({point->x, point->y});
  }
  return found;
}

bool has_vertex_of_colour(ImU32 colour) {
  const ImGuiWindow* window = ImGui::FindWindowByName("##board_area");
  for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
    if (v.col == colour) return true;
  }
  return false;
}

using Points = std::set<std::pair<int, int>>;
using Points = std::set<std::pair<int, int>>;

// The points with a vertex of this colour within reach of their centre (a cross under a
// mark reaches past its disc): the forbidden points' crosses.
Points points_with_colour_near_centre(const UiHarness& ui, ImU32 colour) {
  const ImGuiWindow* window = ImGui::FindWindowByName("##board_area");
  const BoardSquare square = board_square(ui);
  Points found;
  for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
    if (v.col != colour) continue;
    const std::optional<BoardCoord> point = point_under_pointer(square, v.pos.x, v.pos.y);
    if (!point) continue;
    const ScreenPoint centre = point_centre(square, point->x, point->y);
    if (std::hypot(v.pos.x - centre.x, v.pos.y - centre.y) < 0.6f * square.cell()) found.insert({point->x, point->y});
  }
  return found;
}

constexpr ImU32 kBlack = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kMarkWhiteToMove = IM_COL32(255, 255, 255, 140);
constexpr ImU32 kMarkBlackToMove = IM_COL32(160, 160, 160, 140);
constexpr ImU32 kFarMark = IM_COL32(255, 255, 255, 50);  // a mark the shown move reaches by no child
constexpr ImU32 kForbiddenCross = IM_COL32(220, 0, 0, 255);
constexpr ImU32 kWinningRing = IM_COL32(230, 0, 0, 255);

// [SECTION] Pointer

TEST(BoardPointer, APrimaryClickPlaysAtTheNearestPoint) {
  struct Case {
    const char* name;
    float dx, dy;  // in cells from H8's centre
    std::vector<Point> moves;
  };
  const Case cases[] = {
      {"on the point", 0.0f, 0.0f, line({{7, 7}})},
      {"off centre, still nearest", 0.3f, -0.3f, line({{7, 7}})},
      // Exact halves are checked on plain numbers in the geometry tests: ImGui floors the
      // pointer to whole points, and the square's side here is not exact in binary.
      {"past halfway to the right", 0.55f, 0.0f, line({{8, 7}})},
      {"past halfway down", 0.0f, 0.55f, line({{7, 8}})},
      {"short of halfway up", 0.0f, -0.45f, line({{7, 7}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    settle(ui);
    const ImVec2 h8 = centre_of(ui, 7, 7);
    const float cell = board_square(ui).cell();
    ui.click_at(ImVec2(h8.x + c.dx * cell, h8.y + c.dy * cell));
    EXPECT_EQ(ui.app.nav.board.moves(), c.moves);
  }
}

TEST(BoardPointer, TheMarginCountsOnlyWithinHalfACellOfTheOuterLines) {
  UiHarness ui;
  settle(ui);
  const BoardSquare square = board_square(ui);
  const float c = square.cell();
  ui.click_at(ImVec2(square.left + 0.6f * c, square.bottom() - 0.6f * c));
  EXPECT_EQ(ui.app.nav.board.moves(), line({{0, 14}}));
  ui.click_at(ImVec2(square.left + 0.4f * c, square.top + 8.0f * c));
  ui.click_at(ImVec2(square.left + 8.0f * c, square.bottom() - 0.3f * c));
  EXPECT_EQ(ui.app.nav.board.moves(), line({{0, 14}}));
}

TEST(BoardPointer, ADragFromTheSquarePlaysOnceWhereItIsRecognised) {
  UiHarness ui;
  settle(ui);
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = centre_of(ui, 7, 7);
  ui.frame();
  io.MouseDown[0] = true;
  ui.frame();
  io.MousePos = centre_of(ui, 9, 7);  // far beyond the drag threshold
  ui.frame();
  EXPECT_EQ(ui.app.nav.board.moves(), line({{9, 7}}));
  io.MousePos = centre_of(ui, 11, 7);
  ui.frame();
  io.MouseDown[0] = false;
  ui.frame();
  EXPECT_EQ(ui.app.nav.board.moves(), line({{9, 7}}));  // no second move, and no click on release
}

TEST(BoardPointer, CtrlClickOrTextEditModeOpensTheBoardTextWindowPrefilled) {
  struct Case {
    const char* name;
    bool ctrl;
    bool text_edit_mode;
  };
  for (const Case& c : {Case{"Ctrl", true, false}, Case{"text edit mode", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    settle(ui);
    ViewerApp& app = ui.app;
    play_line(app, {{7, 7}});
    app.text_edit.point = {8, 6};  // White's i9 after h8
    app.text_edit.buffer = "old";
    apply_board_text(app);
    app.text_edit.buffer.clear();
    app.text_edit.mode = c.text_edit_mode;
    ui.frame();

    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = c.ctrl;
    ui.click_at(centre_of(ui, 8, 6));
    io.KeyCtrl = false;
    EXPECT_TRUE(app.text_edit.open);
    EXPECT_EQ(app.text_edit.point, (BoardCoord{8, 6}));
    EXPECT_EQ(app.text_edit.buffer, "old");
    EXPECT_EQ(app.nav.board.moves(), line({{7, 7}}));  // nothing played
  }
}

TEST(BoardPointer, ANewerNodeOfThePositionSuppliesThePrefill) {
  UiHarness ui;
  settle(ui);
  ViewerApp& app = ui.app;
  // The position h8 i9 g7 reached twice; its newer node carries the text that is shown.
  play_line(app, {{7, 7}, {8, 6}});
  app.text_edit = {true, {6, 8}, "aa", false};
  apply_board_text(app);
  undo_all(app);
  play_line(app, {{6, 8}, {8, 6}, {7, 7}});  // same stones, other order
  change_tree(app, SetTextChange{true, "bb", {*app.nav.current_node}});
  undo_all(app);
  play_line(app, {{7, 7}, {8, 6}});
  ui.frame();
  ImGui::GetIO().KeyCtrl = true;
  ui.click_at(centre_of(ui, 6, 8));
  ImGui::GetIO().KeyCtrl = false;
  EXPECT_EQ(app.text_edit.buffer, "bb");
}

TEST(BoardPointer, EveryButtonButThePrimaryStepsBackAnywhereInTheWindow) {
  UiHarness ui;
  settle(ui);
  play_line(ui.app, {{7, 7}, {8, 6}, {6, 8}});
  const ImGuiWindow* panel = ImGui::FindWindowByName("##side_panel");
  ASSERT_NE(panel, nullptr);
  ui.click_at(panel->Rect().GetCenter(), ImGuiMouseButton_Right);
  EXPECT_EQ(ui.app.nav.board.moves().size(), 2u);  // one click, one step
  ui.click_at(centre_of(ui, 0, 0), ImGuiMouseButton_Middle);
  EXPECT_EQ(ui.app.nav.board.moves().size(), 1u);
  ui.click_at(ImVec2(5.0f, 5.0f), 3);  // an extra button over the toolbar
  EXPECT_EQ(ui.app.nav.board.moves().size(), 0u);
}

TEST(BoardPointer, AMiddleReleaseTogetherWithAPrimaryReleaseDoesNotStepBack) {
  UiHarness ui;
  settle(ui);
  play_line(ui.app, {{7, 7}});
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(5.0f, 700.0f);
  ui.frame();
  io.MouseDown[0] = io.MouseDown[2] = true;
  ui.frame();
  io.MouseDown[0] = io.MouseDown[2] = false;
  ui.frame();
  EXPECT_EQ(ui.app.nav.board.moves().size(), 1u);
}

TEST(BoardPointer, CapturesSuspendThePointer) {
  struct Case {
    const char* name;
    ExportState state;
    std::size_t moves_after_click;     // a click on an empty point
    std::size_t moves_after_right;     // then a right click
  };
  const Case cases[] = {
      {"GIF frame", export_states::GifWaiting{1, {}}, 1, 1},
      {"region selection", export_states::ImageSelecting{}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    settle(ui);
    play_line(ui.app, {{7, 7}});
    ui.app.exports.state = c.state;
    ui.click_at(centre_of(ui, 3, 3));
    // A region selection may have ended with that click; keep the state under test.
    ui.app.exports.state = c.state;
    EXPECT_EQ(ui.app.nav.board.moves().size(), c.moves_after_click);
    ui.click_at(centre_of(ui, 3, 3), ImGuiMouseButton_Right);
    EXPECT_EQ(ui.app.nav.board.moves().size(), c.moves_after_right);
  }
}

// [SECTION] Drawing

// What a whole-board picture cuts from the window (the crop of the board square) must be
// exactly the pixels the board is drawn in: those its background fill covers (pixel
// centres inside) within the scissor rectangle the OpenGL backend sets from the board's
// clip rectangle (truncating, with y counted from the bottom).
TEST(BoardDrawing, APictureCutsExactlyThePixelsTheBoardIsDrawnIn) {
  struct Case {
    ImVec2 display;
    float pixels_per_point;
  };
  const Case cases[] = {
      {{1000.0f, 800.0f}, 1.0f}, {{1366.0f, 768.0f}, 1.0f}, {{1001.0f, 803.0f}, 1.0f},
      {{1280.0f, 860.0f}, 1.25f}, {{1111.0f, 777.0f}, 1.5f}, {{1280.0f, 860.0f}, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.display.x << "x" << c.display.y << " at " << c.pixels_per_point);
    UiHarness ui(c.display);
    const float s = c.pixels_per_point;
    ImGui::GetIO().DisplayFramebufferScale = ImVec2(s, s);
    settle(ui);
    const ImRect square = ui.controls.at("##board_square");
    const auto fb_width = static_cast<std::uint32_t>(c.display.x * s);
    const auto fb_height = static_cast<std::uint32_t>(c.display.y * s);
    const std::optional<PixelRect> crop =
        crop_to_pixels({square.Min.x, square.Min.y, square.Max.x, square.Max.y}, s, fb_width, fb_height);
    ASSERT_TRUE(crop.has_value());

    const auto covered = [&](float from, float to) {
      return std::pair{static_cast<std::uint32_t>(std::ceil(from * s - 0.5f)),
                       static_cast<std::uint32_t>(std::ceil(to * s - 0.5f))};
    };
    const auto [fill_x0, fill_x1] = covered(square.Min.x, square.Max.x);
    const auto [fill_y0, fill_y1] = covered(square.Min.y, square.Max.y);
    EXPECT_EQ(*crop, (PixelRect{fill_x0, fill_y0, fill_x1, fill_y1}));

    const ImGuiWindow* area = ImGui::FindWindowByName("##board_area");
    const ImDrawCmd* board = nullptr;
    for (const ImDrawCmd& cmd : area->DrawList->CmdBuffer) {
      if (std::abs((cmd.ClipRect.z - cmd.ClipRect.x) - square.GetWidth()) < 1.0f) board = &cmd;
    }
    ASSERT_NE(board, nullptr);
    const ImVec4 clip(board->ClipRect.x * s, board->ClipRect.y * s, board->ClipRect.z * s, board->ClipRect.w * s);
    const auto scissor_x = static_cast<std::uint32_t>(static_cast<int>(clip.x));
    const auto scissor_width = static_cast<std::uint32_t>(static_cast<int>(clip.z - clip.x));
    const auto scissor_bottom_up = static_cast<std::uint32_t>(static_cast<int>(static_cast<float>(fb_height) - clip.w));
    const auto scissor_height = static_cast<std::uint32_t>(static_cast<int>(clip.w - clip.y));
    const std::uint32_t scissor_y = fb_height - scissor_bottom_up - scissor_height;
    EXPECT_EQ(*crop, (PixelRect{scissor_x, scissor_y, scissor_x + scissor_width, scissor_y + scissor_height}));
  }
}

TEST(BoardDrawing, StonesFollowTheLineAndMarksTheSideToMove) {
  UiHarness ui;
  settle(ui);
  ViewerApp& app = ui.app;
  app.settings.stone_shading = false;
  app.settings.show_numbers = false;
  play_line(app, {{7, 7}, {8, 6}, {6, 8}});
  undo_all(app);
  ui.frame();
  EXPECT_EQ(discs_of_colour(ui, kMarkBlackToMove), (Points{{7, 7}}));
  EXPECT_TRUE(discs_of_colour(ui, kMarkWhiteToMove).empty());
  EXPECT_TRUE(discs_of_colour(ui, kBlack).empty());

  play_move(app, 7, 7);
  ui.frame();
  EXPECT_EQ(discs_of_colour(ui, kBlack), (Points{{7, 7}}));
  // The reply is stored once; its mirror images reach the same position, and look apart,
  // since a click there adds a move instead of walking into the stored line.
  EXPECT_EQ(discs_of_colour(ui, kMarkWhiteToMove), (Points{{8, 6}}));
  EXPECT_EQ(discs_of_colour(ui, kFarMark), (Points{{6, 6}, {6, 8}, {8, 8}}));
  EXPECT_TRUE(discs_of_colour(ui, kMarkBlackToMove).empty());

  play_move(app, 8, 6);
  play_move(app, 6, 8);
  ui.frame();
  EXPECT_EQ(discs_of_colour(ui, kBlack), (Points{{7, 7}, {6, 8}}));
  // A white stone is a white disc in a black ring.
  EXPECT_EQ(discs_of_colour(ui, kWhite), (Points{{8, 6}}));

  app.settings.show_branches = false;
  undo_one(app);
  ui.frame();
  EXPECT_TRUE(discs_of_colour(ui, kMarkBlackToMove).empty());
}

// A move the library marks gets a small sign in the top right corner of its point, on
// every point that reaches its position (mirror images too), and nowhere else.
TEST(BoardDrawing, AMarkedMoveShowsASignInItsCorner) {
  UiHarness ui;
  settle(ui);
  ViewerApp& app = ui.app;
  play_line(app, {{7, 7}, {8, 8}});
  undo_one(app);
  play_move(app, 7, 9);
  undo_one(app);
  const NodeIndex marked = *app.document.tree.find_child(*app.nav.current_node, 8, 8);
  make_more(app.document.tree, [&](RecordTreeBuilder& made) { made.nodes()[marked].flags = kNodeMarked; });
  ui.frame();

  constexpr ImU32 kSign = IM_COL32(230, 120, 0, 255);
  const ImGuiWindow* window = ImGui::FindWindowByName("##board_area");
  const BoardSquare square = board_square(ui);
  Points signed_points;
  for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
    if (v.col != kSign) continue;
    const std::optional<BoardCoord> point = point_under_pointer(square, v.pos.x, v.pos.y);
    ASSERT_TRUE(point);
    const ScreenPoint centre = point_centre(square, point->x, point->y);
    EXPECT_GT(v.pos.x - centre.x, 0.2f * square.cell());
    EXPECT_GT(centre.y - v.pos.y, 0.2f * square.cell());
    signed_points.insert({point->x, point->y});
  }
  EXPECT_EQ(signed_points, (Points{{6, 6}, {8, 6}, {6, 8}, {8, 8}}));
  // i9 and h6 are the children; their three mirror images each are far marks, h6's without signs.
  EXPECT_EQ(discs_of_colour(ui, kMarkWhiteToMove).size(), 2u);
  EXPECT_EQ(discs_of_colour(ui, kFarMark).size(), 6u);
}

TEST(BoardDrawing, ShadedStonesUseTheirGreyLevelsAndRings) {
  UiHarness ui;
  settle(ui);
  play_line(ui.app, {{7, 7}, {8, 6}});
  ui.frame();
  EXPECT_EQ(discs_of_colour(ui, IM_COL32(0, 0, 0, 255)), (Points{{7, 7}}));        // the outer black disc
  EXPECT_EQ(discs_of_colour(ui, IM_COL32(30, 30, 30, 255), true), (Points{{7, 7}}));     // its ring
  EXPECT_EQ(discs_of_colour(ui, IM_COL32(204, 204, 204, 255)), (Points{{8, 6}}));  // the outer white disc
  EXPECT_EQ(discs_of_colour(ui, IM_COL32(180, 180, 180, 255), true), (Points{{8, 6}}));
  EXPECT_TRUE(has_vertex_of_colour(IM_COL32(100, 100, 100, 255)));  // Black's last visible disc, k = 29
}

TEST(BoardDrawing, AGifFrameShowsAPrefixWithoutMarks) {
  UiHarness ui;
  settle(ui);
  ViewerApp& app = ui.app;
  app.settings.stone_shading = false;
  play_line(app, {{7, 7}, {8, 6}, {6, 8}});
  undo_one(app);
  app.exports.state = export_states::GifWaiting{1, {}};
  ui.frame();
  EXPECT_EQ(discs_of_colour(ui, kBlack), (Points{{7, 7}}));
  EXPECT_TRUE(discs_of_colour(ui, kWhite).empty());
  EXPECT_TRUE(discs_of_colour(ui, kMarkWhiteToMove).empty());
  EXPECT_TRUE(discs_of_colour(ui, kMarkBlackToMove).empty());
}

TEST(BoardDrawing, LabelsAndCountsFollowTheirSwitches) {
  UiHarness ui;
  settle(ui);
  ViewerApp& app = ui.app;
  app.settings.text_encoding = TextEncoding::UTF8;
  play_line(app, {{7, 7}, {8, 6}});
  undo_all(app);
  app.text_edit = {false, {7, 7}, "天", false};
  apply_board_text(app);
  constexpr ImWchar kLabelChar = 0x5929;  // 天
  constexpr ImU32 kRed = IM_COL32(255, 0, 0, 255);

  app.settings.show_branch_text = false;
  ui.frame();
  EXPECT_FALSE(ui.fonts.glyphs().contains(kLabelChar));
  EXPECT_TRUE(has_vertex_of_colour(kRed));  // the most explored count

  app.settings.show_branch_text = true;
  app.settings.top_branch_highlight_count = 0;
  ui.frame();
  EXPECT_TRUE(ui.fonts.glyphs().contains(kLabelChar));
  EXPECT_FALSE(has_vertex_of_colour(kRed));
}

// [SECTION] Drawing the rules

// h8 i8 j10 j9 for Black, White in the corners: j8 would make two threes.
constexpr std::initializer_list<std::pair<int, int>> kDoubleThreeLine = {{7, 7}, {0, 0}, {8, 7}, {0, 14},
                                                                          {9, 5}, {14, 0}, {9, 6}, {14, 14}};

TEST(BoardDrawing, ForbiddenPointsGetACrossWhileBlackIsToMoveAndTheOptionIsOn) {
  UiHarness ui;
  settle(ui);
  ViewerApp& app = ui.app;
  play_line(app, kDoubleThreeLine);
  ui.frame();
  EXPECT_EQ(points_with_colour_near_centre(ui, kForbiddenCross), (Points{{9, 7}}));

  app.options.show_forbidden_points = false;
  ui.frame();
  EXPECT_TRUE(points_with_colour_near_centre(ui, kForbiddenCross).empty());

  app.options.show_forbidden_points = true;
  play_move(app, 2, 12);
  ui.frame();
  EXPECT_TRUE(points_with_colour_near_centre(ui, kForbiddenCross).empty()) << "White is to move";

  undo_one(app);
  app.exports.state = export_states::ImageCapture{};
  ui.frame();
  app.exports.state = export_states::Idle{};
  EXPECT_TRUE(points_with_colour_near_centre(ui, kForbiddenCross).empty()) << "a picture shows no crosses";
}

TEST(BoardDrawing, AMarkOnAForbiddenPointKeepsItsLabelAndCountOverTheCross) {
  UiHarness ui;
  settle(ui);
  ViewerApp& app = ui.app;
  app.settings.text_encoding = TextEncoding::UTF8;
  play_line(app, kDoubleThreeLine);
  play_line(app, {{9, 7}, {2, 2}});  // the forbidden move is in the record, with a reply
  undo_one(app);
  undo_one(app);
  app.text_edit = {false, {9, 7}, "天", false};
  apply_board_text(app);
  ui.frame();

  EXPECT_EQ(discs_of_colour(ui, kMarkBlackToMove), (Points{{9, 7}}));
  EXPECT_EQ(points_with_colour_near_centre(ui, kForbiddenCross), (Points{{9, 7}}));
  EXPECT_TRUE(ui.fonts.glyphs().contains(0x5929));  // 天, the label
  // The texts come after the cross, so they are painted over it.
  const ImGuiWindow* window = ImGui::FindWindowByName("##board_area");
  const ImVec2 white_pixel = ImGui::GetIO().Fonts->TexUvWhitePixel;
  std::size_t last_cross = 0, last_text = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(window->DrawList->VtxBuffer.Size); ++i) {
    const ImDrawVert& v = window->DrawList->VtxBuffer[static_cast<int>(i)];
    if (v.col == kForbiddenCross) last_cross = i;
    if (v.col == kBlack && (v.uv.x != white_pixel.x || v.uv.y != white_pixel.y)) last_text = i;
  }
  EXPECT_GT(last_text, last_cross);
  EXPECT_TRUE(has_vertex_of_colour(IM_COL32(255, 0, 0, 255))) << "the count, the only one, is highlighted";
}

// The lines under the board keep their room: the board stays where it is as the opening's
// name comes with the third stone and goes with it.
TEST(BoardDrawing, TheBoardStaysWhileTheOpeningsNameComesAndGoes) {
  UiHarness ui;
  ui.app.document.name = "line.lib";
  play_line(ui.app, {{7, 7}, {8, 8}});
  // A message too long to go beside the file's line takes a line of its own.
  report(ui.app, "Opened a library whose name and outcome take a line of their own under the file's", true);
  ui.frames(2);
  const ImRect without_name = ui.controls.at("##board_square");
  play_move(ui.app, 9, 9);
  ui.frames(2);
  EXPECT_FALSE(rules_on_board(ui.app).status.empty()) << "the third stone names the opening";
  const auto same = [](const ImRect& a, const ImRect& b) {
    return a.Min.x == b.Min.x && a.Min.y == b.Min.y && a.Max.x == b.Max.x && a.Max.y == b.Max.y;
  };
  EXPECT_TRUE(same(ui.controls.at("##board_square"), without_name));
  undo_one(ui.app);
  ui.frames(2);
  EXPECT_TRUE(same(ui.controls.at("##board_square"), without_name));
}

// At small sizes the record panel gives way so the board takes the height it has: its
// labels and counts then keep a readable size.
TEST(BoardDrawing, APanelTooWideForASmallBoardGivesWay) {
  UiHarness ui(ImVec2(800.0f, 600.0f));
  apply_content_scale(ui.ui, 1.5f);
  ui.frames(4);
  const ImGuiWindow* panel = ImGui::FindWindowByName("##side_panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_LT(panel->Size.x, ui.ui.px(280.0f)) << "the panel's usual width";
  const ImRect board = ui.controls.at("##board_square");
  // The board as high as the room under the toolbar and above the status lines allows.
  EXPECT_GE(board.GetWidth(), kBoardSideShare * board_room_height(600.0f - ui.ui.panels.top_height, ui.ui) - 2.0f);
  EXPECT_EQ(ui.ui.panels.side_width, ui.ui.px(280.0f)) << "the width the user chose is kept for a larger window";
}

TEST(BoardDrawing, TheWinningStonesAreRingedAndTheLineUnderTheBoardSaysWhoWon) {
  UiHarness ui;
  settle(ui);
  ViewerApp& app = ui.app;
  app.settings.ui_language = UiLanguage::Japanese;
  play_line(app, {{3, 7}, {3, 0}, {4, 7}, {4, 0}, {5, 7}, {5, 0}, {6, 7}, {6, 0}});
  ui.frame();
  EXPECT_TRUE(discs_of_colour(ui, kWinningRing, true).empty());
  EXPECT_FALSE(ui.fonts.glyphs().contains(0x52DD));  // 勝

  play_move(app, 7, 7);
  ui.frame();
  EXPECT_EQ(discs_of_colour(ui, kWinningRing, true), (Points{{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}}));
  EXPECT_TRUE(ui.fonts.glyphs().contains(0x52DD)) << "黒の勝ち under the board";
}

}  // namespace
}  // namespace morvane::testing

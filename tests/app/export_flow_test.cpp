#include "app/export_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/export_test_images.h"
#include "app/viewer_app.h"

namespace morvane {
namespace {

using namespace export_states;
using test_images::pixel;
using test_images::position_coded;

struct FakeHost : CaptureHost {
  int screenshots = 0;
  int repaints = 0;
  void request_screenshot() override { ++screenshots; }
  void request_repaint() override { ++repaints; }
};

constexpr ScreenRect kBoardSquare{20, 30, 120, 130};

PointerInput at(float x, float y) { return {false, false, false, ScreenPoint{x, y}}; }
PointerInput press_at(float x, float y) { return {false, true, false, ScreenPoint{x, y}}; }
PointerInput release_at(float x, float y) { return {false, false, true, ScreenPoint{x, y}}; }
PointerInput escape() { return {true, false, false, std::nullopt}; }
PointerInput outside() { return {}; }
PointerInput release_outside() { return {false, false, true, std::nullopt}; }

ViewerApp app_with_moves(int moves) {
  ViewerApp app;
  for (int i = 0; i < moves; ++i) app.nav.board.play(i, 7);
  return app;
}

// [SECTION] Region selection and the capture step

TEST(CaptureStep, RegionSelectionFollowsThePointer) {
  struct Case {
    const char* what;
    ExportState start;
    std::vector<PointerInput> frames;
    ExportState expected;
    int screenshots;
  };
  const Case cases[] = {
      {"escape before the drag", ImageSelecting{}, {escape()}, Idle{}, 0},
      {"escape during the drag", ImageSelecting{}, {press_at(5, 5), at(50, 50), escape()}, Idle{}, 0},
      {"escape cancels a GIF selection", GifSelecting{}, {press_at(5, 5), escape()}, Idle{}, 0},
      {"a drag finishes on release and asks for the screenshot at once",
       ImageSelecting{}, {press_at(10, 20), at(30, 40), release_at(60, 70)}, ImageWaiting{{10, 20, 60, 70}}, 1},
      {"a drag from lower right to upper left gives the same rectangle",
       ImageSelecting{}, {press_at(60, 70), at(30, 40), release_at(10, 20)}, ImageWaiting{{10, 20, 60, 70}}, 1},
      {"a later press starts again", ImageSelecting{},
       {press_at(1, 1), at(9, 9), press_at(40, 40), release_at(50, 45)}, ImageWaiting{{40, 40, 50, 45}}, 1},
      {"a release before any press keeps waiting for the start", ImageSelecting{},
       {release_at(10, 10), at(20, 20)}, ImageSelecting{}, 0},
      {"the pointer outside keeps the last rectangle", ImageSelecting{},
       {press_at(10, 10), at(30, 30), outside()},
       ImageSelecting{ScreenPoint{10, 10}, ScreenRect{10, 10, 30, 30}}, 0},
      {"a release outside finishes with the last rectangle", ImageSelecting{},
       {press_at(10, 10), at(30, 35), outside(), release_outside()}, ImageWaiting{{10, 10, 30, 35}}, 1},
      {"a release outside with no rectangle yet cancels",
       ImageSelecting{ScreenPoint{10, 10}, std::nullopt}, {release_outside()}, Idle{}, 0},
      {"a GIF selection outside with no rectangle yet cancels",
       GifSelecting{ScreenPoint{10, 10}, std::nullopt}, {release_outside()}, Idle{}, 0},
      {"a press and release in one frame gives an empty rectangle that still waits", ImageSelecting{},
       {{false, true, true, ScreenPoint{25, 25}}}, ImageWaiting{{25, 25, 25, 25}}, 1},
      {"the whole board becomes the board square", ImageWholeBoard{}, {outside()}, ImageWaiting{kBoardSquare}, 1},
      {"a waiting capture asks for nothing more", ImageWaiting{{1, 2, 3, 4}}, {at(5, 5), at(6, 6)},
       ImageWaiting{{1, 2, 3, 4}}, 0},
      {"nothing happens while idle", Idle{}, {press_at(1, 1), release_at(1, 1)}, Idle{}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerApp app;
    FakeHost host;
    app.exports.state = c.start;
    for (const PointerInput& input : c.frames) run_capture_step(app, kBoardSquare, input, host);
    EXPECT_EQ(app.exports.state, c.expected) << "state " << app.exports.state.index();
    EXPECT_EQ(host.screenshots, c.screenshots);
  }
}

TEST(CaptureStep, ShowsCrosshairUntilTheStartAndTheOutlineAfter) {
  ViewerApp app;
  FakeHost host;
  start_region_image(app);
  SelectionView view = run_capture_step(app, kBoardSquare, at(5, 5), host);
  EXPECT_TRUE(view.crosshair);
  EXPECT_FALSE(view.outline);

  view = run_capture_step(app, kBoardSquare, press_at(50, 60), host);
  EXPECT_FALSE(view.crosshair);
  EXPECT_EQ(view.outline, (ScreenRect{50, 60, 50, 60}));

  view = run_capture_step(app, kBoardSquare, at(20, 90), host);
  EXPECT_EQ(view.outline, (ScreenRect{20, 60, 50, 90}));

  view = run_capture_step(app, kBoardSquare, outside(), host);
  EXPECT_FALSE(view.crosshair);
  EXPECT_FALSE(view.outline);
}

TEST(CaptureStep, OnlyACaptureThatGoesOnByItselfKeepsTheWindowDrawing) {
  struct Case {
    const char* name;
    ExportState state;
    bool needs_frames;
  };
  const ScreenRect rect{1, 2, 30, 40};
  const Case cases[] = {
      {"idle", Idle{}, false},
      {"picture selection before the press", ImageSelecting{}, false},
      {"picture selection pressed, not dragged", ImageSelecting{ScreenPoint{5, 5}, ScreenRect{5, 5, 5, 5}}, false},
      {"GIF selection before the press", GifSelecting{}, false},
      {"GIF selection pressed, not dragged", GifSelecting{ScreenPoint{5, 5}, ScreenRect{5, 5, 5, 5}}, false},
      {"whole-board picture", ImageWholeBoard{}, true},
      {"picture to capture", ImageCapture{rect}, true},
      {"picture awaiting its screenshot", ImageWaiting{rect}, true},
      {"whole-board GIF", GifWholeBoard{}, true},
      {"GIF frame to capture", GifCapture{1, rect}, true},
      {"GIF frame awaiting its screenshot", GifWaiting{1, rect}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(capture_needs_frames(c.state), c.needs_frames);
  }
}

TEST(EntryPoints, OverwriteAnyCaptureAndTheGifButtonsDropCollectedFrames) {
  const ExportState running[] = {GifWaiting{3, {1, 2, 3, 4}}, ImageSelecting{ScreenPoint{1, 1}, std::nullopt},
                                 ImageWaiting{{0, 0, 5, 5}}, Idle{}};
  for (const ExportState& before : running) {
    SCOPED_TRACE(before.index());
    ViewerApp app;
    app.exports.gif_frames.push_back(position_coded(2, 2));
    app.exports.state = before;
    start_board_image(app);
    EXPECT_EQ(app.exports.state, ExportState{ImageWholeBoard{}});
    app.exports.state = before;
    start_region_image(app);
    EXPECT_EQ(app.exports.state, ExportState{ImageSelecting{}});
    EXPECT_EQ(app.exports.gif_frames.size(), 1u);
    app.exports.state = before;
    start_region_gif(app);
    EXPECT_EQ(app.exports.state, ExportState{GifSelecting{}});
    EXPECT_TRUE(app.exports.gif_frames.empty());
    app.exports.gif_frames.push_back(position_coded(2, 2));
    app.exports.state = before;
    start_board_gif(app);
    EXPECT_EQ(app.exports.state, ExportState{GifWholeBoard{}});
    EXPECT_TRUE(app.exports.gif_frames.empty());
  }
}

TEST(EntryPoints, GifButtonEndsTheAnimationAtTheLastMoveOnTheBoard) {
  ViewerApp app = app_with_moves(4);
  open_gif_settings(app);
  EXPECT_TRUE(app.exports.gif_window);
  EXPECT_EQ(app.exports.gif.gif_last_move, 4u);
  app.nav.board.take_back();
  open_gif_settings(app);
  EXPECT_EQ(app.exports.gif.gif_last_move, 3u);
  ViewerApp empty;
  open_gif_settings(empty);
  EXPECT_EQ(empty.exports.gif.gif_last_move, 0u);
}

// [SECTION] Screenshots

TEST(OnScreenshot, CutsThePictureOutAndReturnsToIdle) {
  ViewerApp app;
  FakeHost host;
  app.exports.state = ImageWaiting{{10, 5, 30, 25}};
  const auto save = on_screenshot(app, position_coded(100, 80), 1.5f, host);
  ASSERT_TRUE(save);
  const auto* png = std::get_if<PngSave>(&*save);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->image.width, 30u);
  EXPECT_EQ(png->image.height, 30u);
  EXPECT_EQ(pixel(png->image, 0, 0).r, 15);
  EXPECT_EQ(pixel(png->image, 0, 0).g, 8);  // 7.5 rounds up
  EXPECT_EQ(app.exports.state, ExportState{Idle{}});
}

TEST(OnScreenshot, AnEmptyCropOrNoWaitingCaptureChangesNothing) {
  struct Case {
    const char* what;
    ExportState state;
  };
  const Case cases[] = {
      {"picture of a point", ImageWaiting{{25, 25, 25, 25}}},
      {"picture beside the window", ImageWaiting{{500, 0, 600, 10}}},
      {"GIF frame beside the window", GifWaiting{2, {0, 500, 10, 600}}},
      {"idle", Idle{}},
      {"selecting", ImageSelecting{ScreenPoint{1, 1}, ScreenRect{1, 1, 5, 5}}},
      {"capture requested but not sent", ImageCapture{{0, 0, 5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerApp app = app_with_moves(3);
    FakeHost host;
    app.exports.state = c.state;
    EXPECT_FALSE(on_screenshot(app, position_coded(100, 100), 1.0f, host));
    EXPECT_EQ(app.exports.state, c.state);
    EXPECT_TRUE(app.exports.gif_frames.empty());
    EXPECT_EQ(host.repaints, 0);
  }
}

TEST(OnScreenshot, IgnoresAMalformedImage) {
  ViewerApp app;
  FakeHost host;
  app.exports.state = ImageWaiting{{0, 0, 5, 5}};
  CapturedImage broken = position_coded(10, 10);
  broken.rgba.resize(17);
  EXPECT_FALSE(on_screenshot(app, broken, 1.0f, host));
  EXPECT_EQ(app.exports.state, (ExportState{ImageWaiting{{0, 0, 5, 5}}}));
}

// [SECTION] GIF capture from start to finish

// Drives a GIF capture, answering each screenshot request with a picture; returns the
// move counts the board showed in each captured frame.
std::vector<std::size_t> capture_gif(ViewerApp& app, FakeHost& host, std::optional<SaveRequest>& save,
                                     std::vector<CapturedImage> screens = {}) {
  std::vector<std::size_t> shown;
  for (int frame = 0; frame < 100 && !save; ++frame) {
    const int asked = host.screenshots;
    run_capture_step(app, kBoardSquare, at(0, 0), host);
    if (host.screenshots == asked) continue;
    // The screenshot shows the next frame, drawn in capture mode.
    shown.push_back(gif_capture_move_count(app).value());
    const CapturedImage screen = screens.empty() ? position_coded(200, 200) : screens[shown.size() - 1];
    save = on_screenshot(app, screen, 1.0f, host);
  }
  return shown;
}

TEST(GifCapture, TakesOneFramePerMoveCount) {
  struct Case {
    const char* what;
    int moves;
    std::uint64_t first, last;
    std::vector<std::size_t> shown;
  };
  const Case cases[] = {
      {"moves 1 to 3 of 5", 5, 1, 3, {1, 2, 3}},
      {"from the empty board", 3, 0, 2, {0, 1, 2}},
      {"first and last equal", 5, 4, 4, {4}},
      {"last past the board stops at its last move", 3, 2, 225, {2, 3}},
      {"first past the board gives one frame of the whole line", 3, 9, 225, {3}},
      {"empty board", 0, 1, 225, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerApp app = app_with_moves(c.moves);
    app.exports.gif.gif_first_move = c.first;
    app.exports.gif.gif_last_move = c.last;
    FakeHost host;
    start_board_gif(app);
    std::optional<SaveRequest> save;
    EXPECT_EQ(capture_gif(app, host, save), c.shown);
    ASSERT_TRUE(save);
    const auto* gif = std::get_if<GifSave>(&*save);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->job.frames.size(), c.shown.size());
    EXPECT_EQ(app.exports.state, ExportState{Idle{}});
    EXPECT_TRUE(app.exports.gif_frames.empty());
    EXPECT_FALSE(gif_capture_move_count(app));
  }
}

TEST(GifCapture, RequestsRepaintsWhileCapturingAndCarriesTheTiming) {
  ViewerApp app = app_with_moves(2);
  app.exports.gif.gif_interval = 0.5f;
  app.exports.gif.gif_first_hold = 0.25f;
  app.exports.gif.gif_last_hold = 3.0f;
  FakeHost host;
  start_region_gif(app);
  run_capture_step(app, kBoardSquare, press_at(10, 10), host);
  EXPECT_EQ(host.repaints, 0);
  run_capture_step(app, kBoardSquare, release_at(60, 60), host);
  EXPECT_EQ(app.exports.state, (ExportState{GifWaiting{1, {10, 10, 60, 60}}}));
  EXPECT_EQ(host.screenshots, 1);
  const int repaints = host.repaints;
  EXPECT_GE(repaints, 1);
  run_capture_step(app, kBoardSquare, at(0, 0), host);  // still waiting: frames keep coming
  EXPECT_EQ(host.repaints, repaints + 1);
  EXPECT_EQ(host.screenshots, 1);

  std::optional<SaveRequest> save = on_screenshot(app, position_coded(200, 200), 1.0f, host);
  EXPECT_FALSE(save);
  capture_gif(app, host, save);
  ASSERT_TRUE(save);
  const GifJob& job = std::get<GifSave>(*save).job;
  EXPECT_EQ(job.frames.size(), 2u);
  EXPECT_EQ(job.frames[0].width, 50u);
  EXPECT_EQ(job.timing.interval, 0.5f);
  EXPECT_EQ(job.timing.first_hold, 0.25f);
  EXPECT_EQ(job.timing.last_hold, 3.0f);
}

TEST(GifCapture, LaterFramesTakeTheFirstFramesSize) {
  ViewerApp app = app_with_moves(3);
  FakeHost host;
  start_board_gif(app);
  std::optional<SaveRequest> save;
  // The window shrinks and then grows during the capture.
  capture_gif(app, host, save, {position_coded(300, 300), position_coded(100, 90), position_coded(250, 400)});
  ASSERT_TRUE(save);
  const auto& frames = std::get<GifSave>(*save).job.frames;
  ASSERT_EQ(frames.size(), 3u);
  for (const CapturedImage& frame : frames) {
    EXPECT_EQ(frame.width, 100u);
    EXPECT_EQ(frame.height, 100u);
  }
  // The second frame is the 80 x 60 board-square remainder of the 100 x 90 screen, scaled.
  EXPECT_EQ(pixel(frames[1], 99, 0).r, 99);
  EXPECT_EQ(pixel(frames[1], 0, 99).g, 89);
}

TEST(GifNumbering, NumbersStonesFromTheChosenMove) {
  struct Case {
    std::uint64_t from_move, first_number, stone;
    std::optional<std::uint64_t> number;
  };
  const Case cases[] = {
      {5, 1, 4, std::nullopt}, {5, 1, 1, std::nullopt}, {5, 1, 5, 1}, {5, 1, 6, 2},
      {1, 1, 1, 1},            {1, 10, 3, 12},          {3, 1000, 3, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from_move << " first " << c.first_number << " stone " << c.stone);
    GifSettings settings;
    settings.gif_number_from_move = c.from_move;
    settings.gif_first_number = c.first_number;
    EXPECT_EQ(gif_move_number(c.stone, settings), c.number);
  }
}

TEST(GifCapture, BoardShowsTheCounterCappedAtTheMovesOnTheBoard) {
  ViewerApp app = app_with_moves(4);
  EXPECT_FALSE(gif_capture_move_count(app));
  app.exports.state = GifCapture{2, {}};
  EXPECT_EQ(gif_capture_move_count(app), 2u);
  app.exports.state = GifWaiting{9, {}};
  EXPECT_EQ(gif_capture_move_count(app), 4u);
  app.exports.state = ImageWaiting{};
  EXPECT_FALSE(gif_capture_move_count(app));
}

}  // namespace
}  // namespace morvane

// Picture and GIF export as the user drives it, headless: the toolbar and GIF window
// start a capture, the board view advances it, a stand-in for the OpenGL read-back
// supplies the screenshots, and the fake desktop answers the save dialog.

#include <gif_lib.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>

#include "app/export_gif.h"
#include "ui/export_screenshot.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

using namespace export_states;

// A screen whose pixels say where they are: red = x / cell, green = y / cell.
CapturedImage coded_screen(int width, int height, int cell = 8) {
  CapturedImage image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  image.rgba.resize(std::size_t{image.width} * image.height * 4);
  std::uint8_t* p = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 4) {
      p[0] = static_cast<std::uint8_t>(x / cell);
      p[1] = static_cast<std::uint8_t>(y / cell);
      p[2] = 90;
      p[3] = 0xFF;
    }
  }
  return image;
}

// The harness with a window of 1000 x 800 points drawn at two pixels per point.
struct ExportHarness {
  // Screens coded in cells of `cell` pixels; large cells keep a GIF frame within 256
  // colours, so it is written without the (slow) quantiser.
  explicit ExportHarness(int cell_size = 8) : cell(cell_size) {
    ImGui::GetIO().DisplayFramebufferScale = ImVec2(2.0f, 2.0f);
    ui.ui.screenshots = &grabber;
  }
  ~ExportHarness() { ui.ui.screenshots = nullptr; }

  // Each frame rendered, then read back if a screenshot is due.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      ui.frame();
      grabber.after_render(2000, 1600);
    }
  }

  UiHarness ui;
  int cell;
  int reads = 0;
  ScreenshotGrabber grabber{[this](int w, int h) {
    ++reads;
    return coded_screen(w, h, cell);
  }};
};

TEST(ScreenshotGrabber, ReadsTheFrameAfterTheRequestAndHandsItOverOnce) {
  int reads = 0;
  ScreenshotGrabber grabber([&](int w, int h) {
    ++reads;
    return coded_screen(w, h);
  });
  EXPECT_FALSE(grabber.wants_frames());
  grabber.request_screenshot();
  grabber.after_render(16, 8);  // the frame that asked may still show the selection outline
  EXPECT_EQ(reads, 0);
  EXPECT_FALSE(grabber.take_image());
  EXPECT_TRUE(grabber.wants_frames());
  grabber.after_render(16, 8);
  EXPECT_EQ(reads, 1);
  const auto image = grabber.take_image();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 16u);
  EXPECT_FALSE(grabber.take_image());
  grabber.after_render(16, 8);
  EXPECT_EQ(reads, 1);
  EXPECT_FALSE(grabber.wants_frames());
}

TEST(ExportUi, WholeBoardPictureIsCutInPhysicalPixelsAndSaved) {
  ExportHarness h;
  play_move(h.ui.app, 7, 7);
  const auto path = h.ui.settings_dir / "board.png";
  h.ui.desktop.answers.push_back(path);
  h.ui.click("image_menu");
  h.ui.click("image_whole_board");
  h.frames(4);

  EXPECT_EQ(h.reads, 1);
  EXPECT_TRUE(std::holds_alternative<Idle>(h.ui.app.exports.state));
  ASSERT_EQ(h.ui.desktop.requests.size(), 1u);
  const DialogRequest& dialog = h.ui.desktop.requests[0];
  EXPECT_TRUE(dialog.saving);
  EXPECT_EQ(dialog.default_name, "renju_board.png");
  ASSERT_EQ(dialog.filters.size(), 1u);
  EXPECT_EQ(dialog.filters[0].name, "PNG Image");
  EXPECT_EQ(dialog.filters[0].extensions, std::vector<std::string>{"png"});
  EXPECT_EQ(dialog.folder, "");
  EXPECT_EQ(h.ui.app.options.picture_folder, utf8_from_path(h.ui.settings_dir));

  ASSERT_TRUE(h.ui.controls.contains("##board_square"));
  const ImRect square = h.ui.controls.at("##board_square");
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(path.string().c_str(), &width, &height, &channels, 4),
                                                         stbi_image_free);
  ASSERT_NE(pixels, nullptr);
  EXPECT_NEAR(width, 2.0f * square.GetWidth(), 1.0f);
  EXPECT_NEAR(height, 2.0f * square.GetHeight(), 1.0f);
  // The top left pixel is the square's corner on the screen.
  EXPECT_NEAR(pixels.get()[0], 2.0f * square.Min.x / 8.0f, 1.0f);
  EXPECT_NEAR(pixels.get()[1], 2.0f * square.Min.y / 8.0f, 1.0f);
}

// The first picture's dialog starts beside the open file; later ones where the last went.
TEST(ExportUi, PictureDialogsStartInTheDocumentsFolderThenInTheLastOnesFolder) {
  ExportHarness h;
  const auto records = h.ui.settings_dir / "records";
  const auto pictures = h.ui.settings_dir / "pictures";
  std::filesystem::create_directories(records);
  std::filesystem::create_directories(pictures);
  h.ui.app.document.path = records / "game.lib";
  play_move(h.ui.app, 7, 7);
  for (int picture = 0; picture < 2; ++picture) {
    h.ui.desktop.answers.push_back(pictures / ("board" + std::to_string(picture) + ".png"));
    h.ui.click("image_menu");
    h.ui.click("image_whole_board");
    h.frames(4);
  }
  ASSERT_EQ(h.ui.desktop.requests.size(), 2u);
  EXPECT_EQ(h.ui.desktop.requests[0].folder, records);
  EXPECT_EQ(h.ui.desktop.requests[1].folder, pictures);
}

TEST(ExportUi, GifWindowKeepsItsValuesInRangeAndItsButtonsStartACapture) {
  ExportHarness h;
  play_move(h.ui.app, 7, 7);
  play_move(h.ui.app, 8, 7);
  h.ui.click("gif");
  ASSERT_TRUE(h.ui.app.exports.gif_window);
  GifSettings& gif = h.ui.app.exports.gif;
  gif.gif_first_move = 50;
  gif.gif_number_from_move = 0;
  gif.gif_first_number = 5000;
  gif.gif_interval = 0.01f;
  gif.gif_last_hold = 60.0f;
  h.frames(1);
  EXPECT_EQ(gif.gif_first_move, 2u);
  EXPECT_EQ(gif.gif_last_move, 2u);
  EXPECT_EQ(gif.gif_number_from_move, 1u);
  EXPECT_EQ(gif.gif_first_number, 1000u);
  EXPECT_FLOAT_EQ(gif.gif_interval, 0.1f);
  EXPECT_FLOAT_EQ(gif.gif_last_hold, 10.0f);

  h.ui.app.exports.gif_frames.push_back(coded_screen(2, 2));  // left over from an abandoned capture
  h.ui.click("gif_save_range");
  EXPECT_FALSE(h.ui.app.exports.gif_window);
  EXPECT_TRUE(std::holds_alternative<GifSelecting>(h.ui.app.exports.state));
  EXPECT_TRUE(h.ui.app.exports.gif_frames.empty());
  h.ui.keys.escape_presses = 1;
  h.frames(1);
  EXPECT_TRUE(std::holds_alternative<Idle>(h.ui.app.exports.state));
  EXPECT_EQ(h.reads, 0);
}

TEST(ExportUi, WholeBoardGifCapturesEachMoveCountAndWritesTheFile) {
  ExportHarness h(128);
  play_move(h.ui.app, 7, 7);
  play_move(h.ui.app, 8, 7);
  play_move(h.ui.app, 9, 7);
  const auto path = h.ui.settings_dir / "line.gif";
  h.ui.desktop.answers.push_back(path);
  h.ui.click("gif");
  h.ui.click("gif_save_whole_board");
  for (int i = 0; i < 40 && h.ui.desktop.requests.empty(); ++i) h.frames(1);
  ASSERT_EQ(h.ui.desktop.requests.size(), 1u);
  EXPECT_EQ(h.ui.desktop.requests[0].default_name, "renju_board.gif");
  EXPECT_EQ(h.ui.desktop.requests[0].filters.at(0).name, "GIF Image");
  EXPECT_EQ(h.reads, 3);
  EXPECT_TRUE(std::holds_alternative<Idle>(h.ui.app.exports.state));
  EXPECT_EQ(h.ui.app.nav.board.moves().size(), 3u);  // the capture leaves the line as it was

  wait_for_gif_writers();
  int error = 0;
  GifFileType* file = DGifOpenFileName(path.string().c_str(), &error);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(DGifSlurp(file), GIF_OK);
  EXPECT_EQ(file->ImageCount, 3);
  DGifCloseFile(file, &error);
}

}  // namespace
}  // namespace morvane::testing

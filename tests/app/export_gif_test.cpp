#include "app/export_gif.h"

#include <gif_lib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <tuple>

#include "app/export_test_images.h"

namespace morvane {
namespace {

using test_images::board_like;
using test_images::make_image;
using test_images::Rgb;

std::filesystem::path temp_path(const std::string& name) {
  return std::filesystem::path(testing::TempDir()) / ("morvane_gif_" + name);
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// [SECTION] Reading a GIF back with giflib's own reader

struct DecodedFrame {
  int width = 0;
  int height = 0;
  int delay = -1;                       // hundredths; -1 without a control extension
  std::vector<std::array<std::uint8_t, 3>> pixels;
  bool local_palette = false;
};

struct DecodedGif {
  std::string signature;
  int width = 0;
  int height = 0;
  bool global_palette = false;
  bool loops_forever = false;
  std::vector<DecodedFrame> frames;
};

bool is_loop_extension(const ExtensionBlock* blocks, int count) {
  for (int i = 0; i + 1 < count; ++i) {
    const ExtensionBlock& app = blocks[i];
    const ExtensionBlock& data = blocks[i + 1];
    if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
        std::string(reinterpret_cast<const char*>(app.Bytes), 11) == "NETSCAPE2.0" &&
        data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 && data.Bytes[0] == 1 &&
        data.Bytes[1] == 0 && data.Bytes[2] == 0) {
      return true;
    }
  }
  return false;
}

std::optional<DecodedGif> read_gif(const std::filesystem::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.string().c_str(), &error);
  if (gif == nullptr) return std::nullopt;
  if (DGifSlurp(gif) == GIF_ERROR) {
    DGifCloseFile(gif, &error);
    return std::nullopt;
  }
  DecodedGif out;
  out.signature = file_bytes(path).substr(0, 6);
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  out.global_palette = gif->SColorMap != nullptr;
  out.loops_forever = is_loop_extension(gif->ExtensionBlocks, gif->ExtensionBlockCount);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    out.loops_forever = out.loops_forever || is_loop_extension(image.ExtensionBlocks, image.ExtensionBlockCount);
    DecodedFrame frame;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) frame.delay = control.DelayTime;
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    frame.local_palette = image.ImageDesc.ColorMap != nullptr;
    for (int p = 0; p < frame.width * frame.height; ++p) {
      const GifColorType c = map->Colors[image.RasterBits[p]];
      frame.pixels.push_back({c.Red, c.Green, c.Blue});
    }
    out.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return out;
}

CapturedImage flat(std::uint32_t w, std::uint32_t h, Rgb colour) {
  return make_image(w, h, [colour](std::uint32_t, std::uint32_t) { return colour; });
}

// [SECTION] Timing

TEST(GifTiming, DurationsBecomeDelaysInHundredths) {
  struct Case {
    float seconds;
    std::uint32_t ms;
    std::uint16_t hundredths;
  };
  const Case cases[] = {
      {0.1f, 100, 10},       {1.0f, 1000, 100},     {2.0f, 2000, 200},
      {5.0f, 5000, 500},     {10.0f, 10000, 1000},  {0.0f, 0, 0},
      {-3.0f, 0, 0},         {0.05f, 50, 5},        {655.36f, 655360, 65535},
      {1e10f, std::numeric_limits<std::uint32_t>::max(), 65535},
      {std::nanf(""), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(duration_ms(c.seconds), c.ms);
    EXPECT_EQ(delay_hundredths(duration_ms(c.seconds)), c.hundredths);
  }
  // Every value the settings window's drag field produces keeps its tenths: in double
  // precision 0.7f would come out as 699 ms.
  for (int tenths = 1; tenths <= 100; ++tenths) {
    SCOPED_TRACE(tenths);
    EXPECT_EQ(duration_ms(static_cast<float>(tenths) / 10.0f), static_cast<std::uint32_t>(tenths) * 100);
  }
  EXPECT_EQ(delay_hundredths(655359), 65535);
  EXPECT_EQ(delay_hundredths(655349), 65534);
}

TEST(GifTiming, FirstAndLastFramesHold) {
  const GifTiming timing{1.0f, 2.0f, 5.0f};
  struct Case {
    std::size_t i, n;
    std::uint32_t ms;
  };
  const Case cases[] = {{0, 1, 5000}, {0, 2, 2000}, {1, 2, 5000}, {0, 4, 2000}, {1, 4, 1000}, {2, 4, 1000}, {3, 4, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.i << " of " << c.n);
    EXPECT_EQ(frame_delay_ms(c.i, c.n, timing), c.ms);
  }
}

// [SECTION] The file

TEST(GifWriter, WritesAnEndlessAnimationWithTheHolds) {
  const auto path = temp_path("three.gif");
  GifJob job{path, {flat(30, 20, {255, 0, 0}), flat(30, 20, {0, 255, 0}), flat(30, 20, {0, 0, 255})}, {}};
  ASSERT_TRUE(write_gif(std::move(job), 2).ok());
  const auto gif = read_gif(path);
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->signature, "GIF89a");
  EXPECT_EQ(gif->width, 30);
  EXPECT_EQ(gif->height, 20);
  EXPECT_FALSE(gif->global_palette);
  EXPECT_TRUE(gif->loops_forever);
  ASSERT_EQ(gif->frames.size(), 3u);
  const int delays[] = {200, 100, 500};
  const std::array<std::uint8_t, 3> colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(gif->frames[i].delay, delays[i]);
    EXPECT_TRUE(gif->frames[i].local_palette);
    EXPECT_EQ(gif->frames[i].pixels.front(), colours[i]);
    EXPECT_EQ(gif->frames[i].pixels.back(), colours[i]);
  }
}

TEST(GifWriter, ASingleFrameHoldsForTheLastHold) {
  const auto path = temp_path("single.gif");
  ASSERT_TRUE(write_gif({path, {flat(4, 4, {1, 2, 3})}, {1.0f, 0.1f, 10.0f}}, 1).ok());
  const auto gif = read_gif(path);
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->frames.size(), 1u);
  EXPECT_EQ(gif->frames[0].delay, 1000);
}

TEST(GifWriter, KeepsUpTo256ColoursExactly) {
  // 256 colours spread over the cube, each in a 3 x 2 block, and a two-colour frame.
  const CapturedImage many = make_image(48, 32, [](std::uint32_t x, std::uint32_t y) {
    const std::uint32_t n = (y / 2) * 16 + x / 3;
    return Rgb{static_cast<std::uint8_t>(n * 37), static_cast<std::uint8_t>(255 - n), static_cast<std::uint8_t>(n * 11 + 3)};
  });
  const CapturedImage two = make_image(9, 5, [](std::uint32_t x, std::uint32_t) {
    return x % 2 ? Rgb{10, 20, 30} : Rgb{11, 20, 30};
  });
  const auto path = temp_path("exact.gif");
  ASSERT_TRUE(write_gif({path, {many, two}, {}}, 2).ok());
  const auto gif = read_gif(path);
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->frames.size(), 2u);
  // The second frame has its own palette even though it is smaller than the first.
  const CapturedImage* sources[] = {&many, &two};
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    const CapturedImage& source = *sources[f];
    ASSERT_EQ(gif->frames[f].pixels.size(), std::size_t{source.width} * source.height);
    for (std::size_t p = 0; p < gif->frames[f].pixels.size(); ++p) {
      const std::array<std::uint8_t, 3> expected = {source.rgba[p * 4], source.rgba[p * 4 + 1], source.rgba[p * 4 + 2]};
      ASSERT_EQ(gif->frames[f].pixels[p], expected) << "pixel " << p;
    }
  }
}

TEST(GifWriter, LeavesOutFramesTooLargeForTheFormat) {
  const auto path = temp_path("oversized.gif");
  GifJob job{path, {flat(65536, 1, {9, 9, 9}), flat(7, 3, {1, 1, 1}), flat(1, 65536, {2, 2, 2}), flat(5, 5, {3, 3, 3})}, {}};
  ASSERT_TRUE(write_gif(std::move(job), 2).ok());
  const auto gif = read_gif(path);
  ASSERT_TRUE(gif);
  // The screen takes the size of the first frame written; each frame keeps its place's delay.
  EXPECT_EQ(gif->width, 7);
  EXPECT_EQ(gif->height, 3);
  ASSERT_EQ(gif->frames.size(), 2u);
  EXPECT_EQ(gif->frames[0].delay, 100);
  EXPECT_EQ(gif->frames[1].delay, 500);
}

TEST(GifWriter, QuantisesManyColoursCloselyAndTheSameOnAnyNumberOfThreads) {
  std::vector<CapturedImage> frames;
  for (int stones = 0; stones < 5; ++stones) frames.push_back(board_like(200, stones * 3));
  const auto one = temp_path("one_worker.gif");
  const auto two = temp_path("two_workers.gif");
  ASSERT_TRUE(write_gif({one, frames, {}}, 1).ok());
  ASSERT_TRUE(write_gif({two, frames, {}}, 2).ok());
  const std::string bytes = file_bytes(one);
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes == file_bytes(two));

  const auto gif = read_gif(one);
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->frames.size(), frames.size());
  const std::vector<std::array<std::uint8_t, 3>>& decoded = gif->frames.back().pixels;
  const CapturedImage& source = frames.back();
  std::set<std::tuple<int, int, int>> distinct;
  long total_error = 0;
  for (std::size_t p = 0; p < decoded.size(); ++p) {
    distinct.insert({source.rgba[p * 4], source.rgba[p * 4 + 1], source.rgba[p * 4 + 2]});
    for (int ch = 0; ch < 3; ++ch) total_error += std::abs(decoded[p][ch] - source.rgba[p * 4 + ch]);
  }
  ASSERT_GT(distinct.size(), 256u) << "the frame must need quantising";
  EXPECT_LT(static_cast<double>(total_error) / (3.0 * decoded.size()), 2.0);
}

#ifndef _WIN32
TEST(GifWriter, CreatesTheFileWithUsualPermissions) {
  const auto path = temp_path("mode.gif");
  std::filesystem::remove(path);
  const mode_t previous = ::umask(022);
  const Status written = write_gif({path, {flat(2, 2, {0, 0, 0})}, {}}, 1);
  ::umask(previous);
  ASSERT_TRUE(written.ok());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}
#endif

TEST(GifWriter, ReportsAFileThatCannotBeCreated) {
  const auto path = temp_path("no_such_dir") / "x.gif";
  EXPECT_FALSE(write_gif({path, {flat(2, 2, {0, 0, 0})}, {}}, 2).ok());
}

TEST(GifWriter, BackgroundJobsAreFinishedAfterWaiting) {
  (void)take_ended_gif_writers();  // another test's
  std::vector<std::filesystem::path> paths;
  for (int i = 0; i < 3; ++i) {
    paths.push_back(temp_path("background_" + std::to_string(i) + ".gif"));
    std::filesystem::remove(paths.back());
    start_gif_writer({paths.back(), {board_like(64, i), board_like(64, i + 1)}, {}});
  }
  wait_for_gif_writers();
  for (const auto& path : paths) {
    SCOPED_TRACE(path.string());
    const auto gif = read_gif(path);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->frames.size(), 2u);
  }
  EXPECT_EQ(take_ended_gif_writers().size(), 3u);
}

// Each end wakes the window, which then has an outcome to take: it never waits for the
// next input to say how the file came out.
TEST(GifWriter, EachEndWakesTheWindowWithAnOutcomeToReport) {
  (void)take_ended_gif_writers();
  std::atomic<int> wakes{0};
  wake_on_gif_writer_end([&wakes] {
    EXPECT_TRUE(gif_writers_to_report()) << "woken before the outcome was there to take";
    ++wakes;
  });
  const auto path = temp_path("woken.gif");
  start_gif_writer({path, {board_like(16, 0)}, {}});
  wait_for_gif_writers();
  wake_on_gif_writer_end({});
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(gif_writers_to_report());
  EXPECT_EQ(take_ended_gif_writers().size(), 1u);
  EXPECT_FALSE(gif_writers_to_report());
}

}  // namespace
}  // namespace morvane

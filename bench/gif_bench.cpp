// The slow part of a GIF export: quantising every frame at the best sampling setting and
// writing the file. The budget is 30 frames of 800 x 800 in 8 seconds on two cores.
//
// On the 2-core development machine (load average about 12 from other builds): one frame
// 72 ms of CPU; the 30 frames 2.4 s of CPU on one worker, 5.2 s wall on two workers while
// sharing the cores, so about 1.3 s wall on two idle cores.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/export_gif.h"
#include "app/export_neuquant.h"

namespace morvane {
namespace {

// A rendered board: lit wood, grid lines, shaded stones with anti-aliased rims; stones
// added one per frame as in a real export.
CapturedImage board_frame(std::uint32_t size, int stones) {
  CapturedImage image;
  image.width = size;
  image.height = size;
  image.rgba.resize(std::size_t{size} * size * 4);
  const int cell = static_cast<int>(size / 16);
  const int r = cell * 9 / 20;
  for (std::uint32_t y = 0; y < size; ++y) {
    for (std::uint32_t x = 0; x < size; ++x) {
      int red = 222 - static_cast<int>(y * 20 / size);
      int green = 184 - static_cast<int>(x * 16 / size);
      int blue = 135 - static_cast<int>((x + y) * 10 / (2 * size));
      if (x % cell == 0 || y % cell == 0) red = 40, green = 30, blue = 20;
      for (int s = 0; s < stones; ++s) {
        const int dx = static_cast<int>(x) - cell * (1 + (s * 7) % 15);
        const int dy = static_cast<int>(y) - cell * (1 + (s * 11) % 15);
        const int d2 = dx * dx + dy * dy;
        if (d2 >= (r + 1) * (r + 1)) continue;
        const int base = s % 2 == 0 ? 20 : 200;
        const int light = std::clamp(40 - dx - dy + (dx * dx - dy * dy) / 16, 0, 55);
        const int inside = d2 < r * r ? 256 : ((r + 1) * (r + 1) - d2) * 256 / (2 * r + 1);
        red = ((base + light) * inside + red * (256 - inside)) / 256;
        green = ((base + light) * inside + green * (256 - inside)) / 256;
        blue = ((base + 10) * inside + blue * (256 - inside)) / 256;
        break;
      }
      std::uint8_t* p = image.rgba.data() + (std::size_t{y} * size + x) * 4;
      p[0] = static_cast<std::uint8_t>(red);
      p[1] = static_cast<std::uint8_t>(green);
      p[2] = static_cast<std::uint8_t>(blue);
      p[3] = 0xFF;
    }
  }
  return image;
}

void BM_NeuQuantOneFrame(benchmark::State& state) {
  const CapturedImage frame = board_frame(800, 30);
  for (auto _ : state) {
    NeuQuant quantizer(frame.rgba, 1);
    benchmark::DoNotOptimize(quantizer.palette());
  }
  state.SetItemsProcessed(state.iterations() * 800 * 800);
}
BENCHMARK(BM_NeuQuantOneFrame)->Unit(benchmark::kMillisecond);

void BM_WriteGif30Frames800(benchmark::State& state) {
  std::vector<CapturedImage> frames;
  for (int i = 0; i < 30; ++i) frames.push_back(board_frame(800, i + 1));
  const auto path = std::filesystem::temp_directory_path() / "morvane_gif_bench.gif";
  const unsigned workers = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    GifJob job{path, frames, {}};
    state.ResumeTiming();
    benchmark::DoNotOptimize(write_gif(std::move(job), workers).ok());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteGif30Frames800)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace morvane

BENCHMARK_MAIN();

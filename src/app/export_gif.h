// Writing the captured frames as an animated GIF: each frame quantised to its own palette,
// the animation looping forever, with a hold on the first and the last frame.
//
// A finished capture hands its frames to a writer job on a thread of its own (or, where no
// thread can be started, as background work in slices), so the window stays responsive
// while the colours are quantised. The job owns everything it
// needs, and leaves its outcome to be taken (take_ended_gif_writers). Before the program
// exits it waits for every job (wait_for_gif_writers), so a file that was started is a
// file finished.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/export_neuquant.h"
#include "app/export_state.h"
#include "core/result.h"

namespace morvane {

// Display times in seconds, as the GIF settings hold them.
struct GifTiming {
  float interval = 1.0f;
  float first_hold = 2.0f;
  float last_hold = 5.0f;
};

struct GifJob {
  std::filesystem::path path;
  std::vector<CapturedImage> frames;
  GifTiming timing;
};

// A frame as palette indices.
struct IndexedFrame {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<PaletteColor> palette;  // 1..256 colours
  std::vector<std::uint8_t> indices;  // width * height, rows top to bottom
};

// Frames wider or higher than this are left out: the format stores sizes in 16 bits.
inline constexpr std::uint32_t kMaxGifSide = 65535;

// trunc(seconds * 1000), negatives giving 0 and the top saturating at 2^32 - 1.
std::uint32_t duration_ms(float seconds);
// The frame delay field: hundredths of a second, 65535 from 655,360 ms on.
std::uint16_t delay_hundredths(std::uint32_t ms);
// The delay of frame i of n: the last hold for the last frame (also when it is the only
// one), the first hold for the first, the interval between.
std::uint32_t frame_delay_ms(std::size_t i, std::size_t n, const GifTiming& timing);

// A frame of at most 256 distinct colours keeps exactly those colours; any other is
// quantised by NeuQuant, visiting every pixel.
IndexedFrame quantize_frame(const CapturedImage& frame);

// The whole job on the calling thread, quantising on `workers` threads (at least one).
// The file is the same whatever the number of workers.
Status write_gif(GifJob job, unsigned workers);

// Starts the job on its own thread (as background work in slices if no thread can be
// started).
void start_gif_writer(GifJob job);

// How a job ended.
struct GifWritten {
  std::filesystem::path path;
  std::optional<IoError> error;  // none: the file is complete
};
// The jobs that ended since the last call, in the order they ended.
std::vector<GifWritten> take_ended_gif_writers();
// Ended jobs whose outcome has not been taken yet.
bool gif_writers_to_report();
// Called on a writer's thread each time a job ends, so that a window sleeping until its
// next event wakes to say how it went; the window sets it once (none in tests).
void wake_on_gif_writer_end(std::function<void()> wake);
// Returns when every started job has finished.
void wait_for_gif_writers();

}  // namespace morvane

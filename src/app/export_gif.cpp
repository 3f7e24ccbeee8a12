// [SECTION] Timing
// [SECTION] Quantising
// [SECTION] The file
// [SECTION] Writer threads

#include "app/export_gif.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "app/export_image.h"
#include "platform/background_work.h"
#include "platform/output_file.h"
#include "platform/system_error.h"

namespace morvane {

// [SECTION] Timing

// In single precision, as the settings hold the value: the product of a tenth and 1000
// then rounds to the whole number (0.7f * 1000 is 700 here, 699.99998 in double).
std::uint32_t duration_ms(float seconds) {
  const float ms = std::trunc(seconds * 1000.0f);
  if (!(ms > 0.0f)) return 0;
  if (ms >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(ms);
}

std::uint16_t delay_hundredths(std::uint32_t ms) {
  if (ms >= 655360) return 65535;
  return static_cast<std::uint16_t>(ms / 10);
}

std::uint32_t frame_delay_ms(std::size_t i, std::size_t n, const GifTiming& timing) {
  if (i + 1 == n) return duration_ms(timing.last_hold);
  if (i == 0) return duration_ms(timing.first_hold);
  return duration_ms(timing.interval);
}

// [SECTION] Quantising

namespace {

std::uint32_t rgb_of(const std::uint8_t* pixel) {
  return std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
}

// The frame's own colours in order of first appearance, or none when there are more than
// 256 of them. A rendered board has long runs of one colour, so the previous pixel is
// checked before the table.
std::optional<IndexedFrame> exact_palette(const CapturedImage& frame) {
  IndexedFrame out;
  out.width = frame.width;
  out.height = frame.height;
  out.indices.resize(std::size_t{frame.width} * frame.height);
  std::unordered_map<std::uint32_t, std::uint8_t> index_of;
  std::uint32_t previous = 0;
  std::uint8_t previous_index = 0;
  bool have_previous = false;
  for (std::size_t i = 0; i < out.indices.size(); ++i) {
    const std::uint8_t* pixel = frame.rgba.data() + i * 4;
    const std::uint32_t rgb = rgb_of(pixel);
    if (!have_previous || rgb != previous) {
      auto [slot, added] = index_of.try_emplace(rgb, static_cast<std::uint8_t>(index_of.size() & 0xFF));
      if (added) {
        if (index_of.size() > 256) return std::nullopt;
        out.palette.push_back({pixel[0], pixel[1], pixel[2]});
      }
      previous = rgb;
      previous_index = slot->second;
      have_previous = true;
    }
    out.indices[i] = previous_index;
  }
  if (out.palette.empty()) out.palette.push_back({});
  return out;
}

IndexedFrame indexed_with(const NeuQuant& quantizer, const CapturedImage& frame) {
  IndexedFrame out;
  out.width = frame.width;
  out.height = frame.height;
  out.palette.assign(quantizer.palette().begin(), quantizer.palette().end());
  out.indices.resize(std::size_t{frame.width} * frame.height);
  // Same colour as the pixel before: same index, without a search.
  std::uint32_t previous = 0;
  std::uint8_t previous_index = 0;
  for (std::size_t i = 0; i < out.indices.size(); ++i) {
    const std::uint8_t* pixel = frame.rgba.data() + i * 4;
    const std::uint32_t rgb = rgb_of(pixel);
    if (i == 0 || rgb != previous) {
      previous = rgb;
      previous_index = quantizer.index_of(pixel[0], pixel[1], pixel[2]);
    }
    out.indices[i] = previous_index;
  }
  return out;
}

}  // namespace

IndexedFrame quantize_frame(const CapturedImage& frame) {
  if (auto exact = exact_palette(frame)) return std::move(*exact);
  return indexed_with(NeuQuant(frame.rgba, 1), frame);
}

// [SECTION] The file

namespace {

bool fits_in_gif(const CapturedImage& frame) {
  return frame.width <= kMaxGifSide && frame.height <= kMaxGifSide && frame.width > 0 &&
         frame.height > 0 && is_well_formed(frame);
}

// Each frame to its indexed form on `workers` threads taking frames in turn; the source
// pixels are released as soon as a frame is done. A frame that can't be quantised (too
// big, out of memory) stays empty and is left out.
std::vector<std::optional<IndexedFrame>> quantize_all(std::vector<CapturedImage>& frames, unsigned workers) {
  std::vector<std::optional<IndexedFrame>> indexed(frames.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < frames.size(); i = next++) {
      try {
        if (fits_in_gif(frames[i])) indexed[i] = quantize_frame(frames[i]);
      } catch (const std::bad_alloc&) {
        indexed[i].reset();
      }
      frames[i] = CapturedImage{};
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(std::max(workers, 1u), frames.size());
  for (std::size_t h = 1; h < wanted; ++h) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer helpers; the calling thread still does the rest
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return indexed;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

struct ColorMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The header, the logical screen of the first frame's size with no global palette, and
// the application extension that makes viewers loop forever.
bool start_file(GifFileType* gif, const IndexedFrame& first) {
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, static_cast<int>(first.width), static_cast<int>(first.height), 8, 0, nullptr) ==
      GIF_ERROR) {
    return false;
  }
  static constexpr char kLoopApplication[] = "NETSCAPE2.0";
  static constexpr std::uint8_t kLoopForever[] = {1, 0, 0};  // sub-block 1, count 0 = endless
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
         EGifPutExtensionBlock(gif, 11, kLoopApplication) != GIF_ERROR &&
         EGifPutExtensionBlock(gif, 3, kLoopForever) != GIF_ERROR &&
         EGifPutExtensionTrailer(gif) != GIF_ERROR;
}

int palette_bits(std::size_t colours) {
  int bits = 1;
  while ((std::size_t{1} << bits) < colours) ++bits;
  return bits;
}

bool put_frame(GifFileType* gif, IndexedFrame& frame, std::uint16_t delay) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t extension_size = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension_size), extension) == GIF_ERROR) {
    return false;
  }

  // The format wants a power-of-two palette; the unused tail stays black.
  std::vector<GifColorType> colours(std::size_t{1} << palette_bits(frame.palette.size()));
  for (std::size_t i = 0; i < frame.palette.size(); ++i) {
    colours[i] = {frame.palette[i].r, frame.palette[i].g, frame.palette[i].b};
  }
  std::unique_ptr<ColorMapObject, ColorMapDeleter> map(
      GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
  if (!map) return false;
  const int width = static_cast<int>(frame.width);
  if (EGifPutImageDesc(gif, 0, 0, width, static_cast<int>(frame.height), false, map.get()) == GIF_ERROR) {
    return false;
  }
  for (std::uint32_t y = 0; y < frame.height; ++y) {
    if (EGifPutLine(gif, frame.indices.data() + std::size_t{y} * frame.width, width) == GIF_ERROR) return false;
  }
  return true;
}

// giflib creates files with owner-only permissions; opened here the file gets the usual
// ones, like any other document the user saves.
GifHandle create_file(const std::filesystem::path& path, int& system_error) {
  const int fd = open_output_file(path);
  system_error = errno;
  if (fd < 0) return nullptr;
  int error = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &error);
  if (gif == nullptr) ::close(fd);
  return GifHandle(gif);
}

// The quantised frames into the open file; frames left empty are left out.
Status put_frames(GifHandle gif, std::vector<std::optional<IndexedFrame>>& indexed, const GifTiming& timing) {
  const std::size_t n = indexed.size();
  errno = 0;  // giflib keeps no reason of its own for a failed write; the system's stays here

  bool started = false;
  bool all_written = true;
  for (std::size_t i = 0; i < n; ++i) {
    if (!indexed[i]) continue;
    if (!started) {
      if (!start_file(gif.get(), *indexed[i])) return IoError{ErrorKind::Io, "cannot write the header"};
      started = true;
    }
    // A frame that fails is dropped; the next one is still tried.
    if (!put_frame(gif.get(), *indexed[i], delay_hundredths(frame_delay_ms(i, n, timing)))) all_written = false;
    indexed[i].reset();
  }
  int error = 0;
  const bool closed = EGifCloseFile(gif.release(), &error) != GIF_ERROR;
  if (!closed || !all_written) {
    return errno != 0 ? error_from_errno(errno, "write failed") : IoError{ErrorKind::Io, "write failed"};
  }
  return success();
}

Status create_and_put(const std::filesystem::path& path, std::vector<std::optional<IndexedFrame>>& indexed,
                      const GifTiming& timing) {
  int system_error = 0;
  GifHandle gif = create_file(path, system_error);
  if (!gif) return error_from_errno(system_error, "cannot create the file");
  return put_frames(std::move(gif), indexed, timing);
}

}  // namespace

Status write_gif(GifJob job, unsigned workers) {
  int system_error = 0;
  GifHandle gif = create_file(job.path, system_error);
  if (!gif) return error_from_errno(system_error, "cannot create the file");
  std::vector<std::optional<IndexedFrame>> indexed = quantize_all(job.frames, workers);
  return put_frames(std::move(gif), indexed, job.timing);
}

// [SECTION] Writer threads

namespace {

// Counts the jobs still running so that the program can wait for them at exit. Never
// destroyed: a job may still be finishing while static objects go away.
struct WriterRegistry {
  std::mutex mutex;
  std::condition_variable finished;
  int running = 0;
  std::vector<GifWritten> ended;  // not yet taken
  std::vector<std::unique_ptr<BackgroundWork>> sliced;  // jobs taken in slices
  std::function<void()> wake;     // the window's loop, told of each end
};

WriterRegistry& registry() {
  static auto* instance = new WriterRegistry;
  return *instance;
}

unsigned core_count() { return std::max(std::thread::hardware_concurrency(), 1u); }

void job_ended(GifWritten written) {
  WriterRegistry& writers = registry();
  std::function<void()> wake;
  {
    std::lock_guard lock(writers.mutex);
    writers.ended.push_back(std::move(written));
    --writers.running;
    wake = writers.wake;
    writers.finished.notify_all();
  }
  if (wake) wake();
}

void run_job(GifJob job) {
  GifWritten written{job.path, std::nullopt};
  try {
    Status status = write_gif(std::move(job), core_count());
    if (!status) written.error = status.error();
  } catch (...) {
    written.error = IoError{ErrorKind::Io, "write failed"};
  }
  job_ended(std::move(written));
}

// Where no thread can be started (a web page has none), the job is background work taken
// in slices between frames: a frame's colours are learnt a few thousand pixels at a time,
// and the file is written once every frame is quantised. The file is the one a thread
// would write.
constexpr std::size_t kSamplesPerSlice = 4096;

class SlicedJob {
 public:
  explicit SlicedJob(GifJob job) : job_(std::move(job)), indexed_(job_.frames.size()) {}

  bool step() {
    try {
      if (next_ < job_.frames.size()) {
        quantize_some(job_.frames[next_]);
        return true;
      }
      Status status = create_and_put(job_.path, indexed_, job_.timing);
      job_ended(GifWritten{job_.path, status ? std::nullopt : std::optional<IoError>(status.error())});
    } catch (...) {
      job_ended(GifWritten{job_.path, IoError{ErrorKind::Io, "write failed"}});
    }
    return false;
  }

 private:
  void quantize_some(CapturedImage& frame) {
    try {
      if (!learning_) {
        if (!fits_in_gif(frame)) return frame_done(frame);
        if (auto exact = exact_palette(frame)) {
          indexed_[next_] = std::move(*exact);
          return frame_done(frame);
        }
        learning_.emplace(frame.rgba, 1);
      }
      if (learning_->learn(kSamplesPerSlice)) return;
      indexed_[next_] = indexed_with(NeuQuant(*learning_), frame);
    } catch (const std::bad_alloc&) {
      indexed_[next_].reset();  // a frame without memory to quantise it is left out
    }
    frame_done(frame);
  }

  void frame_done(CapturedImage& frame) {
    learning_.reset();
    frame = CapturedImage{};
    ++next_;
  }

  GifJob job_;
  std::vector<std::optional<IndexedFrame>> indexed_;
  std::size_t next_ = 0;
  std::optional<NeuQuantLearning> learning_;
};

void start_sliced_job(GifJob job) {
  auto sliced = std::make_shared<SlicedJob>(std::move(job));
  auto work = std::make_unique<BackgroundWork>([sliced] { return sliced->step(); });
  WriterRegistry& writers = registry();
  std::lock_guard lock(writers.mutex);
  writers.sliced.push_back(std::move(work));
}

}  // namespace

void start_gif_writer(GifJob job) {
  WriterRegistry& writers = registry();
  {
    std::lock_guard lock(writers.mutex);
    ++writers.running;
  }
  // Held here too, so the job survives a thread that fails to start.
  auto owned = std::make_shared<GifJob>(std::move(job));
  try {
    std::thread([owned]() mutable { run_job(std::move(*owned)); }).detach();
  } catch (const std::system_error&) {
    start_sliced_job(std::move(*owned));
  }
}

std::vector<GifWritten> take_ended_gif_writers() {
  WriterRegistry& writers = registry();
  std::vector<std::unique_ptr<BackgroundWork>> finished_work;
  std::lock_guard lock(writers.mutex);
  // Sliced work that has ended goes with its outcome; none of it is under way then.
  if (writers.running == 0) finished_work = std::exchange(writers.sliced, {});
  return std::exchange(writers.ended, {});
}

void wake_on_gif_writer_end(std::function<void()> wake) {
  WriterRegistry& writers = registry();
  std::lock_guard lock(writers.mutex);
  writers.wake = std::move(wake);
}

bool gif_writers_to_report() {
  WriterRegistry& writers = registry();
  std::lock_guard lock(writers.mutex);
  return !writers.ended.empty();
}


void wait_for_gif_writers() {
  WriterRegistry& writers = registry();
  std::vector<std::unique_ptr<BackgroundWork>> sliced;
  {
    std::lock_guard lock(writers.mutex);
    sliced = std::exchange(writers.sliced, {});
  }
  for (const auto& work : sliced) work->wait();
  std::unique_lock lock(writers.mutex);
  writers.finished.wait(lock, [&] { return writers.running == 0; });
}

}  // namespace morvane

#include "formats/lz4_frame.h"

#include <lz4frame.h>

#include <array>
#include <memory>
#include <system_error>

#include "formats/byte_cursor.h"

namespace morvane {

namespace {

IoError decompression_failed() { return IoError{ErrorKind::DamagedCompression, "LZ4 decompression failed"}; }

// Pieces between two looks at the progress: 2 MiB of content.
constexpr std::size_t kPiecesPerReport = 256;

enum class Decoded { Whole, Damaged, Refused, Stopped };

struct ContextDeleter {
  void operator()(LZ4F_dctx* context) const { LZ4F_freeDecompressionContext(context); }
};

// Decodes every frame of `frame` and hands the content to `sink` piece by piece, until
// the data is not whole frames, the sink refuses a piece or `progress` asks to stop.
template <class Sink>
Decoded decode_frames(std::span<const std::uint8_t> frame, const WorkProgress& progress, Sink&& sink) {
  LZ4F_dctx* raw_context = nullptr;
  if (LZ4F_isError(LZ4F_createDecompressionContext(&raw_context, LZ4F_VERSION))) return Decoded::Refused;
  const std::unique_ptr<LZ4F_dctx, ContextDeleter> context(raw_context);
  std::array<std::uint8_t, kLz4PieceBytes> piece;
  std::size_t consumed = 0;
  std::size_t still_expected = 1;  // 0 once a frame has ended exactly at the input's end
  for (std::size_t pieces = 1;; ++pieces) {
    if (pieces % kPiecesPerReport == 0) {
      if (progress.stop_asked()) return Decoded::Stopped;
      progress.report(static_cast<double>(consumed) / static_cast<double>(frame.size()));
    }
    std::size_t piece_size = piece.size();
    std::size_t input_size = frame.size() - consumed;
    const std::size_t result =
        LZ4F_decompress(context.get(), piece.data(), &piece_size, frame.data() + consumed, &input_size, nullptr);
    if (LZ4F_isError(result)) return Decoded::Damaged;
    // No input taken and no output produced: the decoder has nothing more to give.
    if (input_size == 0 && piece_size == 0) break;
    consumed += input_size;
    still_expected = result;
    if (piece_size > 0 && !sink(std::span<const std::uint8_t>(piece.data(), piece_size))) return Decoded::Refused;
  }
  return consumed == frame.size() && still_expected == 0 ? Decoded::Whole : Decoded::Damaged;
}

// The content through a mapped temporary file; nothing when the file could not be made,
// written or mapped. A damaged frame or a stop needs no second try in memory.
std::optional<Result<DecompressedBytes>> decompress_through_file(std::span<const std::uint8_t> frame,
                                                                 const std::filesystem::path& folder,
                                                                 const WorkProgress& progress) {
  auto created = PrivateTempFile::create(folder, [](int) { return lz4_temp_file_name(); });
  if (!created) return std::nullopt;
  PrivateTempFile file = std::move(created).value();
  const Decoded decoded = decode_frames(frame, progress, [&](std::span<const std::uint8_t> piece) {
    return file.write_all(piece).ok();
  });
  if (decoded == Decoded::Damaged) return Result<DecompressedBytes>(decompression_failed());
  if (decoded == Decoded::Stopped) return Result<DecompressedBytes>(IoError::stopped());
  if (decoded != Decoded::Whole || !file.finish_writing()) return std::nullopt;
  auto mapping = MappedFile::open(file.path());
  if (!mapping) return std::nullopt;
  return Result<DecompressedBytes>(DecompressedBytes(std::move(file), std::move(mapping).value()));
}

Result<std::vector<std::uint8_t>> decompress_to_memory(std::span<const std::uint8_t> frame,
                                                       const WorkProgress& progress) {
  std::vector<std::uint8_t> content;
  const Decoded decoded = decode_frames(frame, progress, [&](std::span<const std::uint8_t> piece) {
    content.insert(content.end(), piece.begin(), piece.end());
    return true;
  });
  if (decoded == Decoded::Stopped) return IoError::stopped();
  if (decoded != Decoded::Whole) return decompression_failed();
  return content;
}

Result<DecompressedBytes> in_memory(std::span<const std::uint8_t> frame, const WorkProgress& progress) {
  auto content = decompress_to_memory(frame, progress);
  if (!content) return content.error();
  return DecompressedBytes(std::move(content).value());
}

}  // namespace

bool starts_with_lz4_frame(std::span<const std::uint8_t> bytes) {
  ByteCursor cursor(bytes);
  std::uint32_t magic = 0;
  return cursor.read_u32(magic) && magic == kLz4FrameMagic;
}

std::string lz4_temp_file_name() {
  return "renju_lz4_temp_" + std::to_string(current_process_id()) + "_" + std::to_string(wall_clock_nanoseconds()) +
         ".db";
}

Result<std::vector<std::uint8_t>> decompress_lz4_to_memory(std::span<const std::uint8_t> frame) {
  return decompress_to_memory(frame, {});
}

Result<DecompressedBytes> decompress_lz4(std::span<const std::uint8_t> frame, const std::filesystem::path& temp_folder,
                                         const WorkProgress& progress) {
  if (auto through_file = decompress_through_file(frame, temp_folder, progress)) return std::move(*through_file);
  return in_memory(frame, progress);
}

Result<DecompressedBytes> decompress_lz4(std::span<const std::uint8_t> frame, const WorkProgress& progress) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return in_memory(frame, progress);
  return decompress_lz4(frame, folder, progress);
}

}  // namespace morvane

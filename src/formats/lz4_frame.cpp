#include "formats/lz4_frame.h"

#include <lz4frame.h>

#include <array>
#include <memory>
#include <system_error>

#include "formats/byte_cursor.h"

namespace morvane {

namespace {

IoError decompression_failed() { return IoError{ErrorKind::InvalidData, "LZ4 decompression failed"}; }

struct ContextDeleter {
  void operator()(LZ4F_dctx* context) const { LZ4F_freeDecompressionContext(context); }
};

// Decodes every frame of `frame` and hands the content to `sink` piece by piece. False
// when the data is not whole frames or the sink refuses a piece.
template <class Sink>
bool decode_frames(std::span<const std::uint8_t> frame, Sink&& sink) {
  LZ4F_dctx* raw_context = nullptr;
  if (LZ4F_isError(LZ4F_createDecompressionContext(&raw_context, LZ4F_VERSION))) return false;
  const std::unique_ptr<LZ4F_dctx, ContextDeleter> context(raw_context);
  std::array<std::uint8_t, kLz4PieceBytes> piece;
  std::size_t consumed = 0;
  std::size_t still_expected = 1;  // 0 once a frame has ended exactly at the input's end
  while (true) {
    std::size_t piece_size = piece.size();
    std::size_t input_size = frame.size() - consumed;
    const std::size_t result =
        LZ4F_decompress(context.get(), piece.data(), &piece_size, frame.data() + consumed, &input_size, nullptr);
    if (LZ4F_isError(result)) return false;
    // No input taken and no output produced: the decoder has nothing more to give.
    if (input_size == 0 && piece_size == 0) break;
    consumed += input_size;
    still_expected = result;
    if (piece_size > 0 && !sink(std::span<const std::uint8_t>(piece.data(), piece_size))) return false;
  }
  return consumed == frame.size() && still_expected == 0;
}

std::optional<DecompressedBytes> decompress_through_file(std::span<const std::uint8_t> frame,
                                                         const std::filesystem::path& folder) {
  auto created = PrivateTempFile::create(folder, [](int) { return lz4_temp_file_name(); });
  if (!created) return std::nullopt;
  PrivateTempFile file = std::move(created).value();
  const bool decoded = decode_frames(frame, [&](std::span<const std::uint8_t> piece) {
    return file.write_all(piece).ok();
  });
  if (!decoded || !file.finish_writing()) return std::nullopt;
  auto mapping = MappedFile::open(file.path());
  if (!mapping) return std::nullopt;
  return DecompressedBytes(std::move(file), std::move(mapping).value());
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
  std::vector<std::uint8_t> content;
  const bool decoded = decode_frames(frame, [&](std::span<const std::uint8_t> piece) {
    content.insert(content.end(), piece.begin(), piece.end());
    return true;
  });
  if (!decoded) return decompression_failed();
  return content;
}

Result<DecompressedBytes> decompress_lz4(std::span<const std::uint8_t> frame, const std::filesystem::path& temp_folder) {
  if (auto through_file = decompress_through_file(frame, temp_folder)) return std::move(*through_file);
  auto in_memory = decompress_lz4_to_memory(frame);
  if (!in_memory) return in_memory.error();
  return DecompressedBytes(std::move(in_memory).value());
}

Result<DecompressedBytes> decompress_lz4(std::span<const std::uint8_t> frame) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) {
    auto in_memory = decompress_lz4_to_memory(frame);
    if (!in_memory) return in_memory.error();
    return DecompressedBytes(std::move(in_memory).value());
  }
  return decompress_lz4(frame, folder);
}

}  // namespace morvane

// Databases compressed as LZ4 frames. The content is streamed to a private temporary file
// in 8 KiB pieces and mapped, so a large database is never held in memory twice; when
// the file cannot be made, written or mapped, the frame is decoded into memory instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/work_progress.h"
#include "platform/mapped_file.h"
#include "platform/private_temp_file.h"

namespace morvane {

inline constexpr std::uint32_t kLz4FrameMagic = 0x184D2204;
inline constexpr std::size_t kLz4PieceBytes = 8192;

bool starts_with_lz4_frame(std::span<const std::uint8_t> bytes);

// The decompressed content, from a mapped temporary file or from memory. Destroying it
// releases the mapping first and then deletes the file.
class DecompressedBytes {
 public:
  explicit DecompressedBytes(std::vector<std::uint8_t> in_memory) : memory_(std::move(in_memory)) {}
  DecompressedBytes(PrivateTempFile file, MappedFile mapping)
      : temp_file_(std::move(file)), mapping_(std::move(mapping)) {}

  std::span<const std::uint8_t> bytes() const { return mapping_ ? mapping_->bytes() : std::span(memory_); }

 private:
  std::optional<PrivateTempFile> temp_file_;  // declared first so it is deleted last
  std::optional<MappedFile> mapping_;
  std::vector<std::uint8_t> memory_;
};

// "renju_lz4_temp_" + process id + "_" + nanoseconds + ".db"
std::string lz4_temp_file_name();

// Fails with "LZ4 decompression failed" (DamagedCompression) when the data is not one or
// more whole frames, and as Stopped when `progress` asks it to stop.
Result<DecompressedBytes> decompress_lz4(std::span<const std::uint8_t> frame, const WorkProgress& progress = {});
Result<DecompressedBytes> decompress_lz4(std::span<const std::uint8_t> frame, const std::filesystem::path& temp_folder,
                                         const WorkProgress& progress = {});
Result<std::vector<std::uint8_t>> decompress_lz4_to_memory(std::span<const std::uint8_t> frame);

}  // namespace morvane

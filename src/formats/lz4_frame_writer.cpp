#include "formats/lz4_frame_writer.h"

#include <lz4frame.h>

#include <algorithm>

namespace morvane {

namespace {

// Input is fed in pieces of this size so that the output buffer stays small.
constexpr std::size_t kInputPiece = std::size_t{1} << 18;

LZ4F_preferences_t frame_preferences() {
  LZ4F_preferences_t preferences{};
  preferences.frameInfo.blockSizeID = LZ4F_max64KB;
  preferences.frameInfo.blockMode = LZ4F_blockLinked;
  preferences.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
  return preferences;
}

}  // namespace

Lz4FrameSink::Lz4FrameSink(ByteSink& out) : out_(out) {
  LZ4F_cctx* context = nullptr;
  if (LZ4F_isError(LZ4F_createCompressionContext(&context, LZ4F_VERSION))) {
    failed_ = true;
    return;
  }
  context_ = context;
  const LZ4F_preferences_t preferences = frame_preferences();
  compressed_.resize(std::max<std::size_t>(LZ4F_compressBound(kInputPiece, &preferences), LZ4F_HEADER_SIZE_MAX));
}

Lz4FrameSink::~Lz4FrameSink() {
  if (context_ != nullptr) LZ4F_freeCompressionContext(context_);
}

bool Lz4FrameSink::begin() {
  if (begun_ || failed_) return !failed_;
  begun_ = true;
  const LZ4F_preferences_t preferences = frame_preferences();
  const std::size_t size = LZ4F_compressBegin(context_, compressed_.data(), compressed_.size(), &preferences);
  failed_ = LZ4F_isError(size) || !out_.write(std::string_view(compressed_.data(), size));
  return !failed_;
}

bool Lz4FrameSink::write(std::string_view bytes) {
  if (!begin()) return false;
  while (!bytes.empty()) {
    const std::size_t piece = std::min(bytes.size(), kInputPiece);
    const std::size_t size =
        LZ4F_compressUpdate(context_, compressed_.data(), compressed_.size(), bytes.data(), piece, nullptr);
    if (LZ4F_isError(size) || !out_.write(std::string_view(compressed_.data(), size))) {
      failed_ = true;
      return false;
    }
    bytes.remove_prefix(piece);
  }
  return true;
}

bool Lz4FrameSink::finish() {
  if (!begin()) return false;
  const std::size_t size = LZ4F_compressEnd(context_, compressed_.data(), compressed_.size(), nullptr);
  failed_ = LZ4F_isError(size) || !out_.write(std::string_view(compressed_.data(), size));
  return !failed_;
}

}  // namespace morvane

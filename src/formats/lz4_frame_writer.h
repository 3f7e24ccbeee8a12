// Compressed databases are written as one LZ4 frame shaped like those other tools write:
// linked 64 KiB blocks and a content checksum. The frame is made while the content is
// produced, piece by piece, so neither the plain nor the compressed file is ever whole in
// memory.
#pragma once

#include <string>
#include <string_view>

#include "core/byte_sink.h"

struct LZ4F_cctx_s;

namespace morvane {

// Compresses what is written to it onto `out`. Nothing is complete until finish().
class Lz4FrameSink final : public ByteSink {
 public:
  explicit Lz4FrameSink(ByteSink& out);
  ~Lz4FrameSink() override;
  Lz4FrameSink(const Lz4FrameSink&) = delete;
  Lz4FrameSink& operator=(const Lz4FrameSink&) = delete;

  bool write(std::string_view bytes) override;
  // Ends the frame; false when compressing or writing failed at any point.
  bool finish();

 private:
  bool begin();

  ByteSink& out_;
  LZ4F_cctx_s* context_ = nullptr;
  std::string compressed_;
  bool begun_ = false;
  bool failed_ = false;
};

}  // namespace morvane

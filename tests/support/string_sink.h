// A byte sink that keeps everything in memory, for comparing what a writer streams.
#pragma once

#include <string>
#include <string_view>

#include "core/byte_sink.h"

namespace morvane {

class StringSink final : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    text.append(bytes);
    return true;
  }
  std::string text;
};

}  // namespace morvane

// Where a writer's bytes go as it produces them: a file being saved, a compressor in
// front of one. Writers stream into a sink so that a large file never has to
// be held whole before it is written.
#pragma once

#include <string_view>

namespace morvane {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be taken; the writer then stops.
  virtual bool write(std::string_view bytes) = 0;
};

}  // namespace morvane

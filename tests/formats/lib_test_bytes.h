// Small .lib files built byte by byte, so a test shows the exact records it reads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lib_format.h"

namespace morvane::test {

class LibBytes {
 public:
  LibBytes() : bytes_(20, 0) {}

  // A record; texts are laid out as the format pads them (NUL, then one more when even).
  LibBytes& record(std::uint8_t position, std::uint8_t flags, std::string_view comment = {},
                   std::string_view board_text = {}) {
    bytes_.push_back(position);
    bytes_.push_back(flags);
    if (flags & kLibFlagBoardText) raw({0, 0});
    if (flags & kLibFlagComment) text(comment);
    if (flags & kLibFlagBoardText) text(board_text);
    return *this;
  }
  LibBytes& raw(std::initializer_list<std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
  }
  LibBytes& raw(std::string_view bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  LibBytes& text(std::string_view t) {
    raw(t);
    bytes_.push_back(0);
    if (t.size() % 2 == 0) bytes_.push_back(0);
    return *this;
  }

  std::span<const std::uint8_t> span() const { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::string str() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::vector<std::uint8_t> bytes_;
};

inline std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace morvane::test

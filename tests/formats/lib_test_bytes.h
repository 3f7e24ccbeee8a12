// Small .lib files built byte by byte, so a test shows the exact records it reads.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lib_format.h"

namespace morvane::test {

// Starts with RenLib's header (version 3.0), as real libraries do, unless given another.
class LibBytes {
 public:
  LibBytes() : bytes_(kLibHeader.begin(), kLibHeader.end()) {}
  explicit LibBytes(std::string_view header) : bytes_(header.begin(), header.end()) {}

  // A record; texts are laid out as the format pads them (NUL, then one more when even).
  // A board text follows the extension bytes `extension` says (RenLib's 00 01 unless told).
  LibBytes& record(std::uint8_t position, std::uint8_t flags, std::string_view comment = {},
                   std::string_view board_text = {}) {
    bytes_.push_back(position);
    bytes_.push_back(flags);
    if (flags & kLibFlagBoardText) bytes_.insert(bytes_.end(), extension_.begin(), extension_.end());
    if (flags & kLibFlagComment) text(comment);
    if (flags & kLibFlagBoardText) text(board_text);
    return *this;
  }
  // The extension bytes of the records that follow.
  LibBytes& extension(std::uint8_t first, std::uint8_t second) {
    extension_ = {first, second};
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
  std::array<std::uint8_t, 2> extension_ = kLibBoardTextExtension;
};

inline std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace morvane::test

// Reading binary data. Every reader reads its file through a ByteCursor: each read checks
// the bytes left first, so no length or count in a file can make a reader look past the
// data, and values of several bytes are read little-endian whatever the machine.
//
// A read that does not fit returns false (or nothing) and leaves the cursor where it was.
// Everything is inline: the readers call it once or twice per record, tens of millions of
// times for the largest files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace morvane {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  // Moves to `position`, or to the end when that is past it.
  void seek(std::size_t position) { position_ = std::min(position, bytes_.size()); }
  void skip_to_end() { position_ = bytes_.size(); }
  bool skip(std::size_t count) {
    if (remaining() < count) return false;
    position_ += count;
    return true;
  }

  bool read_u8(std::uint8_t& out) {
    if (remaining() < 1) return false;
    out = bytes_[position_++];
    return true;
  }
  bool read_u16(std::uint16_t& out) {
    if (remaining() < 2) return false;
    const std::uint8_t* at = bytes_.data() + position_;
    out = static_cast<std::uint16_t>(at[0] | at[1] << 8);
    position_ += 2;
    return true;
  }
  bool read_i16(std::int16_t& out) {
    std::uint16_t bits = 0;
    if (!read_u16(bits)) return false;
    out = static_cast<std::int16_t>(bits);
    return true;
  }
  bool read_u32(std::uint32_t& out) {
    if (remaining() < 4) return false;
    const std::uint8_t* at = bytes_.data() + position_;
    out = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
          static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    position_ += 4;
    return true;
  }
  // The next `count` bytes, as they are.
  bool take(std::size_t count, std::span<const std::uint8_t>& out) {
    if (remaining() < count) return false;
    out = bytes_.subspan(position_, count);
    position_ += count;
    return true;
  }
  // Everything left, leaving the cursor at the end.
  std::span<const std::uint8_t> take_rest() {
    const std::span<const std::uint8_t> rest = bytes_.subspan(position_);
    position_ = bytes_.size();
    return rest;
  }
  // The text before the next NUL byte, and the cursor past that NUL; nothing when no NUL
  // follows.
  std::optional<std::string_view> read_nul_terminated() {
    const std::uint8_t* start = bytes_.data() + position_;
    const void* nul = remaining() == 0 ? nullptr : std::memchr(start, 0, remaining());
    if (nul == nullptr) return std::nullopt;
    const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - start);
    position_ += length + 1;
    return std::string_view(reinterpret_cast<const char*>(start), length);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

inline std::string_view as_chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace morvane

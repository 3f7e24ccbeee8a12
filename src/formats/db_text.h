// The parts of a database record's value shared by the reader and the writer: evaluation
// labels and the "@BTXT@" block of board labels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// What a result and evaluation read as, before it becomes text.
struct EvalReading {
  enum class Kind : std::uint8_t { None, Win, Loss, WinIn, LossIn, Percent };
  Kind kind = Kind::None;
  int number = 0;  // moves for WinIn/LossIn, 1..99 for Percent
};

EvalReading read_evaluation(std::uint8_t result, std::int16_t evaluation);
std::string eval_reading_text(const EvalReading& reading);

inline constexpr std::string_view kLabelMarker = "@BTXT@";
inline constexpr char kLabelSeparator = '\x08';

struct StoredLabel {
  std::uint8_t x = 0;  // as the two hexadecimal digits say, 0..15
  std::uint8_t y = 0;
  std::string text;    // without carriage returns and NUL bytes
};

struct RecordText {
  std::vector<StoredLabel> labels;
  std::optional<std::string> comment;  // already through comment_bytes
};

// Splits the text part of a record value (the bytes after the first five).
RecordText parse_record_text(std::string_view text);

}  // namespace morvane

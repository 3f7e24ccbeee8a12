// NeuQuant colour quantisation: a self-organising map of 256 neurons, each a colour,
// trained on the picture's pixels so that the neurons spread over the colours the picture
// actually uses (many for the wood of the board and the stone shading, few elsewhere).
//
// Everything is integer arithmetic in a fixed order, so the same pixels always give the
// same palette, on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace morvane {

struct PaletteColor {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const PaletteColor&, const PaletteColor&) = default;
};

class NeuQuantLearning;

class NeuQuant {
 public:
  static constexpr int kNetSize = 256;

  // Learns from RGBA pixels (alpha is ignored). `sample_factor` 1 visits every pixel, the
  // slowest and best setting; up to 30 visits every 30th.
  NeuQuant(std::span<const std::uint8_t> rgba, int sample_factor);
  // The palette a learning in steps has learnt (all of its steps taken).
  explicit NeuQuant(const NeuQuantLearning& learnt);

  const std::array<PaletteColor, kNetSize>& palette() const { return palette_; }
  // The palette entry closest to the colour (sum of channel differences).
  std::uint8_t index_of(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

 private:
  void build_index();

  std::array<PaletteColor, kNetSize> palette_{};
  // Palette entries sorted by green, and where each green value starts in that order.
  std::array<std::uint8_t, kNetSize> by_green_{};
  std::array<int, 256> green_start_{};
};

// The same learning taken a few pixels at a time, for a caller that must not wait for all
// of it at once (a web page, which has no threads, quantises between frames). The palette
// is the one NeuQuant's own constructor learns.
class NeuQuantLearning {
 public:
  NeuQuantLearning(std::span<const std::uint8_t> rgba, int sample_factor);
  ~NeuQuantLearning();
  NeuQuantLearning(NeuQuantLearning&&) noexcept;
  NeuQuantLearning& operator=(NeuQuantLearning&&) noexcept;

  // Learns from up to `samples` more pixels; false once every sample is learnt.
  bool learn(std::size_t samples);

  struct State;

 private:
  friend class NeuQuant;
  std::unique_ptr<State> state_;
};

}  // namespace morvane

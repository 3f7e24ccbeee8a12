// [SECTION] Constants of the map
// [SECTION] Learning
// [SECTION] Looking colours up

#include "app/export_neuquant.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>

namespace morvane {

namespace {

// [SECTION] Constants of the map

constexpr int kNetSize = NeuQuant::kNetSize;
constexpr int kCycles = 100;  // learning rate and radius shrink this many times

// Colours are learnt with 4 extra bits of precision.
constexpr int kNetBiasShift = 4;

// Bias and frequency of a neuron, in fixed point with 16 fraction bits.
constexpr int kIntBiasShift = 16;
constexpr int kIntBias = 1 << kIntBiasShift;
constexpr int kGammaShift = 10;
constexpr int kBetaShift = 10;
constexpr int kBeta = kIntBias >> kBetaShift;  // 1/1024 of a win
constexpr int kBetaGamma = kIntBias << (kGammaShift - kBetaShift);

// The neighbourhood starts at an eighth of the map and shrinks by 1/30 per cycle.
constexpr int kInitRad = kNetSize >> 3;
constexpr int kRadiusBiasShift = 6;
constexpr int kRadiusBias = 1 << kRadiusBiasShift;
constexpr int kInitRadius = kInitRad * kRadiusBias;
constexpr int kRadiusDec = 30;

constexpr int kAlphaBiasShift = 10;
constexpr int kInitAlpha = 1 << kAlphaBiasShift;
constexpr int kRadBiasShift = 8;
constexpr int kRadBias = 1 << kRadBiasShift;
constexpr int kAlphaRadBiasShift = kAlphaBiasShift + kRadBiasShift;
constexpr int kAlphaRadBias = 1 << kAlphaRadBiasShift;

// Pixels are visited with a prime stride so that the samples cover the whole picture
// rather than its first rows; the first prime that doesn't divide the pixel count wins.
constexpr int kPrimes[] = {499, 491, 487, 503};
constexpr int kMinPicturePixels = kPrimes[3];

using RadPower = std::array<int, kInitRad>;

// Neurons in structure-of-arrays form so that the search over all of them vectorises.
struct Network {
  alignas(64) std::array<std::int32_t, kNetSize> r;
  alignas(64) std::array<std::int32_t, kNetSize> g;
  alignas(64) std::array<std::int32_t, kNetSize> b;
  alignas(64) std::array<std::int32_t, kNetSize> bias;  // favours neurons that rarely win
  alignas(64) std::array<std::int32_t, kNetSize> freq;
};

void fill_radpower(RadPower& radpower, int rad, int alpha) {
  for (int i = 0; i < rad; ++i) {
    radpower[i] = alpha * (((rad * rad - i * i) * kRadBias) / (rad * rad));
  }
}

int stride_for(std::size_t pixels) {
  if (pixels < static_cast<std::size_t>(kMinPicturePixels)) return 1;
  for (int prime : kPrimes) {
    if (pixels % prime != 0) return prime;
  }
  return kPrimes[3];  // only for multiples of all four
}

}  // namespace

// [SECTION] Learning

namespace {

// Function multi-versioning needs the ELF loader's indirect functions; elsewhere the
// default build serves.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define MORVANE_AVX2_CLONE [[gnu::target_clones("avx2", "default")]]
#else
#define MORVANE_AVX2_CLONE
#endif

// Finds the neuron closest to the colour, and the one closest once the bias against
// frequent winners is counted; moves every neuron's frequency and bias a little towards
// "not chosen", the closest one towards "chosen". Returns the biased winner, which is the
// one that learns.
//
// Each distance is packed with its neuron's index below it (distance * 256 + index), so
// one minimum finds both the smallest distance and, among equals, the first neuron, and
// the loop is a plain reduction the compiler vectorises. Distances stay below 2^14 and
// biases shifted down below 2^20 in size, so the packed values fit. Built twice, and the
// wider AVX2 form is taken where the processor has it: most of the learning time is here.
MORVANE_AVX2_CLONE int contest(Network& net, int r, int g, int b) {
  int best = INT_MAX;
  int best_biased = INT_MAX;
  for (int i = 0; i < kNetSize; ++i) {
    const int dist = std::abs(net.r[i] - r) + std::abs(net.g[i] - g) + std::abs(net.b[i] - b);
    const int biased = dist - (net.bias[i] >> (kIntBiasShift - kNetBiasShift));
    best = std::min(best, dist * kNetSize + i);
    best_biased = std::min(best_biased, biased * kNetSize + i);
    const int betafreq = net.freq[i] >> kBetaShift;
    net.freq[i] -= betafreq;
    net.bias[i] += betafreq << kGammaShift;
  }
  const int winner = best % kNetSize;
  net.freq[winner] += kBeta;
  net.bias[winner] -= kBetaGamma;
  return best_biased & (kNetSize - 1);
}

void move_towards(Network& net, int i, int amount, int scale, int r, int g, int b) {
  net.r[i] -= (amount * (net.r[i] - r)) / scale;
  net.g[i] -= (amount * (net.g[i] - g)) / scale;
  net.b[i] -= (amount * (net.b[i] - b)) / scale;
}

// The neighbours within `rad` on either side learn too, less the further they are.
void move_neighbours(Network& net, const RadPower& radpower, int rad, int i, int r, int g, int b) {
  const int lo = std::max(i - rad, -1);
  const int hi = std::min(i + rad, kNetSize);
  int up = i + 1;
  int down = i - 1;
  int m = 1;
  while (up < hi || down > lo) {
    const int amount = radpower[m++];
    if (up < hi) move_towards(net, up++, amount, kAlphaRadBias, r, g, b);
    if (down > lo) move_towards(net, down--, amount, kAlphaRadBias, r, g, b);
  }
}

}  // namespace

// The loop of the learning with everything it carries from one pixel to the next, so that
// it can stop after any pixel and go on later.
struct NeuQuantLearning::State {
  Network net;
  std::span<const std::uint8_t> rgba;
  std::size_t pixels = 0;
  std::size_t samples = 0;
  std::size_t delta = 1;
  std::size_t stride = 1;
  int alpha_dec = 30;
  int alpha = kInitAlpha;
  int radius = kInitRadius;
  int rad = 0;
  RadPower radpower{};
  std::size_t pixel = 0;
  std::size_t done = 0;  // samples learnt
};

NeuQuantLearning::NeuQuantLearning(std::span<const std::uint8_t> rgba, int sample_factor)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  Network& net = s.net;
  for (int i = 0; i < kNetSize; ++i) {
    // Start on the grey diagonal, every neuron equally likely to win.
    const int grey = (i << (kNetBiasShift + 8)) / kNetSize;
    net.r[i] = net.g[i] = net.b[i] = grey;
    net.freq[i] = kIntBias / kNetSize;
    net.bias[i] = 0;
  }
  sample_factor = std::clamp(sample_factor, 1, 30);
  s.rgba = rgba;
  s.pixels = rgba.size() / 4;
  if (s.pixels == 0) return;
  s.alpha_dec = 30 + (sample_factor - 1) / 3;
  s.samples = s.pixels / static_cast<std::size_t>(sample_factor);
  s.delta = std::max<std::size_t>(s.samples / kCycles, 1);
  s.stride = static_cast<std::size_t>(stride_for(s.pixels));
  s.rad = s.radius >> kRadiusBiasShift;
  if (s.rad <= 1) s.rad = 0;
  fill_radpower(s.radpower, s.rad, s.alpha);
}

NeuQuantLearning::~NeuQuantLearning() = default;
NeuQuantLearning::NeuQuantLearning(NeuQuantLearning&&) noexcept = default;
NeuQuantLearning& NeuQuantLearning::operator=(NeuQuantLearning&&) noexcept = default;

bool NeuQuantLearning::learn(std::size_t samples) {
  State& s = *state_;
  Network& net = s.net;
  for (; samples > 0 && s.done < s.samples; --samples) {
    const std::size_t i = ++s.done;
    const std::uint8_t* p = s.rgba.data() + s.pixel * 4;
    const int r = p[0] << kNetBiasShift;
    const int g = p[1] << kNetBiasShift;
    const int b = p[2] << kNetBiasShift;
    const int winner = contest(net, r, g, b);
    move_towards(net, winner, s.alpha, kInitAlpha, r, g, b);
    if (s.rad != 0) move_neighbours(net, s.radpower, s.rad, winner, r, g, b);

    s.pixel += s.stride;
    if (s.pixel >= s.pixels) s.pixel -= s.pixels;
    if (i % s.delta == 0) {
      s.alpha -= s.alpha / s.alpha_dec;
      s.radius -= s.radius / kRadiusDec;
      s.rad = s.radius >> kRadiusBiasShift;
      if (s.rad <= 1) s.rad = 0;
      fill_radpower(s.radpower, s.rad, s.alpha);
    }
  }
  return s.done < s.samples;
}

NeuQuant::NeuQuant(std::span<const std::uint8_t> rgba, int sample_factor) {
  NeuQuantLearning learning(rgba, sample_factor);
  while (learning.learn(std::size_t{1} << 20)) {
  }
  *this = NeuQuant(learning);
}

NeuQuant::NeuQuant(const NeuQuantLearning& learnt) {
  const Network& net = learnt.state_->net;
  for (int i = 0; i < kNetSize; ++i) {
    const auto unbias = [](int v) {
      return static_cast<std::uint8_t>(std::clamp((v + (1 << (kNetBiasShift - 1))) >> kNetBiasShift, 0, 255));
    };
    palette_[i] = {unbias(net.r[i]), unbias(net.g[i]), unbias(net.b[i])};
  }
  build_index();
}

// [SECTION] Looking colours up

void NeuQuant::build_index() {
  std::array<int, kNetSize> order;
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return palette_[a].g < palette_[b].g; });
  for (int i = 0; i < kNetSize; ++i) by_green_[i] = static_cast<std::uint8_t>(order[i]);
  // green_start_[v]: the first position whose green is >= v.
  int position = 0;
  for (int v = 0; v < 256; ++v) {
    while (position < kNetSize && palette_[by_green_[position]].g < v) ++position;
    green_start_[v] = std::min(position, kNetSize - 1);
  }
}

std::uint8_t NeuQuant::index_of(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  // Walk outwards from the entries of the same green; the green difference alone bounds
  // the distance, so each direction stops at the first entry that can't win.
  int best_dist = INT_MAX;
  int best_position = 0;
  const auto consider = [&](int position) {
    const PaletteColor& c = palette_[by_green_[position]];
    const int dist = std::abs(c.r - r) + std::abs(c.g - g) + std::abs(c.b - b);
    // Ties go to the lower palette index, so the answer doesn't depend on the walk.
    if (dist < best_dist || (dist == best_dist && by_green_[position] < by_green_[best_position])) {
      best_dist = dist;
      best_position = position;
    }
  };
  for (int up = green_start_[g]; up < kNetSize; ++up) {
    if (palette_[by_green_[up]].g - g > best_dist) break;
    consider(up);
  }
  for (int down = green_start_[g] - 1; down >= 0; --down) {
    if (g - palette_[by_green_[down]].g > best_dist) break;
    consider(down);
  }
  return by_green_[best_position];
}

}  // namespace morvane

#include "core/position_keys.h"

namespace morvane {

namespace {

// The images of the reference point (1, 2) under the eight transforms are distinct, so the
// image alone identifies a transform.
constexpr int kReferenceImages[kSymmetryCount] = {31, 197, 193, 27, 181, 17, 43, 207};

}  // namespace

Symmetry compose(Symmetry a, Symmetry b) {
  const Coord after_b = transform(b, 1, 2);
  const Coord after_a = transform(a, after_b.x, after_b.y);
  const int image = after_a.x + kBoardSize * after_a.y;
  for (Symmetry t = 0; t < kSymmetryCount; ++t) {
    if (kReferenceImages[t] == image) return t;
  }
  return 0;
}

ZobristKeys::ZobristKeys() {
  std::uint64_t base[kPointCount][2];
  std::uint64_t state = 0x123456789ABCDEF0ULL;
  for (int p = 0; p < kPointCount; ++p) {
    for (int c = 0; c < 2; ++c) {
      state = state * 0x5851F42D4C957F2DULL + 1;
      base[p][c] = state;
    }
  }
  for (int p = 0; p < kPointCount; ++p) {
    for (Symmetry t = 0; t < kSymmetryCount; ++t) {
      const Coord image = transform(t, p % kBoardSize, p / kBoardSize);
      const int q = image.x + kBoardSize * image.y;
      symmetric_[p][t][0] = base[q][0];
      symmetric_[p][t][1] = base[q][1];
    }
  }
}

const ZobristKeys& ZobristKeys::instance() {
  static const ZobristKeys keys;  // C++ guarantees one thread-safe construction
  return keys;
}

void add_stone(SymmetricKeys& keys, int x, int y, Color c) {
  if (!Point::on_board(x, y) || c == Color::Empty) return;
  const ZobristKeys& z = ZobristKeys::instance();
  const int p = x + kBoardSize * y;
  for (Symmetry t = 0; t < kSymmetryCount; ++t) keys[t] ^= z.symmetric(p, t, c);
}

SymmetricKeys position_keys(std::span<const Point> moves) {
  SymmetricKeys keys{};
  for (std::size_t i = 0; i < moves.size(); ++i) {
    add_stone(keys, moves[i].x(), moves[i].y(), static_cast<Color>(i & 1));
  }
  return keys;
}

}  // namespace morvane

// Synthetic RenLib libraries of any size, shaped like real ones: a few opening moves near
// the centre branch widely in the first moves, below them long lines of play that branch
// now and then, a comment on about 2 % of the nodes and a board text on about 5 %.
// Deterministic for a given seed. Header-only so every test and benchmark can use it.
//
//   synthetic_library_bytes(n)  the bytes of a .lib file of n records after the root
//   synthetic_record_tree(n)    that file as the reader loads it (keys and index included)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/record_tree.h"
#include "formats/lib_format.h"

namespace morvane {

namespace synthetic_detail {

class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(next() % bound); }

 private:
  std::uint64_t state_;
};

struct Builder {
  RecordTreeBuilder tree{RecordTree::root_only()};
  SplitMix random;
  std::vector<std::uint8_t> depth{0};
  std::vector<std::uint16_t> comments;
  std::vector<std::uint16_t> board_texts;

  explicit Builder(std::uint64_t seed) : random(seed) {
    for (int i = 0; i < 500; ++i) {
      // Mostly ASCII notes with some double-byte text, odd and even lengths.
      std::string text = "\b";
      const std::uint32_t length = 4 + random.below(40);
      for (std::uint32_t k = 0; k < length; ++k) {
        text.push_back(random.below(4) == 0 ? static_cast<char>(0xB0 + random.below(0x40))
                                            : static_cast<char>('a' + random.below(26)));
      }
      comments.push_back(node_text_id(tree.text_pool().intern(text)));
    }
    for (int i = 1; i <= 15; ++i) {
      const std::string number = std::to_string(i);
      std::string lettered(1, 'a');
      lettered.append(number);
      board_texts.push_back(node_text_id(tree.text_pool().intern(lettered)));
      board_texts.push_back(node_text_id(tree.text_pool().intern(number)));
    }
  }

  std::uint32_t texts_for_new_node() {
    const std::uint32_t roll = random.below(1000);
    const std::uint16_t comment = roll < 20 ? comments[random.below(static_cast<std::uint32_t>(comments.size()))]
                                            : kNoText16;
    const std::uint16_t board = roll >= 20 && roll < 70
                                    ? board_texts[random.below(static_cast<std::uint32_t>(board_texts.size()))]
                                    : kNoText16;
    return pack_texts(comment, board);
  }

  NodeIndex add(NodeIndex parent, Point point) {
    RecordNode node;
    node.parent = parent;
    node.next_sibling = tree.nodes()[parent].first_child;
    node.mv = Move::at(point.x(), point.y());
    node.texts = texts_for_new_node();
    const NodeIndex index = tree.append_node(node);
    tree.nodes()[parent].first_child = index;
    depth.push_back(static_cast<std::uint8_t>(depth[parent] + 1));
    return index;
  }

  // A free point, preferring the centre as real games do.
  Point free_point(const std::vector<bool>& occupied, int spread) {
    for (int attempt = 0; attempt < 64; ++attempt) {
      const int x = 7 - spread + static_cast<int>(random.below(2 * spread + 1));
      const int y = 7 - spread + static_cast<int>(random.below(2 * spread + 1));
      if (Point::on_board(x, y) && !occupied[Point::at(x, y).index]) return Point::at(x, y);
    }
    for (int p = 0; p < kPointCount; ++p) {
      if (!occupied[p]) return Point{static_cast<std::uint8_t>(p)};
    }
    return Point::at(7, 7);
  }

  std::vector<bool> occupied_at(NodeIndex node) const {
    std::vector<bool> occupied(kPointCount, false);
    for (NodeIndex n = node; n != kRootNode; n = tree.tree().nodes()[n].parent) {
      occupied[Point::at(tree.tree().nodes()[n].mv.x(), tree.tree().nodes()[n].mv.y()).index] = true;
    }
    return occupied;
  }
};

}  // namespace synthetic_detail

// The tree before reading: links and texts, no keys.
inline RecordTree synthetic_skeleton(std::size_t node_count, std::uint64_t seed = 1) {
  synthetic_detail::Builder b(seed);
  b.tree.nodes().reserve(node_count + 1);
  const std::size_t target = node_count + 1;
  // Wide near the root: up to 12 first moves, 8 replies each, 4 answers each.
  std::vector<NodeIndex> level{kRootNode};
  for (const int width : {12, 8, 4}) {
    std::vector<NodeIndex> next;
    for (const NodeIndex parent : level) {
      std::vector<bool> occupied = b.occupied_at(parent);
      for (int i = 0; i < width && b.tree.tree().node_count() < target; ++i) {
        const Point p = b.free_point(occupied, 2 + static_cast<int>(b.depth[parent]));
        occupied[p.index] = true;
        next.push_back(b.add(parent, p));
      }
    }
    level = std::move(next);
  }
  // Long lines below: each starts at an opening or, as often, somewhere inside an
  // earlier line, and runs 20 to 80 moves.
  while (b.tree.tree().node_count() < target) {
    const bool from_opening = b.random.below(2) == 0 || b.tree.tree().node_count() == level.size() + 1;
    NodeIndex at = from_opening ? level[b.random.below(static_cast<std::uint32_t>(level.size()))]
                                : static_cast<NodeIndex>(b.random.below(static_cast<std::uint32_t>(b.tree.tree().node_count())));
    if (b.depth[at] > 150) continue;
    std::vector<bool> occupied = b.occupied_at(at);
    const std::uint32_t length = 20 + b.random.below(61);
    for (std::uint32_t i = 0; i < length && b.tree.tree().node_count() < target && b.depth[at] < 200; ++i) {
      const Point p = b.free_point(occupied, 4 + static_cast<int>(b.depth[at]) / 8);
      occupied[p.index] = true;
      at = b.add(at, p);
    }
  }
  return std::move(b.tree).finish();
}

inline std::string synthetic_library_bytes(std::size_t node_count, std::uint64_t seed = 1) {
  const RecordTree skeleton = synthetic_skeleton(node_count, seed);
  return write_lib(skeleton.nodes(), skeleton.text_pool());
}

inline RecordTree synthetic_record_tree(std::size_t node_count, std::uint64_t seed = 1) {
  const std::string bytes = synthetic_library_bytes(node_count, seed);
  auto tree = read_lib({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, node_count + 2);
  return tree.ok() ? std::move(tree).value() : RecordTree::root_only();
}

}  // namespace morvane

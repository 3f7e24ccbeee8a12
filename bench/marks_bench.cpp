// Continuation marks on large records: a 10,000,000-node library in tree mode and a
// 1,000,000-position database in database mode, both generated here.
//
// The generated tree has the shape of a real opening library: a bushy top (many first
// moves, several replies each) and long lines below with occasional side branches, stored
// in preorder as a reader leaves it, every node keyed and indexed.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "app/continuation_marks.h"
#include "app/viewer_app.h"
#include "core/position_keys.h"

namespace morvane {
namespace {

// An edit that changes nothing visible (the root's comment set to itself) but, like every
// edit, makes the tree forget the node counts it remembered.
void touch_tree(RecordTree& tree) {
  const std::uint16_t comment = comment_half(tree.nodes()[kRootNode].texts);
  const std::string_view bytes = comment == kNoText16 ? std::string_view() : tree.text_pool().raw_bytes(comment);
  apply_tree_change(tree, SetTextChange{false, std::string(bytes), {kRootNode}});
}

class LibraryGenerator {
 public:
  LibraryGenerator(RecordTreeBuilder& tree, std::size_t target) : tree_(tree), target_(target) {
    cells_.fill(false);
    tree_.nodes().reserve(target);
    tree_.position_index().reserve(target);
  }

  void grow_from_root() {
    SymmetricKeys keys{};
    grow(kRootNode, keys, 0);
  }

 private:
  int children_at(int depth) {
    if (depth == 0) return 30;
    if (depth < 5) return 2 + static_cast<int>(rng_() % 5);
    if (depth >= 60) return 0;
    return rng_() % 10 == 0 ? 2 : 1;
  }

  // A free point near the centre, where play concentrates.
  Point free_point() {
    std::normal_distribution<double> spread(7.0, 3.0);
    for (;;) {
      const int x = static_cast<int>(spread(rng_) + 0.5);
      const int y = static_cast<int>(spread(rng_) + 0.5);
      if (Point::on_board(x, y) && !cells_[Point::at(x, y).index]) return Point::at(x, y);
    }
  }

  void grow(NodeIndex parent, const SymmetricKeys& keys, int depth) {
    const int count = children_at(depth);
    NodeIndex previous = kNoNode;
    for (int i = 0; i < count && tree_.nodes().size() < target_; ++i) {
      const Point p = free_point();
      SymmetricKeys next = keys;
      add_stone(next, p.x(), p.y(), static_cast<Color>(depth & 1));
      RecordNode node;
      node.key = canonical(next);
      node.parent = parent;
      node.mv = Move::at(p.x(), p.y());
      node.move_number = static_cast<std::uint8_t>(depth + 1);
      const NodeIndex index = tree_.append_node(node);
      tree_.index_node(index);
      if (previous == kNoNode) {
        tree_.nodes()[parent].first_child = index;
      } else {
        tree_.nodes()[previous].next_sibling = index;
      }
      previous = index;
      cells_[p.index] = true;
      grow(index, next, depth + 1);
      cells_[p.index] = false;
    }
  }

  RecordTreeBuilder& tree_;
  std::size_t target_;
  std::array<bool, kPointCount> cells_{};
  std::mt19937_64 rng_{20261215};
};

std::unique_ptr<ViewerApp> generated_app(std::size_t nodes, FileKind kind) {
  auto app = std::make_unique<ViewerApp>();
  RecordTreeBuilder tree(RecordTree::root_only());
  LibraryGenerator(tree, nodes).grow_from_root();
  app->document.tree = std::move(tree).finish();
  app->document.kind = kind;
  return app;
}

ViewerApp& library() {
  static std::unique_ptr<ViewerApp> app = generated_app(10'000'000, FileKind::Library);
  return *app;
}

ViewerApp& database() {
  static std::unique_ptr<ViewerApp> app = generated_app(1'000'000, FileKind::Database);
  return *app;
}

// Walks first continuations down `depth` moves from the start.
void walk_down(ViewerApp& app, int depth) {
  undo_all(app);
  app.nav.board.reset();
  for (int i = 0; i < depth; ++i) {
    const NodeIndex node = shown_node(app).value_or(kRootNode);
    const NodeIndex child = app.document.tree.nodes()[node].first_child;
    if (child == kNoNode) return;
    const Move mv = app.document.tree.nodes()[child].mv;
    play_move(app, mv.x(), mv.y());
  }
}

void BM_MarksTreeModeWarm(benchmark::State& state) {
  ViewerApp& app = library();
  walk_down(app, static_cast<int>(state.range(0)));
  compute_continuation_marks(app, app.nav.board.moves().size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_continuation_marks(app, app.nav.board.moves().size()));
  }
}
BENCHMARK(BM_MarksTreeModeWarm)->Arg(0)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

// The first frame after a load: every count below the root is computed afresh.
void BM_MarksAtRootCold(benchmark::State& state) {
  ViewerApp& app = library();
  walk_down(app, 0);
  for (auto _ : state) {
    touch_tree(app.document.tree);
    benchmark::DoNotOptimize(compute_continuation_marks(app, 0));
  }
}
BENCHMARK(BM_MarksAtRootCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CountBelowRootCold(benchmark::State& state) {
  ViewerApp& app = library();
  for (auto _ : state) {
    touch_tree(app.document.tree);
    benchmark::DoNotOptimize(app.document.tree.below(kRootNode));
  }
}
BENCHMARK(BM_CountBelowRootCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MarksDatabaseModeWarm(benchmark::State& state) {
  ViewerApp& app = database();
  walk_down(app, static_cast<int>(state.range(0)));
  compute_continuation_marks(app, app.nav.board.moves().size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_continuation_marks(app, app.nav.board.moves().size()));
  }
}
BENCHMARK(BM_MarksDatabaseModeWarm)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane

BENCHMARK_MAIN();

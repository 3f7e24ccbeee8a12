// One frame of the interface on a 10,000,000-node library, headless: Dear ImGui with no
// window or GPU, the real frame function (toolbar, record panel, board view with its
// continuation marks), from NewFrame to Render. What is timed is the CPU work a frame
// costs before the draw lists go to OpenGL.
//
//   BM_Frame/<moves>        a frame on the position <moves> deep along the first line,
//                           node counts already memoised (every frame but the first after
//                           a change of the tree)
//   BM_StepAndFrame         one move forward or back along the first line, then the frame:
//                           what walking the tree with "<" and ">" costs
//   BM_FrameAfterTreeChange the frame that follows an edit, which must count every node
//                           below the marks again

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/continuation_marks.h"
#include "headless_window.h"
#include "tests/support/synthetic_library.h"

namespace morvane {
namespace {

// An edit that changes nothing visible (the root's comment set to itself) but, like every
// edit, makes the tree forget the node counts it remembered.
void touch_tree(RecordTree& tree) {
  const std::uint16_t comment = comment_half(tree.nodes()[kRootNode].texts);
  const std::string_view bytes = comment == kNoText16 ? std::string_view() : tree.text_pool().raw_bytes(comment);
  apply_tree_change(tree, SetTextChange{false, std::string(bytes), {kRootNode}});
}

constexpr std::size_t kLibraryNodes = 10'000'000;

// The library is built once for all benchmarks: generating and reading it takes a while.
class HeadlessViewer {
 public:
  HeadlessViewer() : window_("morvane_frame_bench.json") {
    app.settings.ui_language = UiLanguage::English;
    app.document.tree = synthetic_record_tree(kLibraryNodes);
    app.document.name = "synthetic.lib";
    app.document.load_time = 1.0;
  }

  void frame() { window_.frame(app); }

  void settle() {
    for (int i = 0; i < 4; ++i) frame();
  }

  // Along the first child of each node from the root.
  void go_to_depth(int moves) {
    undo_all(app);
    app.nav.board = BoardPosition();
    for (int i = 0; i < moves; ++i) {
      const NodeIndex child = app.document.tree.nodes()[*app.nav.current_node].first_child;
      if (child == kNoNode) break;
      play_move(app, app.document.tree.nodes()[child].mv.x(), app.document.tree.nodes()[child].mv.y());
    }
    settle();
  }

  bench::HeadlessWindow window_;  // first: the context is there before the app draws
  ViewerApp app;
};

HeadlessViewer& viewer() {
  static auto* instance = new HeadlessViewer();  // kept to the end: ImGui's context outlives the runs
  return *instance;
}

void BM_Frame(benchmark::State& state) {
  HeadlessViewer& v = viewer();
  v.go_to_depth(static_cast<int>(state.range(0)));
  for (auto _ : state) v.frame();
  state.counters["stones"] = static_cast<double>(v.app.nav.board.moves().size());
  state.counters["nodes"] = static_cast<double>(v.app.document.tree.node_count());
  state.counters["marks"] = static_cast<double>(compute_continuation_marks(v.app, v.app.nav.board.moves().size()).marks.size());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(12)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_StepAndFrame(benchmark::State& state) {
  HeadlessViewer& v = viewer();
  v.go_to_depth(3);
  bool forward = true;
  for (auto _ : state) {
    if (forward) {
      const NodeIndex child = v.app.document.tree.nodes()[*v.app.nav.current_node].first_child;
      play_move(v.app, v.app.document.tree.nodes()[child].mv.x(), v.app.document.tree.nodes()[child].mv.y());
    } else {
      undo_one(v.app);
    }
    forward = !forward;
    v.frame();
  }
}
BENCHMARK(BM_StepAndFrame)->Unit(benchmark::kMillisecond);

void BM_FrameAfterTreeChange(benchmark::State& state) {
  HeadlessViewer& v = viewer();
  v.go_to_depth(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    touch_tree(v.app.document.tree);
    v.frame();
  }
}
BENCHMARK(BM_FrameAfterTreeChange)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane

BENCHMARK_MAIN();

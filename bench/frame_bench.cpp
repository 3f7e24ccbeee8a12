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

#include <imgui.h>

#include "app/continuation_marks.h"
#include "app/viewer_app.h"
#include "platform/desktop/desktop.h"
#include "tests/support/synthetic_library.h"
#include "ui/font_stack.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace morvane::assets {
std::span<const unsigned char> icon_font_ttf();
}  // namespace morvane::assets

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

class QuietDesktop final : public Desktop {
 public:
  std::optional<std::filesystem::path> choose_file_to_open(std::span<const FileFilter>,
                                                          const std::filesystem::path&) override {
    return {};
  }
  std::optional<SaveChoice> choose_file_to_save(std::span<const FileFilter>, std::string_view,
                                                const std::filesystem::path&) override {
    return {};
  }
  std::string clipboard_text() override { return clipboard_; }
  void set_clipboard_text(const std::string& text) override { clipboard_ = text; }
  void open_url(const std::string&) override {}

 private:
  std::string clipboard_;
};

// The library is built once for all benchmarks: generating and reading it takes a while.
class HeadlessViewer {
 public:
  HeadlessViewer()
      : fonts_(assets::icon_font_ttf(), {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}),
        ui_(desktop_, fonts_, std::filesystem::temp_directory_path() / "morvane_frame_bench.json") {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 860.0f);
    io.DeltaTime = 1.0f / 60.0f;
    app.settings.ui_language = UiLanguage::English;
    app.document.tree = synthetic_record_tree(kLibraryNodes);
    app.document.name = "synthetic.lib";
    app.document.load_time = 1.0;
  }
  ~HeadlessViewer() { ImGui::DestroyContext(context_); }

  // Fonts are baked between frames, as the window's loop does; after the first frames
  // every size and character is in the atlas and no rebuild happens while timing.
  void frame() {
    ImGuiIO& io = ImGui::GetIO();
    if (fonts_.needs_rebuild()) {
      fonts_.rebuild(*io.Fonts);
      unsigned char* pixels = nullptr;
      int width = 0;
      int height = 0;
      io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ImGui::NewFrame();
    fonts_.begin_frame();
    draw_frame(app, ui_);
    ImGui::Render();
    ui_.run_between_frames();
  }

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

  ViewerApp app;

 private:
  QuietDesktop desktop_;
  FontStack fonts_;
  UiContext ui_;
  ImGuiContext* context_ = nullptr;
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

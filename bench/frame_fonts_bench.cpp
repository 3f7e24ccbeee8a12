// What a font atlas rebuild costs between two frames: the installed CJK collection and the
// fallback stack, baked for the characters shown so far, at the sizes in use. The
// interface rebuilds whenever a new character or text size appears, so this is the pause
// a user can notice.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "platform/desktop/font_discovery.h"
#include "ui/font_stack.h"

namespace morvane::assets {
std::span<const unsigned char> icon_font_ttf();
}  // namespace morvane::assets

namespace {

// Arguments: the number of distinct CJK characters shown, the number of text sizes in use.
void BM_AtlasRebuild(benchmark::State& state) {
  const std::string font = morvane::default_interface_font_path();
  if (font.empty()) {
    state.SkipWithError("no Japanese font installed");
    return;
  }
  ImGuiContext* context = ImGui::CreateContext();
  morvane::FontStack fonts(morvane::assets::icon_font_ttf(), {font});
  fonts.install(font);
  for (int i = 0; i < state.range(0); ++i) fonts.note(static_cast<ImWchar>(0x4E00 + 7 * i));
  for (auto _ : state) {
    for (int size = 0; size < state.range(1); ++size) fonts.font(12.0f + 6.0f * static_cast<float>(size));
    fonts.rebuild(*ImGui::GetIO().Fonts);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    benchmark::DoNotOptimize(pixels);
  }
  ImGui::DestroyContext(context);
}
BENCHMARK(BM_AtlasRebuild)->Args({100, 2})->Args({300, 2})->Args({300, 4})->Args({1000, 4})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

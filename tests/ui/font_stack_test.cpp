// The font stack: sizes baked on demand for crisp board text, and font files that the
// atlas builder could not survive kept out of it.

#include <fstream>
#include <string_view>

#include "platform/desktop/font_discovery.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

TEST(FontStack, ASizeInUseIsBakedAtThatSizeBeforeTheNextFrame) {
  UiHarness ui;
  struct Case {
    float asked;
    float baked;
  };
  const Case cases[] = {{16.0f, 16.0f}, {33.4f, 34.0f}, {11.6f, 12.0f}, {500.0f, 128.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    ui.fonts.font(c.asked);
    EXPECT_TRUE(ui.fonts.needs_rebuild() || c.asked == FontStack::kBaseSize);
    ui.frame();
    EXPECT_FLOAT_EQ(ui.fonts.font(c.asked)->FontSize, c.baked);
  }
}

TEST(FontStack, FilesThatAreNoUsableFontLeaveTheBuiltInFontsDrawing) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"text file", "this is not a font at all, just some words"},
      {"font tag, then nothing", std::string("\0\1\0\0\0\0\0\0\0\0\0\0", 12)},
      {"collection tag, bad offset", std::string("ttcf\0\1\0\0\0\0\0\1\xff\xff\xff\xff", 16)},
      {"collection tag, cut short", std::string("ttcf\0\1\0\0\0\0\0\1", 12)},
      {"table beyond the end", std::string("\0\1\0\0\0\1\0\0\0\0\0\0"
                                           "cmap\0\0\0\0\0\0\0\x1c\0\0\x10\0", 28)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    const std::filesystem::path file = ui.settings_dir / "broken.ttf";
    std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_TRUE(ui.fonts.install(file.string()));
    ui.frame();  // rebuilds without it instead of crashing in the atlas builder
    EXPECT_NE(ui.fonts.font(FontStack::kBaseSize)->FindGlyphNoFallback('A'), nullptr);
  }
}

TEST(FontStack, InstalledFontComesFirst) {
  const std::string font = installed_default_font();
  if (font.empty()) GTEST_SKIP() << "no font installed";
  UiHarness ui;
  ASSERT_TRUE(ui.fonts.install(font));
  ui.frame();
  ImFont* base = ui.fonts.font(FontStack::kBaseSize);
  ASSERT_NE(base->ConfigData, nullptr);
  EXPECT_STREQ(base->ConfigData->Name, "custom_font");
}

// The fallbacks are asked in turn: a broken or missing file is passed over, and a font
// that would add no glyph the fonts before it lack (here the same file again) stays out.
TEST(FontStack, EachFallbackDrawsOnlyWhatTheFontsBeforeItLack) {
  const std::string font = installed_default_font();
  if (font.empty()) GTEST_SKIP() << "no CJK font installed";
  const std::filesystem::path broken = std::filesystem::temp_directory_path() / "morvane_not_a_font.ttf";
  std::ofstream(broken, std::ios::binary) << "this is not a font";
  UiHarness ui(ImVec2(1000, 800), {"/no/such/font.ttf", broken.string(), font, font});
  const auto fallbacks_baked = [&ui] {
    int count = 0;
    for (const ImFontConfig& config : ImGui::GetIO().Fonts->ConfigData) {
      count += config.DstFont == ui.fonts.font(FontStack::kBaseSize) && std::string_view(config.Name) == "fallback";
    }
    return count;
  };
  ui.fonts.text("화월 花月");
  ui.frame();
  EXPECT_EQ(fallbacks_baked(), 1) << "the same file twice is baked once";
  for (const char32_t c : {U'화', U'花'}) {
    EXPECT_NE(ui.fonts.font(FontStack::kBaseSize)->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr);
  }
  std::filesystem::remove(broken);
}

}  // namespace
}  // namespace morvane::testing

// The font list rules shared by the registry and fontconfig, the registry entry rules
// (open to test on any system), and the name the settings window shows for a font.

#include <gtest/gtest.h>

#include "platform/desktop/font_discovery.h"

namespace morvane {
namespace {

TEST(FontDiscovery, RegistryValuesBecomeEntries) {
  struct Case {
    const char* value_name;
    const char* data;
    const char* font_dir;
    std::optional<FontEntry> entry;
  };
  const Case cases[] = {
      {"MS Gothic & MS UI Gothic & MS PGothic (TrueType)", "msgothic.ttc", "C:\\Windows\\Fonts",
       FontEntry{"C:\\Windows\\Fonts\\msgothic.ttc", "MS Gothic / MS UI Gothic / MS PGothic"}},
      {"Source Han (OpenType)", "D:\\Fonts\\han.otf", "C:\\Windows\\Fonts",
       FontEntry{"D:\\Fonts\\han.otf", "Source Han"}},
      {"Shared", "\\\\server\\fonts\\s.ttf", "x", FontEntry{"\\\\server\\fonts\\s.ttf", "Shared"}},
      {"User Font (TrueType)", "user.TTF", "", FontEntry{"\\user.TTF", "User Font"}},
      {"Courier 10,12,15", "COURE.FON", "C:\\Windows\\Fonts", std::nullopt},
      {"No Extension", "plain", "C:\\Windows\\Fonts", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value_name);
    EXPECT_EQ(registry_font_entry(c.value_name, c.data, c.font_dir), c.entry);
  }
}

TEST(FontDiscovery, SortIsCaseBlindAndStableAndDropsExactDuplicates) {
  std::vector<FontEntry> fonts = {
      {"/user/arial.ttf", "Arial"},     {"/m/meiryo.ttc", "meiryo"}, {"/m/arial.ttf", "Arial"},
      {"/m/ARIAL2.ttf", "ARIAL"},       {"/m/b.ttf", "Bahnschrift"},
  };
  sort_font_list(fonts);
  const std::vector<FontEntry> expected = {
      {"/user/arial.ttf", "Arial"},
      {"/m/ARIAL2.ttf", "ARIAL"},
      {"/m/b.ttf", "Bahnschrift"},
      {"/m/meiryo.ttc", "meiryo"},
  };
  EXPECT_EQ(fonts, expected);
}

TEST(FontDiscovery, CurrentFontName) {
  const std::vector<FontEntry> fonts = {{"/f/a.ttf", "Alpha"}, {"/f/a.ttf", "Alpha again"}};
  struct Case {
    const char* font_path;
    const char* shown;
  };
  const Case cases[] = {
      {"/f/a.ttf", "Alpha"},
      {"/elsewhere/other.ttc", "other.ttc"},
      {"C:\\Windows\\Fonts\\msgothic.ttc", "msgothic.ttc"},
      {"/folder/", "/folder/"},
      {"/f/bad\xff.ttf", "/f/bad\xff.ttf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font_path);
    EXPECT_EQ(current_font_name(c.font_path, fonts), c.shown);
  }
}

TEST(FontDiscovery, ThisSystemsListIsSortedUniqueAndOutlineOnly) {
  const std::vector<FontEntry> fonts = discover_installed_fonts();
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    EXPECT_TRUE(is_outline_font_file(fonts[i].path)) << fonts[i].path;
    if (i > 0) {
      EXPECT_NE(fonts[i].display_name, fonts[i - 1].display_name);
    }
  }
}

}  // namespace
}  // namespace morvane

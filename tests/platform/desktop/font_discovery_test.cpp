// The font list rules shared by the registry and fontconfig, the registry entry rules
// (open to test on any system), and the name the settings window shows for a font.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/desktop/font_discovery.h"

namespace morvane::assets {
std::span<const unsigned char> icon_font_ttf();
}  // namespace morvane::assets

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
      // Vertical faces are left out, and a value of vertical faces only gives nothing.
      {"Noto Sans CJK JP & @Noto Sans CJK JP & Noto Sans CJK KR (OpenType)", "NotoSansCJK.ttc", "C:\\Windows\\Fonts",
       FontEntry{"C:\\Windows\\Fonts\\NotoSansCJK.ttc", "Noto Sans CJK JP / Noto Sans CJK KR"}},
      {"@Noto Sans CJK HK (OpenType)", "NotoSansCJK.ttc", "C:\\Windows\\Fonts", std::nullopt},
      {"@MS Gothic & @MS UI Gothic (TrueType)", "msgothic.ttc", "C:\\Windows\\Fonts", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value_name);
    EXPECT_EQ(registry_font_entry(c.value_name, c.data, c.font_dir), c.entry);
  }
}

// A collection registered one face at a time is one file, listed once by all its names,
// so the face chosen is the one the selection then shows.
TEST(FontDiscovery, EntriesOfOneFileAreMerged) {
  std::vector<FontEntry> fonts = {
      {"C:\\F\\NotoSansCJK.ttc", "Noto Sans CJK JP"},
      {"C:\\F\\arial.ttf", "Arial"},
      {"C:\\F\\NOTOSANSCJK.TTC", "Noto Sans CJK HK"},
      {"c:\\f\\notosanscjk.ttc", "Noto Sans CJK JP"},
  };
  merge_entries_of_one_file(fonts);
  sort_font_list(fonts);
  const std::vector<FontEntry> expected = {
      {"C:\\F\\arial.ttf", "Arial"},
      {"C:\\F\\NotoSansCJK.ttc", "Noto Sans CJK JP / Noto Sans CJK HK"},
  };
  EXPECT_EQ(fonts, expected);
  EXPECT_EQ(current_font_name("C:\\F\\NotoSansCJK.ttc", fonts), "Noto Sans CJK JP / Noto Sans CJK HK");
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

// Each pair is listed capital first; compared by their raw bytes the capital would come
// first, lower-cased the second name does.
TEST(FontDiscovery, SortLowerCasesEveryScript) {
  struct Case {
    const char* script;
    const char* capital;  // ends in 2
    const char* small;    // ends in 1
  };
  const Case cases[] = {
      {"Latin", "B2", "a1"},
      {"Latin Extended-A", "Ā2", "ā1"},
      {"Greek", "Β2", "α1"},
      {"Cyrillic", "Б2", "а1"},
      {"Armenian", "Բ2", "ա1"},
      {"Georgian", "Ⴁ2", "ⴀ1"},
      {"Cherokee", "Ꭱ2", "ꭰ1"},
      {"fullwidth Latin", "Ｂ2", "ａ1"},
      {"Deseret", "𐐁2", "𐐨1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<FontEntry> fonts = {{"/m/2.ttf", c.capital}, {"/m/1.ttf", c.small}};
    sort_font_list(fonts);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].display_name, c.small);
  }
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

#ifndef _WIN32
// A fontconfig of its own: one machine folder and a home folder whose ~/.fonts holds the
// same font again. The home's path sorts first, the machine's file must still be kept.
TEST(FontDiscovery, AFontInstalledForTheMachineAndTheUserKeepsTheMachineFile) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("morvane_fonts_" + std::to_string(::getpid()));
  const fs::path home = root / "a_home";
  const fs::path machine = root / "z_machine";
  fs::create_directories(home / ".fonts");
  fs::create_directories(machine);
  const std::span<const unsigned char> font = assets::icon_font_ttf();
  for (const fs::path& file : {home / ".fonts" / "icons.ttf", machine / "icons.ttf"}) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(font.data()),
                                                static_cast<std::streamsize>(font.size()));
  }
  std::ofstream(root / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                     << "<dir>" << machine.string() << "</dir>\n<dir>~/.fonts</dir>\n"
                                     << "<cachedir>" << (root / "cache").string() << "</cachedir>\n"
                                     << "</fontconfig>\n";
  struct Environment {
    const char* name;
    std::optional<std::string> before;
  };
  std::vector<Environment> saved;
  for (const char* name : {"FONTCONFIG_FILE", "HOME"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  ::setenv("FONTCONFIG_FILE", (root / "fonts.conf").c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
  const std::vector<FontEntry> fonts = discover_installed_fonts();
  for (const Environment& e : saved) {
    if (e.before) {
      ::setenv(e.name, e.before->c_str(), 1);
    } else {
      ::unsetenv(e.name);
    }
  }
  fs::remove_all(root);

  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(fonts[0].path, (machine / "icons.ttf").string());
}
#endif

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

#include "app/options.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/small_file.h"

namespace morvane {
namespace {

TEST(Options, RoundTripsThroughItsText) {
  Options options;
  options.show_forbidden_points = false;
  options.recent_files = {"/home/u/棋譜/定石.lib", "C:\\연구 𠀋.db"};
  options.picture_folder = "/home/u/図";
  // The single-byte code pages are remembered here, which the settings file cannot name.
  options.file_encodings = {{"/home/u/棋譜/定石.lib", TextEncoding::GBK},
                            {"C:\\a.lib", TextEncoding::EucKR},
                            {"/home/u/база.lib", TextEncoding::Windows1251},
                            {"/home/u/base.lib", TextEncoding::Windows1252}};
  options.engine = {"C:\\Program Files\\エンジン 引擎\\pbrain.exe", 4, 1024, 5000, 5};
  options.window = WindowPlacement{-1920, 40, 1280, 860, true};
  options.ui_language = UiLanguage::Russian;
  options.game_base = {"/home/u/партии", "/home/u/renjunet.rif", "C:\\对局\\a.sgf"};
  EXPECT_EQ(parse_options(serialize_options(options)), options);
}

// A placement is all there or not at all: a window of no size, or half a position, would
// put the window nowhere.
TEST(Options, KeepsAWindowPlacementOnlyWhenItIsWhole) {
  struct Case {
    const char* text;
    std::optional<WindowPlacement> expected;
  };
  const Case cases[] = {
      {"{}", std::nullopt},
      {"{\"window\": {\"x\": 10, \"y\": -20, \"width\": 800, \"height\": 600}}", WindowPlacement{10, -20, 800, 600, false}},
      {"{\"window\": {\"x\": 0, \"y\": 0, \"width\": 800, \"height\": 600, \"maximised\": true}}",
       WindowPlacement{0, 0, 800, 600, true}},
      {"{\"window\": {\"x\": 0, \"y\": 0, \"width\": 0, \"height\": 600}}", std::nullopt},
      {"{\"window\": {\"x\": 0, \"width\": 800, \"height\": 600}}", std::nullopt},
      {"{\"window\": {\"x\": 0.5, \"y\": 0, \"width\": 800, \"height\": 600}}", std::nullopt},
      {"{\"window\": {\"x\": 1e12, \"y\": 0, \"width\": 800, \"height\": 600}}", std::nullopt},
      {"{\"window\": [0, 0, 800, 600]}", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_options(c.text).window, c.expected);
  }
}

// The settings file names five languages: Russian lives in the options, and the settings
// file, written with English instead, keeps its form; choosing one of the five again
// forgets it here.
TEST(Options, KeepTheLanguageTheSettingsFileCannotName) {
  Options options;
  keep_interface_language(options, UiLanguage::Russian);
  EXPECT_EQ(options.ui_language, UiLanguage::Russian);
  EXPECT_EQ(interface_language(parse_options(serialize_options(options)), UiLanguage::English), UiLanguage::Russian);
  SettingsData settings = default_settings();
  settings.ui_language = UiLanguage::Russian;
  const std::string file = serialize_settings(settings);
  EXPECT_NE(file.find("\"ui_language\": \"English\""), std::string::npos) << file;
  EXPECT_EQ(file.find("Russian"), std::string::npos);
  EXPECT_EQ(parse_settings(file, {}, default_settings()).ui_language, UiLanguage::English);
  // A settings file that names Russian itself names no language it knows: it counts as absent.
  std::string named = file;
  named.replace(named.find("English"), 7, "Russian");
  EXPECT_EQ(parse_settings(named, {}, default_settings()).board_color, default_settings().board_color);

  keep_interface_language(options, UiLanguage::Korean);
  EXPECT_EQ(options.ui_language, std::nullopt);
  EXPECT_EQ(serialize_options(options).find("ui_language"), std::string::npos);
  EXPECT_EQ(interface_language(options, UiLanguage::Korean), UiLanguage::Korean);
  // A game base entry that is no string, or empty, or named twice is passed by.
  EXPECT_EQ(parse_options(R"({"game_base": ["a", 3, "", "a", "b"], "ui_language": "Klingon"})").game_base,
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(parse_options(R"({"ui_language": "Klingon"})").ui_language, std::nullopt);
}

// The engine's numbers come back in range whatever the file says; each one wrong costs
// only itself.
TEST(Options, KeepsTheEngineNumbersInRange) {
  struct Case {
    const char* text;
    EngineOptions expected;
  };
  const Case cases[] = {
      {"{}", {"", 1, 256, 0, 3}},
      {"{\"engine\": {\"path\": \"/e/p r\", \"threads\": 0, \"hash_mb\": 1, \"time_ms\": -5, \"nbest\": 9}}",
       {"/e/p r", 1, kEngineHashLowest, 0, kEngineBestMovesLimit}},
      {"{\"engine\": {\"threads\": 99999, \"hash_mb\": 1e12, \"time_ms\": 20, \"nbest\": 0}}",
       {"", kEngineThreadsLimit, 256, 100, 1}},
      {"{\"engine\": {\"threads\": \"8\", \"time_ms\": 99999999999, \"path\": 3}}",
       {"", 1, 256, kEngineTimeLimit, 3}},
      {"{\"engine\": \"/bin/e\"}", {"", 1, 256, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_options(c.text).engine, c.expected);
  }
}

// Each file's encoding is kept by its absolute path: named relative to the working folder
// (from the command line) or in full (from a dialog), it is the same file.
TEST(Options, RemembersAnEncodingPerFile) {
  namespace fs = std::filesystem;
  const fs::path relative = fs::path("folder") / ".." / "棋譜.lib";
  const fs::path absolute = fs::current_path() / "棋譜.lib";
  Options options;
  EXPECT_EQ(remembered_file_encoding(options, relative), std::nullopt);
  remember_file_encoding(options, relative, TextEncoding::GBK);
  remember_file_encoding(options, "other.lib", TextEncoding::Big5);
  remember_file_encoding(options, absolute, TextEncoding::EucKR);  // replaces, and moves first
  ASSERT_EQ(options.file_encodings.size(), 2u);
  EXPECT_EQ(options.file_encodings[0].encoding, TextEncoding::EucKR);
  EXPECT_EQ(remembered_file_encoding(options, relative), TextEncoding::EucKR);
  EXPECT_EQ(remembered_file_encoding(parse_options(serialize_options(options)), absolute), TextEncoding::EucKR);
  forget_file_encoding(options, relative);
  EXPECT_EQ(remembered_file_encoding(options, absolute), std::nullopt);
  EXPECT_EQ(remembered_file_encoding(options, "other.lib"), TextEncoding::Big5);

  for (std::size_t i = 0; i < kFileEncodingLimit + 5; ++i) {
    remember_file_encoding(options, std::to_string(i) + ".lib", TextEncoding::UTF8);
  }
  EXPECT_EQ(options.file_encodings.size(), kFileEncodingLimit);
  EXPECT_EQ(remembered_file_encoding(options, "other.lib"), std::nullopt);  // the oldest went
}

TEST(Options, ReadsLenientlyOptionByOption) {
  struct Case {
    const char* text;
    bool show_forbidden_points;
    std::size_t recent_count;
  };
  const Case cases[] = {
      {"", true, 0},
      {"not json", true, 0},
      {"[1,2]", true, 0},
      {"{\"show_forbidden_points\": false}", false, 0},
      // A wrong type costs that option only.
      {"{\"show_forbidden_points\": 0, \"recent_files\": [\"a\"]}", true, 1},
      // Entries that are no path, or repeat one, are passed over.
      {"{\"recent_files\": [\"a\", 3, \"\", \"a\", \"b\"], \"other\": 1}", true, 2},
      {"{\"recent_files\": \"a\"}", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Options options = parse_options(c.text);
    EXPECT_EQ(options.show_forbidden_points, c.show_forbidden_points);
    EXPECT_EQ(options.recent_files.size(), c.recent_count);
  }

  // An entry without a path or with an encoding the settings file doesn't name is passed
  // over, and so is a second one for the same file.
  const Options encodings = parse_options(
      "{\"file_encodings\": [{\"path\": \"/a.lib\", \"encoding\": \"GBK\"}, {\"path\": \"/b.lib\", \"encoding\": \"Latin1\"},"
      " {\"encoding\": \"UTF8\"}, 7, {\"path\": \"\", \"encoding\": \"UTF8\"},"
      " {\"path\": \"/a.lib\", \"encoding\": \"Big5\"}, {\"path\": \"/c.lib\", \"encoding\": \"EucKR\"}]}");
  const std::vector<FileEncoding> expected = {{"/a.lib", TextEncoding::GBK}, {"/c.lib", TextEncoding::EucKR}};
  EXPECT_EQ(encodings.file_encodings, expected);
  EXPECT_TRUE(parse_options("{\"file_encodings\": {\"/a.lib\": \"GBK\"}}").file_encodings.empty());
}

TEST(Options, KeepsTenRecentFilesNewestFirst) {
  Options options;
  for (int i = 0; i < 12; ++i) remember_recent_file(options, std::string(1, 'f').append(std::to_string(i)));
  remember_recent_file(options, "f5");
  ASSERT_EQ(options.recent_files.size(), kRecentFileLimit);
  EXPECT_EQ(options.recent_files[0], "f5");
  EXPECT_EQ(options.recent_files[1], "f11");
  EXPECT_EQ(options.recent_files.back(), "f2");

  std::string many = "{\"recent_files\": [";
  for (int i = 0; i < 15; ++i) {
    if (i > 0) many += ',';
    many.append("\"").append(std::to_string(i)).append("\"");
  }
  EXPECT_EQ(parse_options(many + "]}").recent_files.size(), kRecentFileLimit);
}

TEST(Options, MalformedUtf8InAPathStillWritesAFileThatReadsBack) {
  Options options;
  options.recent_files = {std::string("bad\xff") + "name"};
  const Options back = parse_options(serialize_options(options));
  ASSERT_EQ(back.recent_files.size(), 1u);
  EXPECT_EQ(back.recent_files[0], "bad\xEF\xBF\xBDname");
}

TEST(Options, SavesAndLoadsAFile) {
  const auto folder = std::filesystem::temp_directory_path() / "morvane_options_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / kOptionsFileName;
  EXPECT_EQ(load_options(file), Options{});  // no file yet
  Options options;
  options.show_forbidden_points = false;
  remember_recent_file(options, "x.lib");
  ASSERT_TRUE(save_options(file, options));
  EXPECT_EQ(load_options(file), options);
  EXPECT_EQ(load_options(folder), Options{});  // a folder is no file
  std::filesystem::remove_all(folder);
}

// What a crash must not lose is written at once, each change once; the rest waits for the
// program's end.
TEST(Options, TheKeeperWritesRecentFilesAndEncodingsAsTheyChange) {
  const auto folder = std::filesystem::temp_directory_path() / "morvane_options_keeper_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / kOptionsFileName;
  Options options;
  OptionsKeeper keeper(file, options);
  EXPECT_FALSE(keeper.keep(options));
  options.show_forbidden_points = false;
  options.engine.path = "rapfi";
  EXPECT_FALSE(keeper.keep(options));
  EXPECT_FALSE(std::filesystem::exists(file));

  struct Step {
    const char* name;
    void (*change)(Options&, const std::filesystem::path&);
  };
  using Folder = const std::filesystem::path&;
  const Step steps[] = {
      {"a file opened", [](Options& o, Folder f) { remember_recent_file(o, (f / "a.lib").string()); }},
      {"another file opened", [](Options& o, Folder f) { remember_recent_file(o, (f / "b.lib").string()); }},
      {"an encoding chosen", [](Options& o, Folder f) { remember_file_encoding(o, f / "a.lib", TextEncoding::GBK); }},
      {"an encoding forgotten", [](Options& o, Folder f) { forget_file_encoding(o, f / "a.lib"); }},
      {"a folder added to the game base", [](Options& o, Folder f) { o.game_base.push_back((f / "games").string()); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(options, folder);
    EXPECT_TRUE(keeper.keep(options));
    EXPECT_EQ(load_options(file), options);  // the other options come along
    std::filesystem::remove(file);
    EXPECT_FALSE(keeper.keep(options));  // written once
    EXPECT_FALSE(std::filesystem::exists(file));
  }

  // A write that fails is not retried frame after frame.
  OptionsKeeper blocked(folder, Options{});
  EXPECT_TRUE(blocked.keep(options));
  EXPECT_FALSE(blocked.keep(options));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace morvane

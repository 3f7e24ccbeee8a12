/*
 * Checks how settings turn into JSON text and back, first in memory and then through files in a
 * temporary folder. Texts go through parse_settings together with defaults that carry marker
 * values, so a rejected file shows up as those markers, and results are compared by serializing
 * them again. A file is taken whole or not at all: one bad value gives back the defaults. The font
 * list is not part of the file and comes from the caller on each load.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>

namespace morvane {
namespace {

// The exact bytes expected for the default settings, with no newline after the closing brace. The
// byte-identity test makes variants by replacing the first match of a piece such as 40.0 or
// 80000000, so such a piece must not also appear earlier in the text.
constexpr std::string_view kDefaultFile =
    "{\n"
    "  \"board_color\": [\n"
    "    0.98039216,\n"
    "    0.9019608,\n"
    "    0.6509804\n"
    "  ],\n"
    "  \"text_encoding\": \"ShiftJIS\",\n"
    "  \"ui_language\": \"Japanese\",\n"
    "  \"stone_shading\": true,\n"
    "  \"show_numbers\": true,\n"
    "  \"max_nodes\": 80000000,\n"
    "  \"font_path\": \"C:\\\\Windows\\\\Fonts\\\\msgothic.ttc\",\n"
    "  \"wasm_button_size\": 40.0,\n"
    "  \"show_branches\": true,\n"
    "  \"show_branch_text\": true,\n"
    "  \"show_branch_count\": true,\n"
    "  \"top_branch_highlight_count\": 3\n"
    "}";

// The persisted fields only; font_list and settings_open are checked where they matter.
void expect_same_fields(const SettingsData& a, const SettingsData& b) {
  // Comparing the written text covers the fields in one go and prints both files on a mismatch.
  // Two different non-finite floats would pass as equal, since both are written as null.
  EXPECT_EQ(serialize_settings(a), serialize_settings(b));
}

// Defaults that differ from every value the test files use, so a file that is wrongly
// accepted shows up.
SettingsData marked_defaults() {
  SettingsData d = default_settings("/fonts/marker.ttf");
  // The ordinary default is 80000000, so 12345 in a result means that the file was rejected or
  // that it had no max_nodes key.
  d.max_nodes = 12345;
  return d;
}

// Reads with an empty font list, for tests that look only at what the text itself gives.
SettingsData parse(std::string_view text) { return parse_settings(text, {}, marked_defaults()); }

TEST(SettingsFile, DefaultsAreWrittenByteForByte) {
  EXPECT_EQ(serialize_settings(default_settings()), kDefaultFile);
  // Other defaults go in than the ones written, so the values that come back must have been read
  // from the text.
  const SettingsData back = parse_settings(kDefaultFile, {}, marked_defaults());
  expect_same_fields(back, default_settings());
  // A missing key would give false for both flags, so true shows that their keys were found.
  EXPECT_TRUE(back.stone_shading);
  EXPECT_TRUE(back.show_numbers);
}

// A first start speaks the system's language, named either system's way, and reads texts
// in its script's encoding; any other language gets English with Shift_JIS.
TEST(SettingsFile, AFirstStartFollowsTheSystemsLocale) {
  struct Case {
    const char* locale;
    LocaleDefaults expected;
  };
  // Both separators, _ and -, are accepted, and what follows a dot or @ does not count:
  // zh_CN.GB18030 still gives GBK. For Chinese, a script subtag outranks the region, TW, HK and MO
  // mean Traditional, and a bare zh means Simplified.
  const Case cases[] = {
      {"ja_JP.UTF-8", {UiLanguage::Japanese, TextEncoding::ShiftJIS}},
      {"ja-JP", {UiLanguage::Japanese, TextEncoding::ShiftJIS}},
      {"ko_KR.UTF-8", {UiLanguage::Korean, TextEncoding::EucKR}},
      {"ko-KR", {UiLanguage::Korean, TextEncoding::EucKR}},
      {"zh_CN.GB18030", {UiLanguage::ChineseSimplified, TextEncoding::GBK}},
      {"zh-Hans-SG", {UiLanguage::ChineseSimplified, TextEncoding::GBK}},
      {"zh", {UiLanguage::ChineseSimplified, TextEncoding::GBK}},
      {"zh_TW.UTF-8", {UiLanguage::ChineseTraditional, TextEncoding::Big5}},
      {"zh_HK", {UiLanguage::ChineseTraditional, TextEncoding::Big5}},
      {"zh-MO", {UiLanguage::ChineseTraditional, TextEncoding::Big5}},
      {"zh-Hant-TW", {UiLanguage::ChineseTraditional, TextEncoding::Big5}},
      {"zh-Hans-HK", {UiLanguage::ChineseSimplified, TextEncoding::GBK}},  // the script decides
      {"en_US.UTF-8", {UiLanguage::English, TextEncoding::ShiftJIS}},
      {"de_DE@euro", {UiLanguage::English, TextEncoding::ShiftJIS}},
      {"C", {UiLanguage::English, TextEncoding::ShiftJIS}},
      {"POSIX", {UiLanguage::English, TextEncoding::ShiftJIS}},
      {"jav_ID", {UiLanguage::English, TextEncoding::ShiftJIS}},  // Javanese is not Japanese
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(locale_defaults(c.locale), c.expected);
    // The same locale goes through default_settings as well, so the two functions cannot drift
    // apart. The empty string is the font path argument.
    const SettingsData first = default_settings("", c.locale);
    EXPECT_EQ(first.ui_language, c.expected.language);
    EXPECT_EQ(first.text_encoding, c.expected.encoding);
  }
  // Written in the file's own form.
  const std::string korean = serialize_settings(default_settings("", "ko_KR.UTF-8"));
  // The search text spans both lines with their indent and line breaks, which also pins the key
  // order: encoding first, language directly after it.
  EXPECT_NE(korean.find("\n  \"text_encoding\": \"EucKR\",\n  \"ui_language\": \"Korean\",\n"), std::string::npos)
      << korean;
}

// The interface shows English for want of a font, but the file keeps the language set.
TEST(SettingsFile, ALanguageWithoutAFontIsKeptInTheFile) {
  SettingsData settings = default_settings();
  // This field holds the language the user wants while ui_language holds the one on screen.
  // Writing prefers the former, so Korean reaches the file although English is shown.
  settings.language_without_font = UiLanguage::Korean;
  settings.ui_language = UiLanguage::English;
  const SettingsData back = parse_settings(serialize_settings(settings), {}, marked_defaults());
  EXPECT_EQ(back.ui_language, UiLanguage::Korean);
  // Reading puts the wanted language into ui_language and leaves this field empty; whether a font
  // exists is not stored.
  EXPECT_FALSE(back.language_without_font);
}

// What the program writes reads back into the very same bytes, whatever the values: the
// file keeps its form (key order, number forms, escapes) through every start and save.
TEST(SettingsFile, AFileReadAndWrittenIsByteIdentical) {
  const std::string every_field_changed =
      "{\n"
      "  \"board_color\": [\n"
      "    0.0,\n"
      "    1.0,\n"
      "    0.33333334\n"
      "  ],\n"
      "  \"text_encoding\": \"EucKR\",\n"
      "  \"ui_language\": \"ChineseTraditional\",\n"
      "  \"stone_shading\": false,\n"
      "  \"show_numbers\": false,\n"
      "  \"max_nodes\": 18446744073709551615,\n"
      "  \"font_path\": \"/usr/share/fonts/フォント \\\"q\\\" \\\\ \\t\\u0001.ttc\",\n"
      "  \"wasm_button_size\": 3.4028235e+38,\n"
      "  \"show_branches\": false,\n"
      "  \"show_branch_text\": false,\n"
      "  \"show_branch_count\": false,\n"
      "  \"top_branch_highlight_count\": 0\n"
      "}";
  std::vector<std::string> files = {std::string(kDefaultFile), every_field_changed};
  // Swaps one piece of the default file. The piece must occur in it: otherwise find gives npos and
  // replace throws std::out_of_range.
  const auto with = [](std::string_view from, std::string_view to) {
    std::string file(kDefaultFile);
    return file.replace(file.find(from), from.size(), to);
  };
  // ShiftJIS is left out here, and Japanese in the next loop, because the unchanged default file
  // already covers them.
  for (const TextEncoding encoding :
       {TextEncoding::UTF8, TextEncoding::GBK, TextEncoding::Big5, TextEncoding::EucKR}) {
    files.push_back(with("\"ShiftJIS\"", "\"" + std::string(encoding_name(encoding)) + "\""));
  }
  for (const UiLanguage language : {UiLanguage::English, UiLanguage::ChineseSimplified,
                                    UiLanguage::ChineseTraditional, UiLanguage::Korean}) {
    files.push_back(with("\"Japanese\"", "\"" + std::string(language_name(language)) + "\""));
  }
  // Negative zero must keep its sign, and 1e-45 is the shortest form of the smallest positive
  // float.
  files.push_back(with("40.0", "-0.0"));
  files.push_back(with("40.0", "1e-45"));
  files.push_back(with("80000000", "0"));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const SettingsData read = parse(file);
    // Each of these files names a max_nodes other than 12345, so the marker could come only from a
    // rejected file.
    EXPECT_NE(read.max_nodes, 12345u) << "read as the file, not as the defaults";
    EXPECT_EQ(serialize_settings(read), file);
  }
}

TEST(SettingsFile, InvalidFilesAreIgnoredWhole) {
  // The trailing comma and space let the encoding follow directly. The case without text_encoding
  // cuts these two characters off again, so that it fails for the missing key and not for a stray
  // comma.
  const std::string color = "\"board_color\": [0.5, 0.5, 0.5], ";
  const std::string encoding = "\"text_encoding\": \"UTF8\"";
  // In braces this is already a valid file, so the cases that add to it fail because of what they
  // add.
  const std::string required = color + encoding;
  struct Case {
    const char* name;
    std::string text;
  };
  // Neighbours of valid input mark the limits. 18446744073709551616 is one more than 64 bits hold,
  // 1e39 exceeds the largest float of about 3.4e38, and 80000000.0 is refused for its form
  // although its value is whole. Bad UTF-8 rejects the file even inside a key that is otherwise
  // ignored. The array form needs at least the two required values and takes at most twelve, so
  // the lists of one and of thirteen fail.
  const Case cases[] = {
      {"empty text", ""},
      {"whitespace only", " \n\t"},
      {"empty object", "{}"},
      {"bare scalar", "3"},
      {"duplicate required key", "{" + required + ", \"text_encoding\": \"GBK\"}"},
      {"duplicate optional key", "{" + required + ", \"max_nodes\": 1, \"max_nodes\": 2}"},
      {"trailing data", "{" + required + "} x"},
      {"second value", "{" + required + "} {}"},
      {"byte-order mark", "\xEF\xBB\xBF{" + required + "}"},
      {"max_nodes as exponent", "{" + required + ", \"max_nodes\": 1e6}"},
      {"max_nodes negative", "{" + required + ", \"max_nodes\": -1}"},
      {"max_nodes with fraction", "{" + required + ", \"max_nodes\": 1.5}"},
      {"max_nodes written as float", "{" + required + ", \"max_nodes\": 80000000.0}"},
      {"max_nodes beyond 64 bits", "{" + required + ", \"max_nodes\": 18446744073709551616}"},
      {"highlight count negative", "{" + required + ", \"top_branch_highlight_count\": -3}"},
      {"flag as number", "{" + required + ", \"stone_shading\": 1}"},
      {"flag as string", "{" + required + ", \"show_numbers\": \"true\"}"},
      {"font path as number", "{" + required + ", \"font_path\": 7}"},
      {"font path null", "{" + required + ", \"font_path\": null}"},
      {"button size null", "{" + required + ", \"wasm_button_size\": null}"},
      {"button size beyond float", "{" + required + ", \"wasm_button_size\": 1e39}"},
      {"button size as string", "{" + required + ", \"wasm_button_size\": \"40\"}"},
      {"encoding as number", "{" + color + "\"text_encoding\": 1}"},
      {"unknown encoding", "{" + color + "\"text_encoding\": \"Latin1\"}"},
      {"encoding in other case", "{" + color + "\"text_encoding\": \"utf8\"}"},
      {"unknown language", "{" + required + ", \"ui_language\": \"French\"}"},
      {"language in other case", "{" + required + ", \"ui_language\": \"english\"}"},
      {"missing text_encoding", "{" + color.substr(0, color.size() - 2) + "}"},
      {"missing board_color", "{" + encoding + "}"},
      {"board_color of two", "{\"board_color\": [0.5, 0.5], " + encoding + "}"},
      {"board_color of four", "{\"board_color\": [0.5, 0.5, 0.5, 0.5], " + encoding + "}"},
      {"board_color empty", "{\"board_color\": [], " + encoding + "}"},
      {"board_color not an array", "{\"board_color\": 0.5, " + encoding + "}"},
      {"board_color as object", "{\"board_color\": {\"r\": 1}, " + encoding + "}"},
      {"board_color holding a string", "{\"board_color\": [0.5, \"0.5\", 0.5], " + encoding + "}"},
      {"board_color holding null", "{\"board_color\": [0.5, null, 0.5], " + encoding + "}"},
      {"board_color nested", "{\"board_color\": [[0.5], 0.5, 0.5], " + encoding + "}"},
      {"board_color above one", "{\"board_color\": [1.5, 0.5, 0.5], " + encoding + "}"},
      {"board_color negative", "{\"board_color\": [-0.5, 0.5, 0.5], " + encoding + "}"},
      {"key in other case", "{\"Board_Color\": [0.5, 0.5, 0.5], " + encoding + "}"},
      {"unterminated", "{" + required},
      {"comment", "{" + required + "} // note"},
      {"invalid UTF-8 in a string", "{" + required + ", \"font_path\": \"a\xFF\"}"},
      {"invalid UTF-8 in a foreign key", "{" + required + ", \"x\xC0\xAF\": 1}"},
      {"invalid UTF-8 outside strings", "{" + required + "}\xFF"},
      {"nul byte after the value", "{" + required + "}" + std::string(1, '\0')},
      {"array form too short", "[[0.5, 0.5, 0.5]]"},
      {"array form too long", "[[0.5, 0.5, 0.5], \"UTF8\", \"English\", true, true, 1, \"f\", 1.0, true, "
                              "true, true, 1, 13]"},
      {"array form wrong order", "[\"UTF8\", [0.5, 0.5, 0.5]]"},
      {"array form with object", "[[0.5, 0.5, 0.5], \"UTF8\", {}]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The font list is passed apart from the defaults and must survive a rejected file, or a
    // broken settings file would also lose the fonts found.
    const SettingsData result = parse_settings(c.text, {{"a.ttf", "A"}}, marked_defaults());
    expect_same_fields(result, marked_defaults());
    EXPECT_TRUE(result.stone_shading);  // the defaults, not the key-missing values
    ASSERT_EQ(result.font_list.size(), 1u);
    EXPECT_EQ(result.font_list[0].display_name, "A");
  }
}

// A missing optional key is filled from one of two sources: a fixed value for that key, or the
// defaults passed in. The checks below pin which key uses which, so a change of source shows here.
TEST(SettingsFile, OnlyRequiredKeysGiveKeyMissingValues) {
  const SettingsData s = parse(R"({"board_color": [0.25, 0.5, 1], "text_encoding": "Big5"})");
  // These numbers are exact in binary, so plain equality is enough. The 1 without a fraction shows
  // that a whole number is accepted as a colour part.
  EXPECT_EQ(s.board_color, (std::array<float, 3>{0.25f, 0.5f, 1.0f}));
  EXPECT_EQ(s.text_encoding, TextEncoding::Big5);
  EXPECT_EQ(s.ui_language, UiLanguage::Japanese);
  EXPECT_FALSE(s.stone_shading);  // off when the key is missing, though on by default
  EXPECT_FALSE(s.show_numbers);
  EXPECT_TRUE(s.show_branches);
  EXPECT_TRUE(s.show_branch_text);
  EXPECT_TRUE(s.show_branch_count);
  EXPECT_EQ(s.max_nodes, 12345u);  // the defaults given stand in for the key-missing values
  EXPECT_EQ(s.font_path, "/fonts/marker.ttf");
  // 40 and 3 are also the ordinary defaults, so these two checks do not tell which source filled
  // them.
  EXPECT_EQ(s.wasm_button_size, 40.0f);
  EXPECT_EQ(s.top_branch_highlight_count, 3u);

  // The same gaps with ordinary defaults: the node limit and the font path follow the defaults
  // given and are not fixed values.
  const SettingsData plain = parse_settings(R"({"board_color": [0, 0, 0], "text_encoding": "UTF8"})", {},
                                            default_settings());
  EXPECT_EQ(plain.max_nodes, 80000000u);
  EXPECT_EQ(plain.font_path, "C:\\Windows\\Fonts\\msgothic.ttc");
}

TEST(SettingsFile, ValidFilesAreRead) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected_language;
    std::uint64_t expected_max_nodes;
  };
  const std::string required = R"("board_color": [0.5, 0.5, 0.5], "text_encoding": "UTF8")";
  // Unknown keys are skipped with all they contain: the board_color and max_nodes inside "extra"
  // are neither read nor counted as duplicates. An unknown key may even appear twice, while a
  // known one may not. A node limit of -0 reads as 0, although -1 is refused. The short array form
  // leaves max_nodes to the defaults, hence 12345.
  const Case cases[] = {
      {"Chinese means Simplified", "{" + required + R"(, "ui_language": "Chinese"})", "ChineseSimplified", 12345},
      {"foreign scalar keys", R"({"zoom": 3, )" + required + R"(, "theme": "dark", "max_nodes": 7})", "Japanese", 7},
      {"foreign nested value",
       R"({"extra": {"board_color": [1], "max_nodes": [{"a": [[]]}]}, )" + required + R"(, "max_nodes": 9})",
       "Japanese", 9},
      {"foreign key twice", R"({"x": 1, "x": [2], )" + required + "}", "Japanese", 12345},
      {"whitespace around", " \r\n\t{" + required + "}\n\t ", "Japanese", 12345},
      {"largest node limit", "{" + required + R"(, "max_nodes": 18446744073709551615})", "Japanese",
       std::numeric_limits<std::uint64_t>::max()},
      {"negative zero node limit", "{" + required + R"(, "max_nodes": -0})", "Japanese", 0},
      {"array form short", R"([[0.5, 0.5, 0.5], "UTF8"])", "Japanese", 12345},
      {"array form full",
       R"([[0.5, 0.5, 0.5], "UTF8", "Korean", true, true, 77, "f.ttf", 8.5, false, false, false, 2])", "Korean",
       77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsData s = parse(c.text);
    EXPECT_EQ(s.text_encoding, TextEncoding::UTF8);
    EXPECT_EQ(s.board_color[1], 0.5f);
    EXPECT_EQ(language_name(s.ui_language), c.expected_language);
    EXPECT_EQ(s.max_nodes, c.expected_max_nodes);
  }

  // The array has no keys, so position alone decides, in the same order as the keys of the written
  // file. The three false values and the 2 near its end differ from the usual true and 3, so
  // values that were not read would show.
  const SettingsData full =
      parse(R"([[0.5, 0.5, 0.5], "UTF8", "Korean", true, true, 77, "f.ttf", 8.5, false, false, false, 2])");
  EXPECT_TRUE(full.stone_shading);
  EXPECT_EQ(full.font_path, "f.ttf");
  EXPECT_EQ(full.wasm_button_size, 8.5f);
  EXPECT_FALSE(full.show_branches);
  EXPECT_FALSE(full.show_branch_count);
  EXPECT_EQ(full.top_branch_highlight_count, 2u);

  // "Chinese" and foreign keys are not written back.
  const std::string written = serialize_settings(parse("{\"x\": 1, " + required + R"(, "ui_language": "Chinese"})"));
  EXPECT_NE(written.find("\"ui_language\": \"ChineseSimplified\""), std::string::npos);
  EXPECT_EQ(written.find("\"x\""), std::string::npos);
}

// A float is written with the fewest digits that read back as the same float, and a whole number
// keeps its .0, so that 40 becomes 40.0. JSON has no infinity or NaN, and null takes their place.
TEST(SettingsFile, FloatsAreShortestAndReadBack) {
  struct Case {
    float value;
    const char* written;
  };
  const Case cases[] = {
      {40.0f, "40.0"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"},
      {1e30f, "1e+30"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {-0.0f, "-0.0"},
      {std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    SettingsData s = default_settings();
    s.wasm_button_size = c.value;
    const std::string text = serialize_settings(s);
    // The key in front and the comma behind make the match exact: 0.1 would otherwise also be
    // found in 0.10000000149.
    EXPECT_NE(text.find(std::string("\"wasm_button_size\": ") + c.written + ",\n"), std::string::npos) << text;
    const SettingsData back = parse(text);
    if (std::isfinite(c.value)) {
      // The bytes are compared because -0.0 == 0.0 holds, and a lost sign would go unnoticed.
      EXPECT_EQ(std::memcmp(&back.wasm_button_size, &c.value, sizeof(float)), 0);
    } else {
      EXPECT_EQ(back.max_nodes, 12345u);  // null is no number: the file is ignored
    }
  }

  // Every colour step of the picker survives a round trip exactly.
  for (int step = 0; step <= 255; ++step) {
    SettingsData s = default_settings();
    // Three different fractions per step, all within 0 to 1 as the reader demands. Step 51 gives
    // about 0.2, 0.8 and 0.1.
    s.board_color = {step / 255.0f, 1.0f - step / 255.0f, step / 510.0f};
    EXPECT_EQ(parse(serialize_settings(s)).board_color, s.board_color) << step;
  }

  // A value too small for a float reads as zero, not as a fault.
  EXPECT_EQ(parse(R"({"board_color": [1e-50, 0, 0], "text_encoding": "UTF8"})").board_color[0], 0.0f);
}

TEST(SettingsFile, StringsAreEscaped) {
  SettingsData s = default_settings();
  s.font_path = std::string("q\"b\\n\nt\tc\x01\x1f/\x7f") + "フォント";
  const std::string text = serialize_settings(s);
  // The quote, the backslash and control characters below 0x20 are escaped. The slash, 0x7F and
  // the Japanese letters are written as they are. The expected text is in pieces because a raw
  // string cannot hold the 0x7F as an escape.
  EXPECT_NE(text.find(R"("font_path": "q\"b\\n\nt\tc\u0001\u001f/)" "\x7f" "フォント\",\n"), std::string::npos)
      << text;
  EXPECT_EQ(parse(text).font_path, s.font_path);

  // Bytes that are not UTF-8 would make the whole file unreadable next time. A sequence
  // cut short is one U+FFFD, however many of its bytes are there.
  s.font_path = "a\xFF" "b\xE3\x81";
  const SettingsData back = parse(serialize_settings(s));
  // EF BF BD is U+FFFD in UTF-8: one for the lone FF, one for the E3 81 that lacks its third byte.
  // The literals are split before b because b is a hex digit and would join the escape in front of
  // it.
  EXPECT_EQ(back.font_path, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  EXPECT_EQ(back.text_encoding, TextEncoding::ShiftJIS);
  // The ordinary limit and not 12345, so the repaired file was accepted.
  EXPECT_EQ(back.max_nodes, 80000000u);
}

// Gives each test a folder of its own. The process id and the test name in the folder name keep
// parallel runs apart.
class SettingsFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("morvane_settings_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that ended before TearDown may have left a folder of this name, and its files
    // would spoil the tests that expect none.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static std::string read_all(const std::filesystem::path& file) {
    // Binary mode, since a text-mode read on Windows would turn CR LF into LF and hide a changed
    // line end.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};

TEST_F(SettingsFileOnDisk, SaveThenLoad) {
  const auto file = dir_ / kSettingsFileName;
  const std::vector<FontEntry> fonts{{"/a.ttf", "A"}, {"/b.otf", "B"}};

  // No file yet: the defaults, with the font list given.
  const SettingsData first = load_settings(file, fonts, default_settings());
  expect_same_fields(first, default_settings());
  // The list must come from the argument: the defaults passed here were built without these fonts.
  EXPECT_EQ(first.font_list, fonts);

  SettingsData changed = default_settings();
  changed.ui_language = UiLanguage::Korean;
  changed.stone_shading = false;
  changed.max_nodes = 5;
  changed.board_color = {0.1f, 0.2f, 0.3f};
  ASSERT_TRUE(save_settings(file, changed));
  const SettingsData loaded = load_settings(file, fonts, default_settings());
  expect_same_fields(loaded, changed);
  // Saving did not write the fonts, so the second load has to attach the list again.
  EXPECT_EQ(loaded.font_list, fonts);

  // A longer file is replaced whole, not overwritten in place.
  std::ofstream(file, std::ios::binary) << std::string(4096, ' ');
  ASSERT_TRUE(save_settings(file, default_settings()));
  // The default text is far shorter than the 4096 blanks, so leftovers of the old file would show
  // as trailing spaces.
  EXPECT_EQ(read_all(file), kDefaultFile);
}

TEST_F(SettingsFileOnDisk, AFileLoadedAndSavedKeepsItsBytes) {
  const auto file = dir_ / kSettingsFileName;
  SettingsData changed = default_settings();
  changed.text_encoding = TextEncoding::Big5;
  changed.font_path = "/fonts/フォント.ttc";
  changed.show_branch_text = false;
  changed.top_branch_highlight_count = 9;
  const std::string text = serialize_settings(changed);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the load below reads it.
  std::ofstream(file, std::ios::binary) << text;
  // Loading with marked defaults means that a field lost on the way would be saved with its marker
  // value and change the bytes.
  ASSERT_TRUE(save_settings(file, load_settings(file, {}, marked_defaults())));
  EXPECT_EQ(read_all(file), text);
}

TEST_F(SettingsFileOnDisk, AFailureLeavesEverythingAsItWas) {
  const SettingsData before = default_settings();
  // Saving does not create missing parent folders. It reports false and leaves no part of the path
  // behind.
  EXPECT_FALSE(save_settings(dir_ / "missing" / "folder" / kSettingsFileName, before));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));

  // A folder where the file should be: neither reading nor writing it does anything.
  const auto folder = dir_ / kSettingsFileName;
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(save_settings(folder, before));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // A path that cannot be read as a file counts like a missing one: the defaults given come back
  // and no error is raised.
  expect_same_fields(load_settings(folder, {}, marked_defaults()), marked_defaults());
}

TEST(SettingsFile, LivesNextToTheProgram) {
  // The test program itself serves as the landmark for the right folder, so renaming its build
  // target also means changing the name looked for below.
  const std::filesystem::path path = settings_file_path();
  EXPECT_EQ(path.filename(), kSettingsFileName);
  // The test program runs from its build folder.
#ifdef _WIN32
  EXPECT_TRUE(std::filesystem::exists(path.parent_path() / "app_tests.exe")) << path;
#else
  EXPECT_TRUE(std::filesystem::exists(path.parent_path() / "app_tests")) << path;
#endif
}

}  // namespace
}  // namespace morvane

// morvane-cli search and merge, run as a program: what they print, write and return.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/lib_format.h"
#include "platform/private_temp_file.h"
#include "samples.h"
#include "tests/cli/cli_runner.h"
#include "tests/formats/lib_test_bytes.h"

namespace morvane {
namespace {

using namespace testing_cli;

namespace fs = std::filesystem;

class SearchAndMergeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("morvane_cli_search_" + std::to_string(current_process_id()));
    fs::create_directories(folder_);
    ASSERT_TRUE(fs::exists(cli_path())) << cli_path() << " is not built";
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string write(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string in_folder(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

// h8 (comment over two lines) with child i7 (board text "V", comment in Shift_JIS), and a
// root comment.
std::string small_library() {
  return test::LibBytes()
      .record(0x00, kLibFlagComment, "Notes on VCF")
      .record(0x78, kLibFlagComment, "vcf first\nthen \\ more")
      .record(0x89, kLibFlagNoChild | kLibFlagComment | kLibFlagBoardText, "\x8D\x95\x94\xD4 vcf", "V")  // "黒番 vcf"
      .str();
}

TEST_F(SearchAndMergeCommands, SearchPrintsOneLinePerMatch) {
  const std::string library = write("small.lib", small_library());
  struct Case {
    std::string arguments;
    int status;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"search " + library + " VCF", 0,
       "0 - comment Notes on VCF\n"
       "1 h8 comment vcf first\\nthen \\\\ more\n"
       "2 h8 i7 comment 黒番 vcf\n"},
      {"search " + library + " v", 0,
       "0 - comment Notes on VCF\n"
       "1 h8 comment vcf first\\nthen \\\\ more\n"
       "2 h8 i7 comment 黒番 vcf\n"
       "2 h8 i7 board V\n"},
      {"search " + library + " 黒番", 0, "2 h8 i7 comment 黒番 vcf\n"},
      {"search --decode GBK " + library + " 黒番", 0, ""},
      {"search " + library + " -", 0, ""},  // after the file, a text may start with a dash
      {"search " + library, 2, ""},
      {"search --decode Latin1 " + library + " v", 2, ""},
      {"search " + in_folder("missing.lib") + " v", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun r = run_cli(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
  // The line search writes is one the other commands take as it stands, in one argument
  // or as many.
  const std::string found = run_cli("search " + library + " 黒番").out;
  const std::size_t field = found.find(" comment ");
  ASSERT_NE(field, std::string::npos) << found;
  const std::string line = found.substr(found.find(' ') + 1, field - found.find(' ') - 1);
  for (const std::string& given : {"'" + line + "'", line}) {
    const CliRun rules = run_cli("rules " + given);
    EXPECT_EQ(rules.status, 0) << given;
    EXPECT_EQ(rules.out, "to_move black\n") << given;
  }
}

TEST_F(SearchAndMergeCommands, SearchFindsGbkTextsOfTheSampleLibrary) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const CliRun r = run_cli("search --decode GBK " + (samples / "shuxingge_opening_guide_gbk.lib").string() + " 必胜");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("797 h8 h9 j8 j9 comment 金通\b7打黑必胜", 0), 0u) << r.out;  // a backspace as stored
}

// A database says its texts are UTF-8: every command reads them so, whatever ENC says.
TEST_F(SearchAndMergeCommands, ADatabaseIsReadAsItDeclares) {
  const std::string library = write("small.lib", small_library());  // Shift_JIS texts
  const std::string database = in_folder("small.db");
  ASSERT_EQ(run_cli("convert " + library + " " + database).status, 0);
  for (const char* decode : {"", "--decode GBK ", "--decode ShiftJIS "}) {
    SCOPED_TRACE(decode);
    const CliRun found = run_cli(std::string("search ") + decode + database + " 黒番");
    EXPECT_EQ(found.status, 0);
    EXPECT_NE(found.out.find(" comment 黒番 vcf\n"), std::string::npos) << found.out;  // a database turns lines
  }
  EXPECT_EQ(run_cli("dump --decode GBK " + database).out, run_cli("dump --decode UTF8 " + database).out);

  // Converted again with another ENC, the texts stay what they were.
  const std::string copy = in_folder("copy.db");
  ASSERT_EQ(run_cli("convert --encoding Big5 " + database + " " + copy).status, 0);
  EXPECT_NE(run_cli("search " + copy + " 黒番").out.find(" comment 黒番 vcf\n"), std::string::npos);

  // Merged: a GBK library's texts join the database's in UTF-8.
  const std::string gbk = write("gbk.lib", test::LibBytes().record(0x78, kLibFlagNoChild | kLibFlagComment,
                                                                   "\xB0\xD7\xC6\xE5\xB1\xD8\xCA\xA4")  // 白棋必胜
                                               .str());
  ASSERT_EQ(run_cli("merge --encoding-b GBK " + database + " " + gbk + " " + in_folder("merged.lib")).status, 0);
  const CliRun merged = run_cli("search --decode UTF8 " + in_folder("merged.lib") + " 白棋必胜");
  EXPECT_NE(merged.out.find(" h8 comment "), std::string::npos) << merged.out;
}

TEST_F(SearchAndMergeCommands, MergeWritesBothLibrariesInOneAndSaysWhatItAdded) {
  const std::string ours = write("ours.lib", test::LibBytes().record(0x78, kLibFlagComment, "ours").record(0x89, kLibFlagNoChild).str());
  const std::string theirs = write("theirs.lib", small_library());
  const CliRun r = run_cli("merge " + ours + " " + theirs + " " + in_folder("out.lib"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "nodes_added 0\ntexts_added 4\n");  // root comment, joined h8, i7's two

  const CliRun found = run_cli("search " + in_folder("out.lib") + " o");
  EXPECT_EQ(found.out,
            "0 - comment Notes on VCF\n"
            "1 h8 comment ours\\nvcf first\\nthen \\\\ more\n");

  // The other way round, into a database: the writer follows the extension.
  const CliRun as_db = run_cli("merge --encoding UTF8 " + theirs + " " + ours + " " + in_folder("out.db"));
  EXPECT_EQ(as_db.status, 0);
  const CliRun info = run_cli("info " + in_folder("out.db"));
  EXPECT_NE(info.out.find("kind database"), std::string::npos) << info.out;
}

TEST_F(SearchAndMergeCommands, MergeFailsWithoutWritingAnything) {
  const std::string ours = write("ours.lib", small_library());
  struct Case {
    std::string arguments;
    int status;
  };
  const std::vector<Case> cases = {
      {"merge " + ours + " " + in_folder("out.lib"), 2},
      {"merge --encoding " + ours + " " + ours + " " + in_folder("out.lib"), 2},
      {"merge " + ours + " " + in_folder("missing.lib") + " " + in_folder("out.lib"), 1},
      {"merge " + write("short.lib", "RenLib") + " " + ours + " " + in_folder("out.lib"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(run_cli(c.arguments).status, c.status);
    EXPECT_FALSE(fs::exists(folder_ / "out.lib"));
  }
}

}  // namespace
}  // namespace morvane

// morvane-cli import and games, run as programs: what they print, what they write and their
// exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/private_temp_file.h"
#include "tests/cli/cli_runner.h"

namespace morvane {
namespace {

using namespace testing_cli;

namespace fs = std::filesystem;

class GameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("morvane_cli_games_" + std::to_string(current_process_id()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ASSERT_TRUE(fs::exists(cli_path())) << cli_path() << " is not built";
  }
  void TearDown() override { fs::remove_all(folder_); }

  CliRun run(const std::string& arguments) const { return run_cli(arguments, folder_ / "stderr.txt"); }

  std::string write(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return quoted(path);
  }
  std::string path(const std::string& name) const { return quoted(folder_ / name); }
  // Built by appending: GCC 12 warns wrongly (-Wrestrict) about "'" + string + "'".
  static std::string quoted(const fs::path& p) {
    std::string out(1, '\'');
    out += p.string();
    out += '\'';
    return out;
  }

  fs::path folder_;
};

constexpr const char* kWholeCounts = "games_cut 0\ngames_skipped 0\ngames_unreadable 0\n";

TEST_F(GameCommands, ImportMakesALibraryOfAFolderAndSaysWhatBecameOfEveryGame) {
  // "Иван" in Windows-1251.
  write("games/a.bdt", "Cup=[\xC8\xE2\xE0\xED,Bo,+,88 99 77]\r\nnot a game\r\n");
  write("games/b/c.txt", "h8 i9 j10\nh8 h8\n");
  write("games/d.sgf", "(;GM[4]PB[Ana]RE[W+];B[hh];W[ii]C[sharp](;B[gg])(;B[jj]))(;GM[2];B[aa])");
  write("games/notes.md", "h8 h9");
  const CliRun run_ = run("import --encoding UTF8 " + path("out.lib") + " " + path("games"));
  EXPECT_EQ(run_.status, 1);
  EXPECT_EQ(run_.out,
            "games_added 4\nnodes_added 7\ngames_without_texts 0\n"
            "games_whole 3\ngames_cut 1\ngames_skipped 1\ngames_unreadable 1\n"
            "cut on_stone 1\nskipped game_type GM[2] 1\n");
  ASSERT_TRUE(fs::exists(folder_ / "out.lib"));
  // The games in the byte order of their paths, each line after the children already there.
  const CliRun named = run("search --decode UTF8 " + path("out.lib") + " -");
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.out, "3 h8 i9 g7 comment Иван - Bo 1-0, Cup\n6 h8 i7 g9 comment Ana - ? 0-1\n");
  EXPECT_EQ(run("search --decode UTF8 " + path("out.lib") + " sharp").out, "5 h8 i7 comment sharp\n");

  // Into the library it made: its tree grows, nothing is there twice.
  const CliRun again = run("import --encoding UTF8 " + path("out.lib") + " " + path("games/b/c.txt") + " " +
                           write("more.txt", "h8 i9 j10 k11\n"));
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out.substr(0, again.out.find("games_without")), "games_added 3\nnodes_added 1\n");
  EXPECT_EQ(run("info " + path("out.lib")).out.rfind("kind library\nnodes 9\nreachable 9\n", 0), 0u);
}

TEST_F(GameCommands, ImportWritesTheGamesTextsInTheEncodingOfOut) {
  const std::string games = write("cup.sgf", "(;PB[José]PW[Иван];B[hh])");
  // ShiftJIS (the default) holds Cyrillic but not é: nothing is written, --encoding is named.
  const CliRun refused = run("import " + path("cup.lib") + " " + games);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("\"José - Иван\" cannot be written in ShiftJIS: give --encoding"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(folder_ / "cup.lib"));
  EXPECT_EQ(run("import --encoding Windows1252 " + path("cup.lib") + " " + games).status, 2);

  // A database keeps UTF-8 whatever ENC says; every game read whole is status 0.
  const CliRun database = run("import --encoding GBK " + path("cup.db") + " " + games);
  EXPECT_EQ(database.status, 0);
  EXPECT_EQ(database.out, std::string("games_added 1\nnodes_added 1\ngames_without_texts 0\ngames_whole 1\n") + kWholeCounts);
  EXPECT_EQ(run("search " + path("cup.db") + " josé").out, "1 h8 comment José - Иван\n");

  const std::string russian = write("r.bdt", "\xCA\xF3\xE1\xEE\xEA=[\xC8\xE2\xE0\xED,,=,88]");
  EXPECT_EQ(run("import --encoding Windows1251 " + path("r.lib") + " " + russian).status, 0);
  EXPECT_EQ(run("search --decode Windows1251 " + path("r.lib") + " кубок").out, "1 h8 comment Иван - ? 0.5-0.5, Кубок\n");
}

TEST_F(GameCommands, ImportWithNothingToReadWritesNothing) {
  const CliRun none = run("import " + path("x.lib") + " " + write("empty.txt", "\n\n") + " " + path("missing.sgf") +
                          " " + write("bad.psq", "not piskvork"));
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "games_whole 0\ngames_cut 0\ngames_skipped 0\ngames_unreadable 2\n");
  EXPECT_NE(none.err.find("missing.sgf"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder_ / "x.lib"));
  EXPECT_EQ(run("import " + path("x.lib")).status, 2);  // no FILE: a usage error
  EXPECT_EQ(run("import --encoding Latin1 " + path("x.lib") + " a.txt").status, 2);
  // A file named twice counts twice.
  const std::string one = write("one.txt", "h8\n");
  const CliRun twice = run("import " + path("x.lib") + " " + one + " " + one);
  EXPECT_EQ(twice.status, 0);
  EXPECT_EQ(twice.out.rfind("games_added 2\nnodes_added 1\n", 0), 0u);
}

TEST_F(GameCommands, GamesCountsThePositionAndEveryPointGamesGoOnTo) {
  write("g/a.txt", "h8 h9 i8\nh8 h7 g8\nh8 i9\n");
  write("g/b.sgf", "(;RE[B+];B[ih];W[hg];B[hh])(;RE[Draw];B[hh];W[hg];B[gh])");
  struct Case {
    std::string arguments;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {path("g"), 0,
       // i8 and the points it turns into are the same position.
       "games 5 black 1 white 0 draws 1\nh9 1 black 1 white 0 draws 0\ng8 1 black 1 white 0 draws 0\n"
       "h8 4 black 0 white 0 draws 1\ni8 1 black 1 white 0 draws 0\nh7 1 black 1 white 0 draws 0\n"},
      {path("g") + " -- h8", 0,
       "games 4 black 0 white 0 draws 1\ng9 1 black 0 white 0 draws 0\nh9 3 black 0 white 0 draws 1\n"
       "i9 1 black 0 white 0 draws 0\ng8 3 black 0 white 0 draws 1\ni8 3 black 0 white 0 draws 1\n"
       "g7 1 black 0 white 0 draws 0\nh7 3 black 0 white 0 draws 1\ni7 1 black 0 white 0 draws 0\n"},
      // Without "--" the points start at the first word that reads as one. h8 h7 g8 is h8 h9
      // i8 turned, and the first SGF game reaches it in another order.
      {path("g/b.sgf") + " " + path("g/a.txt") + " 7,7 h9", 0,
       "games 3 black 0 white 0 draws 1\ng8 4 black 1 white 0 draws 1\ni8 4 black 1 white 0 draws 1\n"},
      {path("g") + " a1", 0, "games 0 black 0 white 0 draws 0\n"},
      {path("g") + " h8 h8", 2, ""},
      {path("g") + " -- q9", 2, ""},
      {"-- h8", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun r = run("games " + c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
  const CliRun partly = run("games " + path("g") + " " + write("cut.txt", "h8 h8\n\nno moves\n"));
  EXPECT_EQ(partly.status, 1);
  EXPECT_EQ(partly.out.rfind("games 6 black 1 white 0 draws 1\n", 0), 0u);
  EXPECT_NE(partly.err.find("cut on_stone 1\nskipped no_moves 1\n"), std::string::npos) << partly.err;
  EXPECT_EQ(run("games " + path("nothing.txt")).status, 2);
}

}  // namespace
}  // namespace morvane

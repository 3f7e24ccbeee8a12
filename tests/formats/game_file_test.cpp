/*
 * Tests how paths become games: an extension picks the reader, a folder expands to the game files
 * beneath it, and a list of arguments is read in turn into one collection. The fixture gives each
 * test an empty folder to write small files into. Troubles must not stop the run; they are added
 * to a shared tally, and files that could not be read at all are also listed with their paths.
 */
#include "formats/game_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/private_temp_file.h"
#include "platform/utf8_path.h"
#include "tests/support/game_text.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// The process id in the folder's name keeps test processes that run at the same time out of each
// other's files.
class GameFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("morvane_game_files_" + std::to_string(current_process_id()));
    // A folder left by an earlier process with the same id would add stray files to the listing
    // test.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // With an error code remove_all does not throw on a filesystem error, so a failed clean-up
    // cannot fail the test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path write(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / path_from_utf8(name);
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before the path is returned. Binary mode keeps "\r\n" as written.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string relative(const fs::path& path) const {
    return utf8_from_path(path.lexically_relative(folder_).generic_string());
  }

  fs::path folder_;
};

// Nothing is written here: the kind comes from the name alone. ".sgf" is a hidden file without an
// extension, and "h.sgf.bak" goes by its last one.
TEST_F(GameFiles, TheExtensionDecidesInAnyLetterCase) {
  struct Case {
    const char* name;
    std::optional<FileKind> kind;
  };
  const Case cases[] = {
      {"a.rif", FileKind::RenjuNetGames}, {"b.BDT", FileKind::ShowRenjuGames}, {"c.Psq", FileKind::PiskvorkGames},
      {"d.pos", FileKind::PositionGames}, {"e.SGF", FileKind::SgfGames},       {"f.txt", FileKind::TextGames},
      {"g.lib", std::nullopt},      {"sgf", std::nullopt},        {".sgf", std::nullopt},
      {"h.sgf.bak", std::nullopt},  {"dir.sgf/x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(game_file_kind(fs::path(c.name)), c.kind) << c.name;
}

TEST_F(GameFiles, AFolderIsItsGameFilesInTheByteOrderOfTheWholePath) {
  write("tree/b/c.psq", "Piskvorky 15x15\n8,8,0\n");
  write("tree/b.txt", "h8 i9\n");
  write("tree/a.bdt", "E=[A,B,+,88]\n");
  write("tree/B.SGF", "(;B[hh])");
  write("tree/notes.md", "h8");
  write("tree/b/deeper/z.pos", std::string("\x01\x70", 2));
  const Result<std::vector<fs::path>> files = game_files_of(folder_ / "tree");
  ASSERT_TRUE(files.ok());
  std::vector<std::string> names;
  for (const fs::path& p : files.value()) names.push_back(relative(p));
  // Capital B sorts before small a. "b.txt" comes before "b/c.psq" because '.' is one less than
  // '/' as a byte; comparing folder by folder would put the contents of b first.
  EXPECT_EQ(names, (std::vector<std::string>{"tree/B.SGF", "tree/a.bdt", "tree/b.txt", "tree/b/c.psq",
                                             "tree/b/deeper/z.pos"}));
  EXPECT_EQ(game_files_of(folder_ / "tree" / "b.txt").value(), std::vector<fs::path>{folder_ / "tree" / "b.txt"});
}

TEST_F(GameFiles, ArgumentsInTurnEachFileReadAndTheTroublesCounted) {
  const fs::path txt = write("one.txt", "h8 i9\nh8 h8\n");
  const fs::path sgf = write("two.sgf", "(;GM[2];B[aa])(;B[hh])");
  const fs::path other = write("three.lib", "RenLib");
  const fs::path tree = folder_ / "tree";
  write("tree/x.pos", "\x05");  // shorter than it says
  write("tree/y.txt", "a1\r\n");
  // The first file is named twice and must be read twice, since arguments are not merged.
  const std::vector<fs::path> arguments = {txt, sgf, other, folder_ / "missing.txt", tree, txt};
  const GameCollection read = read_game_arguments(arguments);
  std::vector<std::string> games;
  for (const Game& g : read.games) games.push_back(test::moves_text(g));
  EXPECT_EQ(games, (std::vector<std::string>{"h8 i9", "h8", "h8", "a1", "h8 i9", "h8"}));
  // Whole are h8 i9 (twice), the h8 from two.sgf and a1. The two cut games are the second line of
  // one.txt, where h8 is played again, once for each reading.
  EXPECT_EQ(read.tally.whole, 4u);
  EXPECT_EQ(read.tally.cut_total(), 2u);
  EXPECT_EQ(read.tally.skipped, (std::vector<SkipCount>{{SkipReason::GameType, "GM[2]", 1}}));
  EXPECT_EQ(read.tally.unreadable, 3u);  // three.lib, missing.txt and x.pos
  ASSERT_EQ(read.failures.size(), 2u);   // x.pos was read; it just holds no game
  EXPECT_EQ(read.failures[0].path, other);
  EXPECT_EQ(read.failures[1].path, folder_ / "missing.txt");
  EXPECT_EQ(read.failures[1].error->kind, ErrorKind::NotFound);
}

}  // namespace
}  // namespace morvane

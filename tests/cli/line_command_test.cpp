// morvane-cli line, run as a program: what it prints and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/private_temp_file.h"
#include "tests/cli/cli_runner.h"

namespace morvane {
namespace {

using namespace testing_cli;

namespace fs = std::filesystem;

// Standard error is dropped; the usage cases are told by their status.
CliRun run_line(const std::string& arguments) { return run_cli(std::string("line ").append(arguments)); }

TEST(LineCommand, ParsesAndExports) {
  ASSERT_TRUE(fs::exists(cli_path())) << cli_path() << " is not built";
  struct Case {
    const char* arguments;
    int status;
    const char* out;
  };
  const Case cases[] = {
      {"export notation 7,7 8,6 6,8 10,3", 0, "h8i9g7k12\n"},
      {"export notation h8 I9 6,8 k12 a1 o15", 0, "h8i9g7k12a1o15\n"},
      {"export sgf 7,7 8,6", 0, "(;GM[1]SZ[15]\n;B[hh];W[ig])\n"},
      {"export sgf", 0, "(;GM[1]SZ[15])\n"},
      {"export v1 7,7 10,3", 0, "https://v1.renjuportal.com/board/?mv=77a3\n"},
      {"export v2 0,0 14,14", 0, "https://renjuportal.com/board?mvs=00ee\n"},
      {"parse notation 'H8 i9, g07'", 0, "7,7 8,6 6,8\n"},
      {"parse sgf '(;GM[1]SZ[15];B[hh];W[tt];B[ig])'", 0, "7,7 8,6\n"},
      {"parse url 'https://renjuportal.com/board?mvs=7f88'", 0, "8,8\n"},
      {"export notation 'h8 i9' g7k12", 0, "h8i9g7k12\n"},  // a line in one argument, as search writes it
      {"parse notation 'no moves'", 1, ""},
      {"parse sgf 'no moves'", 1, ""},
      {"parse url 'no moves'", 1, ""},
      // The empty line's own texts are the empty line.
      {"parse notation ''", 0, "\n"},
      {"parse sgf ' (;GM[1]SZ[15]) '", 0, "\n"},
      {"parse url 'https://v1.renjuportal.com/board/?mv='", 0, "\n"},
      {"parse url 'https://renjuportal.com/board?mvs='", 0, "\n"},
      {"", 2, ""},
      {"parse", 2, ""},
      {"parse notation", 2, ""},
      {"parse notation a b", 2, ""},
      {"parse kifu h8", 2, ""},
      {"export", 2, ""},
      {"export png 7,7", 2, ""},
      {"export notation 15,0", 2, ""},
      {"export notation 7", 2, ""},
      {"export notation 7,7,7", 2, ""},
      {"export notation x,7", 2, ""},
      {"export notation h8 h8x", 2, ""},
      {"transpose h8", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = run_line(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(LineCommand, AParseThatFindsNoMoveSaysWhy) {
  const std::filesystem::path err = fs::temp_directory_path() / ("morvane_cli_line_" + std::to_string(current_process_id()));
  const CliRun run = run_cli("line parse notation garbage", err);
  fs::remove(err);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "error: \"garbage\" holds no move in notation\n");
}

}  // namespace
}  // namespace morvane

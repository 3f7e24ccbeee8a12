// morvane-cli rules, run as a program: what it prints and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/cli_runner.h"

namespace morvane {
namespace {

using namespace testing_cli;

namespace fs = std::filesystem;

TEST(RulesCommand, PrintsSideWinnerOpeningAndForbiddenPoints) {
  ASSERT_TRUE(fs::exists(cli_path())) << cli_path() << " is not built";
  struct Case {
    const char* what;
    const char* points;
    int status;
    const char* out;
  };
  const Case cases[] = {
      {"the empty board", "", 0, "to_move black\n"},
      {"an opening, found turned a quarter", "7,7 6,7 6,6", 0, "to_move white\nopening D4 Kagetsu\n"},
      // Once the game is over nobody moves, and Black's forbidden points are no more.
      {"a five", "7,7 0,0 8,7 0,1 9,7 0,2 10,7 0,3 11,7", 0,
       "to_move none\nwinner black 7,7 8,7 9,7 10,7 11,7\n"},
      {"a five in board names", "h8 a15 i8 a14 j8 a13 k8 a12 l8", 0, "to_move none\nwinner black h8 i8 j8 k8 l8\n"},
      {"White's five beside Black's double three", "6,7 0,14 7,7 1,14 9,6 2,14 9,5 3,14 12,0 4,14", 0,
       "to_move none\nwinner white 0,14 1,14 2,14 3,14 4,14\n"},
      {"White has no forbidden points", "6,7 0,14 7,7 14,14 9,6 0,0 9,5", 0, "to_move white\n"},
      {"the same with Black to move", "6,7 0,14 7,7 14,14 9,6 0,0 9,5 14,0", 0,
       "to_move black\nforbidden 9,7 double-three\n"},
      // An overline that is also a four on another line is named as an overline; the
      // points come row by row from the top.
      {"each reason, in board order",
       "2,7 0,0 3,7 14,0 4,7 0,14 5,7 14,14 7,7 0,2 6,6 14,2 6,5 0,4 6,4 14,4 "
       "1,12 0,6 3,12 14,6 5,12 0,8 7,12 14,8",
       0,
       "to_move black\nforbidden 5,5 double-three\nforbidden 6,7 overline\nforbidden 4,12 double-four\n"},
      {"... in board names", "g8 a1 h8 o1 j9 a15 j10 o15", 0, "to_move black\nforbidden j8 double-three\n"},
      {"board names in either case, mixed with x,y", "h8 6,7 G9", 0, "to_move white\nopening D4 Kagetsu\n"},
      {"a line in one argument, as search writes it", "'h8 h9' h7", 0, "to_move white\nopening D8 Shogetsu\n"},
      {"... or written together", "h8h9H7", 0, "to_move white\nopening D8 Shogetsu\n"},
      {"a line with a wrong point", "'h8 h9 h16'", 2, ""},
      {"an empty argument", "''", 2, ""},
      {"the direct openings below the centre", "h8 h9 h7", 0, "to_move white\nopening D8 Shogetsu\n"},
      {"... one column aside", "h8 h9 i7", 0, "to_move white\nopening D9 Kyugetsu\n"},
      {"... two columns aside", "h8 h9 j7", 0, "to_move white\nopening D10 Shingetsu\n"},
      {"off the board", "15,0", 2, ""},
      {"a column past o", "p8", 2, ""},
      {"row 0", "h0", 2, ""},
      {"row 16", "h16", 2, ""},
      {"a name without its row", "h", 2, ""},
      {"row before column", "8h", 2, ""},
      {"no comma", "7", 2, ""},
      {"not a number", "7,x", 2, ""},
      {"a point played twice", "7,7 7,7", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = run_cli(std::string("rules ").append(c.points));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
  }
}

}  // namespace
}  // namespace morvane

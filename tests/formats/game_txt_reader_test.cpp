#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/game_readers.h"
#include "tests/support/game_text.h"

namespace morvane {
namespace {

using test::game_summaries;

TEST(TxtGames, OneGameALineAsTheNotationFieldReadsIt) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> games;
    std::uint64_t skipped;
  };
  const Case cases[] = {
      {"spaced and run together, CR LF, empty lines between",
       "h8 i9 j10\r\n\r\nh8i9g7\n   \n1. H8 2. I9\n",
       {"h8 i9 j10 | unknown | whole | ; ; ; ; ", "h8 i9 g7 | unknown | whole | ; ; ; ; ",
        "h8 i9 | unknown | whole | ; ; ; ; "},
       0},
      {"a line with no move is a game skipped, the rest read", "h8\nno moves here\np16 z9\nh8 h8 i9",
       {"h8 | unknown | whole | ; ; ; ; ", "h8 | unknown | cut on a stone | ; ; ; ; "}, 2},
      {"Black's five ends the game and wins it", "d8 a15 e8 b15 f8 c15 g8 d15 h8 e15 i9",
       {"d8 a15 e8 b15 f8 c15 g8 d15 h8 | black | cut after a five | ; ; ; ; "}, 0},
      {"no last line break, invalid UTF-8 around the moves", "\xFF" "h8\xC3 i9\xE2\x82",
       {"h8 i9 | unknown | whole | ; ; ; ; "}, 0},
      {"nothing at all", "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFileGames read = read_txt_games(c.bytes);
    EXPECT_EQ(game_summaries(read), c.games);
    EXPECT_EQ(read.tally.skipped_total(), c.skipped);
    EXPECT_EQ(read.tally.unreadable, 0u);
  }
}

}  // namespace
}  // namespace morvane

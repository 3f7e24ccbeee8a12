#include "app/explorer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/add_games.h"
#include "app/navigation.h"
#include "app/viewer_app.h"
#include "platform/private_temp_file.h"
#include "platform/utf8_path.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

void finish_reading(ViewerApp& app) {
  while (reading_game_base(app.explorer)) {
    update_explorer(app);
    std::this_thread::yield();
  }
  update_explorer(app);
}

std::string message(const ViewerApp& app) { return app.status.message ? app.status.message->text : "-"; }

// The listed games by their Black player, as the list shows them.
std::vector<std::string> listed_blacks(const ViewerApp& app) {
  std::vector<std::string> names;
  for (const std::uint32_t game : app.explorer.rows) names.push_back(app.explorer.base->games[game].facts.black);
  return names;
}

class ExplorerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_explorer_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "base");
    // Four games from h8: three go on to i9 (one of them, Dan's, by way of a mirror image:
    // g9 is i9 reflected), one to h9; the results, names and events differ.
    std::ofstream(dir_ / "base" / "a.sgf", std::ios::binary)
        << "(;PB[Ann]PW[Bo]EV[Cup]DT[2024-05-03]RE[B+R];B[hh];W[ig];B[jf])"
           "(;PB[Cy]PW[Ann]EV[Open]DT[2023-01-10]RE[W+R];B[hh];W[ig])"
           "(;PB[Dan]PW[Eve]EV[Cup]DT[2022-07-01]RE[0];B[hh];W[gg])";
    std::ofstream(dir_ / "base" / "b.txt", std::ios::binary) << "h8 h9\n";
    app.settings.ui_language = UiLanguage::English;
    app.explorer.on = true;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void read_base() {
    add_to_game_base(app, {dir_ / "base"});
    finish_reading(app);
  }

  ViewerApp app;
  fs::path dir_;
};

// The base is read in the background and said to be ready; the empty board's numbers and
// those after each point, a mirror image counted with its original. Nothing is worked out
// while the explorer is off.
TEST_F(ExplorerTest, TheBaseAnswersForTheBoardAndItsPoints) {
  app.explorer.on = false;
  read_base();
  EXPECT_EQ(explorer_answer(app), nullptr);
  toggle_explorer(app.explorer);
  update_explorer(app);
  EXPECT_EQ(message(app), "Game base read: 4 games");
  ASSERT_NE(explorer_answer(app), nullptr);
  EXPECT_EQ(explorer_answer(app)->position, (ExplorerCounts{4, 1, 1, 1}));
  EXPECT_EQ(explorer_answer(app)->points[Point::at(7, 7).index], (ExplorerCounts{4, 1, 1, 1}));
  play_move(app, 7, 7);
  update_explorer(app);
  const ExplorerAnswer* answer = explorer_answer(app);
  ASSERT_NE(answer, nullptr);
  const ExplorerCounts after_i9{3, 1, 1, 1};
  EXPECT_EQ(answer->points[Point::at(8, 6).index], after_i9);
  EXPECT_EQ(answer->points[Point::at(6, 6).index], after_i9);  // symmetric points show the same
  EXPECT_EQ(answer->points[Point::at(7, 6).index], (ExplorerCounts{1, 0, 0, 0}));
  EXPECT_EQ(app.explorer.rows.size(), 4u);

  // The base is the user's: remembered in the options, and given up entry by entry.
  EXPECT_EQ(app.options.game_base, std::vector<std::string>{utf8_from_path(dir_ / "base")});
  add_to_game_base(app, {dir_ / "base"});
  EXPECT_FALSE(reading_game_base(app.explorer)) << "an entry listed already is passed by";
  remove_from_game_base(app, 0);
  finish_reading(app);
  EXPECT_TRUE(app.options.game_base.empty());
  EXPECT_EQ(message(app), "Game base read: 0 games");
  EXPECT_EQ(explorer_answer(app)->position.games, 0u);
}

// The list follows the position, sorts by each column either way (games that lack the
// fact last, ties in the base's order) and filters by player or event in any case; the
// same whether the games through the position are few in the base (sorted by themselves)
// or most of it (taken from the whole base sorted once).
TEST_F(ExplorerTest, TheListSortsByEachColumnAndFilters) {
  for (const bool few : {false, true}) {
    SCOPED_TRACE(few ? "few of the base" : "most of the base");
    if (few) {
      std::ofstream elsewhere(dir_ / "base" / "c.txt", std::ios::binary);
      for (int i = 0; i < 60; ++i) elsewhere << "a1 b1\n";
    }
    ViewerApp fresh;
    fresh.explorer.on = true;
    fresh.options.game_base = {utf8_from_path(dir_ / "base")};
    read_game_base(fresh);
    finish_reading(fresh);
    play_move(fresh, 7, 7);
    play_move(fresh, 8, 6);
    update_explorer(fresh);
    // Newest first, as the list opens.
    EXPECT_EQ(listed_blacks(fresh), (std::vector<std::string>{"Ann", "Cy", "Dan"}));
    struct Case {
      ExplorerSort sort;
      std::vector<std::string> blacks;
    };
    const Case cases[] = {
        {{ExplorerColumn::Black, false}, {"Ann", "Cy", "Dan"}},
        {{ExplorerColumn::Black, true}, {"Dan", "Cy", "Ann"}},
        {{ExplorerColumn::White, false}, {"Cy", "Ann", "Dan"}},   // Ann, Bo, Eve
        {{ExplorerColumn::Result, false}, {"Cy", "Dan", "Ann"}},  // by Black's score: 0-1, 0.5-0.5, 1-0
        {{ExplorerColumn::Event, false}, {"Ann", "Dan", "Cy"}},   // Cup, Cup, Open
        {{ExplorerColumn::Event, true}, {"Cy", "Ann", "Dan"}},
        {{ExplorerColumn::Date, false}, {"Dan", "Cy", "Ann"}},
    };
    for (const Case& c : cases) {
      sort_explorer_list(fresh, c.sort);
      EXPECT_EQ(listed_blacks(fresh), c.blacks)
          << static_cast<int>(c.sort.column) << (c.sort.descending ? " down" : " up");
    }
    fresh.explorer.filter = "ann";
    update_explorer(fresh);
    EXPECT_EQ(listed_blacks(fresh), (std::vector<std::string>{"Cy", "Ann"})) << "as Black or as White";
    fresh.explorer.filter = "CUP";
    update_explorer(fresh);
    EXPECT_EQ(listed_blacks(fresh), (std::vector<std::string>{"Dan", "Ann"}));
    fresh.explorer.filter = "nobody";
    update_explorer(fresh);
    EXPECT_TRUE(fresh.explorer.rows.empty());
  }
}

// A game chosen from the list is walked, never added: in tree mode as far as the library
// holds it, the rest previewed; in database mode all of it.
TEST_F(ExplorerTest, AGameIsWalkedOnTheBoardNotAdded) {
  read_base();
  play_move(app, 7, 7);  // the library holds h8 only
  update_explorer(app);
  sort_explorer_list(app, {ExplorerColumn::Black, false});
  const std::uint32_t ann = app.explorer.rows.front();
  const std::size_t nodes = app.document.tree.node_count();
  show_explorer_game(app, ann);
  EXPECT_EQ(app.document.tree.node_count(), nodes);
  EXPECT_EQ(app.nav.board.moves(), (std::vector<Point>{Point::at(7, 7)}));
  ASSERT_NE(explorer_preview(app), nullptr);
  EXPECT_EQ(*explorer_preview(app), (std::vector<Move>{Move::at(8, 6), Move::at(9, 5)}));
  EXPECT_EQ(message(app), "Shown: Ann - Bo 1-0, Cup, 2024-05-03, 1 of 3 moves (the library holds no more of it)");
  undo_one(app);
  EXPECT_EQ(explorer_preview(app), nullptr) << "the board moved away";

  ViewerApp database;
  database.document.kind = FileKind::Database;
  database.options.game_base = app.options.game_base;
  database.settings.ui_language = UiLanguage::English;
  database.explorer.on = true;
  read_game_base(database);
  finish_reading(database);
  show_explorer_game(database, ann);
  EXPECT_EQ(database.nav.board.moves(), (std::vector<Point>{Point::at(7, 7), Point::at(8, 6), Point::at(9, 5)}));
  EXPECT_EQ(database.document.tree.node_count(), 1u);
  EXPECT_EQ(explorer_preview(database), nullptr);
  EXPECT_EQ(message(database), "Shown: Ann - Bo 1-0, Cup, 2024-05-03");
}

// "Add to library" merges the games listed, filter and all, as one edit.
TEST_F(ExplorerTest, AddToLibraryMergesTheListedGames) {
  read_base();
  app.explorer.filter = "Cup";
  update_explorer(app);
  ASSERT_EQ(app.explorer.rows.size(), 2u);
  add_listed_games(app);
  while (adding_games(app)) update_add_games(app);
  EXPECT_EQ(message(app), "Added 2 games from the explorer's list");
  // h8, then i9 j10 (Ann's) and g9 (Dan's, as the file has it).
  EXPECT_EQ(app.document.tree.node_count(), 5u);
  EXPECT_TRUE(app.document.unsaved);
}

}  // namespace
}  // namespace morvane

#include "app/add_games.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/document.h"
#include "app/journal.h"
#include "app/navigation.h"
#include "app/open_flow.h"
#include "app/viewer_app.h"
#include "formats/journal_format.h"
#include "platform/private_temp_file.h"
#include "platform/small_file.h"
#include "tests/app/test_questions.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// What the tree holds, as a replay must give it back.
struct TreeShape {
  std::vector<RecordNode> nodes;
  std::vector<std::string> texts;
  bool operator==(const TreeShape&) const = default;
};

TreeShape shape_of(const RecordTree& tree) {
  TreeShape shape{{tree.nodes().begin(), tree.nodes().end()}, {}};
  for (TextId id = 0; id < tree.text_pool().size(); ++id) shape.texts.emplace_back(tree.text_pool().raw_bytes(id));
  return shape;
}

// The job finishes by itself; the frame's update takes its work.
void finish_adding(ViewerApp& app) {
  while (adding_games(app)) {
    update_add_games(app);
    std::this_thread::yield();
  }
}

std::string message(const ViewerApp& app) { return app.status.message ? app.status.message->text : "-"; }

class AddingGames : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_add_games_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    app.settings.ui_language = UiLanguage::English;
    app.settings.text_encoding = TextEncoding::UTF8;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& bytes) const {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Three games read whole, one cut on a stone, and a game of another board size.
  fs::path games_folder() const {
    write("games/a.txt", "h8 i9 j10\nh8 i9 h8 g7\n\nh8 h9\n");
    write("games/b.sgf", "(;GM[4]PB[Ann]PW[Bo]RE[B+R];B[hh];W[ii])(;SZ[20];B[aa])");
    return dir_ / "games";
  }

  ViewerApp app;
  fs::path dir_;
};

// The games of a folder go in as one change through the document's door: the tree grows,
// the title marks it unsaved, the journal holds one merge, and the status line says what
// became of every game.
TEST_F(AddingGames, AFolderIsOneEditThatTheStatusLineAccountsFor) {
  start_journal(app, dir_ / "journal");
  play_move(app, 7, 7);  // the board stands on h8 and stays there
  const std::size_t nodes_before = app.document.tree.node_count();
  add_games(app, {games_folder()});
  EXPECT_TRUE(adding_games(app));
  finish_adding(app);
  EXPECT_EQ(message(app), "Added 4 games from games: 1 cut at an illegal move, 1 skipped (20×20)");
  // Under h8: i9 j10, then (the game cut before its second h8) nothing new, h9, and the
  // SGF game's i7.
  EXPECT_EQ(app.document.tree.node_count(), nodes_before + 4);
  EXPECT_TRUE(app.document.unsaved);
  EXPECT_EQ(window_title(app.document, app.settings.ui_language), "Untitled • — Morvane");  // a tree without a file, edited
  EXPECT_EQ(app.nav.current_node, app.document.tree.nodes()[kRootNode].first_child);

  ASSERT_TRUE(app.journal.file);
  app.journal.file->flush();
  const std::string bytes = read_small_file(app.journal.file->path()).value_or("");
  const std::optional<JournalContents> journal =
      read_journal({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(journal);
  ASSERT_EQ(journal->entries.size(), 2u);  // the move, then the games
  EXPECT_TRUE(std::holds_alternative<MergeChange>(journal->entries[1].change));

  // Replayed on the tree as it was before, the journal's entries give the same tree, node
  // for node and text for text: what a restore after a crash and an undo rely on.
  RecordTree replayed = RecordTree::root_only();
  for (const JournalEntry& entry : journal->entries) ASSERT_TRUE(apply_tree_change(replayed, entry.change));
  EXPECT_TRUE(shape_of(replayed) == shape_of(app.document.tree));
  drop_journal(app);
}

// Cancel, whenever it comes (the job may even have finished), leaves the tree untouched
// and says so.
TEST_F(AddingGames, CancelLeavesTheTreeAsItWas) {
  play_move(app, 7, 7);
  const TreeShape before = shape_of(app.document.tree);
  const bool unsaved = app.document.unsaved;
  add_games(app, {games_folder()});
  cancel_add_games(app);
  EXPECT_FALSE(adding_games(app));
  update_add_games(app);
  EXPECT_TRUE(shape_of(app.document.tree) == before);
  EXPECT_EQ(app.document.unsaved, unsaved);
  EXPECT_EQ(message(app), "Did not add games");
}

// A change of the tree while the games are planned waits for the planning, and the games
// are planned again against the changed tree: both edits are there afterwards.
TEST_F(AddingGames, AnEditMeanwhileIsKeptAndTheGamesPlannedAgain) {
  add_games(app, {write("one.txt", "h8 i9\n")});
  play_move(app, 0, 0);
  finish_adding(app);
  const RecordTree& tree = app.document.tree;
  std::vector<Move> first_moves;
  for (NodeIndex c = tree.nodes()[kRootNode].first_child; c != kNoNode; c = tree.nodes()[c].next_sibling) {
    first_moves.push_back(tree.nodes()[c].mv);
  }
  EXPECT_EQ(first_moves, (std::vector<Move>{Move::at(0, 0), Move::at(7, 7)}));
  EXPECT_EQ(message(app), "Added 1 game from one.txt");
}

// A request while games are being added is refused with a word; games that add nothing
// new leave the tree saved; a file with no game says so.
TEST_F(AddingGames, RefusalsAndNothingNew) {
  const fs::path one = write("one.txt", "h8\n");
  add_games(app, {one});
  add_games(app, {one});
  EXPECT_EQ(message(app), "The games of one.txt are being added: wait until that is done");
  finish_adding(app);
  EXPECT_EQ(message(app), "Added 1 game from one.txt");
  app.document.unsaved = false;
  add_games(app, {one, one});
  finish_adding(app);
  EXPECT_EQ(message(app), "Added 2 games from 2 files");
  EXPECT_FALSE(app.document.unsaved) << "nothing new went in";
  add_games(app, {write("empty.sgf", "no game here")});
  finish_adding(app);
  ASSERT_TRUE(app.status.message);
  EXPECT_TRUE(app.status.message->failure);
  EXPECT_EQ(message(app), "No game could be read from empty.sgf");
}

// Dropped game files and folders are added as games (not .txt, which every text file is
// named); a record file among them is opened instead.
TEST_F(AddingGames, DroppedGameFilesAreAdded) {
  const fs::path sgf = write("drop.sgf", "(;B[hh];W[ii])");
  const fs::path notes = write("notes.txt", "h8 i9\n");
  const fs::path both[] = {notes, sgf};
  EXPECT_EQ(open_dropped_files(app, both), DropOutcome::AddingGames);
  finish_adding(app);
  EXPECT_EQ(message(app), "Added 1 game from drop.sgf");
  const fs::path only_notes[] = {notes};
  EXPECT_EQ(open_dropped_files(app, only_notes), DropOutcome::Refused);
  const fs::path folder[] = {games_folder()};
  EXPECT_EQ(open_dropped_files(app, folder), DropOutcome::AddingGames);
  finish_adding(app);
}

// Every language says it, with the number's own form of the word.
TEST(AddGamesReport, WordsFollowTheNumbers) {
  GameTally tally;
  tally.whole = 48'198;
  tally.cut = {12, 0, 0};
  tally.skip(SkipReason::BoardSize, "20×20", 3);
  const GameImportCounts counts{48'210, 1'000'000, 0};
  EXPECT_EQ(add_games_report(tally, counts, "renjunet.rif", UiLanguage::English),
            "Added 48,210 games from renjunet.rif: 12 cut at an illegal move, 3 skipped (20×20)");
  EXPECT_EQ(add_games_report(tally, counts, "renjunet.rif", UiLanguage::Russian),
            "Добавлено 48\u00A0210 партий из renjunet.rif: 12 оборвано на недопустимом ходе, 3 пропущены (20×20)");
  GameTally one;
  one.whole = 1;
  one.cut = {0, 1, 0};
  one.unreadable = 21;
  EXPECT_EQ(add_games_report(one, {1, 3, 1}, "a.sgf", UiLanguage::English),
            "Added 1 game from a.sgf: 1 cut at an illegal move, 21 unreadable, "
            "1 without their texts (the library holds no more texts)");
  EXPECT_EQ(add_games_report(one, {21, 3, 0}, "a.sgf", UiLanguage::Russian),
            "Добавлена 21 партия из a.sgf: 1 оборвана на недопустимом ходе, 21 нечитаемая");
  for (int language = 0; language < kUiLanguageCount; ++language) {
    const std::string report = add_games_report(tally, counts, "x.rif", static_cast<UiLanguage>(language));
    EXPECT_EQ(report.find('{'), std::string::npos) << report;
    EXPECT_NE(report.find("x.rif"), std::string::npos) << report;
    EXPECT_NE(report.find("20×20"), std::string::npos) << report;
  }
}

}  // namespace
}  // namespace morvane

// The ways of opening besides the open button: the recent-files list and files dropped
// onto the window.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/document.h"
#include "app/open_flow.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "platform/private_temp_file.h"
#include "platform/utf8_path.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Each test starts with an app that has no record open and an empty folder of its own. Nothing is
// loaded in advance, so the recent-files list holds only what the test itself puts there.
class OpeningFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests that run at the same time out of each other's
    // folders. A folder left by an earlier run under the same name is emptied before use.
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_opening_") + info->name() + "_" + std::to_string(current_process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A library with one move, h8.
  fs::path library(const std::string& name) const {
    // The move is played in a separate app, so the fixture's own tree, unsaved mark and recent
    // files stay as they were.
    ViewerApp source;
    play_move(source, 7, 7);
    const fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
    return file;
  }

  std::vector<std::string> remembered() const { return app.options.recent_files; }

  ViewerApp app;
  fs::path dir_;
};

// Traced by file, newest first: opening a gives a; opening b gives b, a; saving as c gives c, b,
// a. The failed open and the saved branch change nothing, and opening a again gives a, c, b.
TEST_F(OpeningFiles, OpensAndSaveAsPutTheirFileFirstAndFailuresAreNotRemembered) {
  const fs::path a = library("a.lib");
  const fs::path b = library("b.lib");
  ASSERT_TRUE(open_record_file(app, a).ok());
  ASSERT_TRUE(open_record_file(app, b).ok());
  ASSERT_TRUE(save_as(app, dir_ / "c.lib").ok());
  ASSERT_FALSE(open_record_file(app, dir_ / "missing.lib").ok());
  ASSERT_TRUE(save_branch(app, shown_node(app).value_or(kNoNode), dir_ / "branch.lib").ok());
  ASSERT_TRUE(open_record_file(app, a).ok());  // again: moves to the front, not twice
  EXPECT_EQ(remembered(), (std::vector<std::string>{utf8_from_path(a), utf8_from_path(dir_ / "c.lib"),
                                                    utf8_from_path(b)}));
}

TEST_F(OpeningFiles, RecentFilesKeepTheirOrderAndMarkMissingOnesUnavailable) {
  const fs::path kept = library("kept.lib");
  const fs::path gone = library("gone.lib");
  // The list is filled by hand with a deleted file, an existing one and a folder. All three come
  // back in the same positions, so an entry that can't be opened is marked rather than dropped.
  app.options.recent_files = {utf8_from_path(gone), utf8_from_path(kept), utf8_from_path(dir_)};
  fs::remove(gone);

  const std::vector<RecentFile> files = recent_files(app.options);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].path, utf8_from_path(gone));
  EXPECT_FALSE(files[0].available);
  EXPECT_EQ(files[1].file, kept);
  EXPECT_TRUE(files[1].available);
  EXPECT_FALSE(files[2].available);  // a folder is no file to open
  EXPECT_TRUE(recent_files(Options{}).empty());
}

TEST_F(OpeningFiles, TheFirstDroppedRecordFileOpensAndOthersAreRefused) {
  struct Case {
    std::vector<std::string> dropped;
    DropOutcome outcome;
    std::optional<std::string> shown;   // the record's name afterwards
    std::optional<std::string> refused; // the name the status line gives
  };
  // The first name with a record extension is taken, in either letter case, and the names around
  // it are ignored: "notes.txt", "a.lib", "b.lib" opens a.lib. When none qualifies, the refusal
  // gives the first name dropped. "lib" alone has no extension, so it is refused too.
  const Case cases[] = {
      {{"notes.txt", "a.lib", "b.lib"}, DropOutcome::Opened, "a.lib", std::nullopt},
      {{"UPPER.LIB"}, DropOutcome::Opened, "UPPER.LIB", std::nullopt},
      {{"broken.db"}, DropOutcome::Failed, std::nullopt, std::nullopt},  // not a real database
      {{"notes.txt", "D.DB"}, DropOutcome::Opened, "D.DB", std::nullopt},
      {{"picture.png", "notes.txt"}, DropOutcome::Refused, std::nullopt, "picture.png"},
      {{"lib"}, DropOutcome::Refused, std::nullopt, "lib"},
      {{}, DropOutcome::Refused, std::nullopt, std::nullopt},
  };
  library("a.lib");
  library("b.lib");
  library("UPPER.LIB");
  {
    // library() writes library bytes whatever the name, so a real database has to come from
    // save_as, which goes by the extension.
    ViewerApp maker;
    play_move(maker, 7, 7);
    ASSERT_TRUE(save_as(maker, dir_ / "D.DB").ok());
  }
  // Not "d.db": on Windows that is the same file as "D.DB".
  std::ofstream(dir_ / "broken.db", std::ios::binary) << "no";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped.empty() ? "nothing" : c.dropped.front());
    // A fresh app per case leaves no record, unsaved edit or message from the case before, so a
    // failed or refused drop must end with no name at all.
    ViewerApp fresh;
    std::vector<fs::path> paths;
    for (const std::string& name : c.dropped) paths.push_back(dir_ / name);
    EXPECT_EQ(open_dropped_files(fresh, paths), c.outcome);
    EXPECT_EQ(fresh.document.name, c.shown);
    if (c.refused) {
      ASSERT_TRUE(fresh.status.message);
      EXPECT_TRUE(fresh.status.message->failure);
      // Only the end of the message is compared, because the words before the name depend on the
      // interface language.
      EXPECT_TRUE(fresh.status.message->text.ends_with(*c.refused)) << fresh.status.message->text;
    } else if (c.outcome == DropOutcome::Refused) {
      EXPECT_FALSE(fresh.status.message);  // nothing was dropped
    }
  }
}

// Names are renamed freely where the system ignores letter case: "X.DB" is a database
// whether it is saved, opened from the recent files or dropped.
TEST_F(OpeningFiles, ADatabaseNamedInCapitalsStaysADatabase) {
  play_move(app, 7, 7);
  play_move(app, 8, 8);
  const fs::path upper = dir_ / "GAMES.DB";
  ASSERT_TRUE(save_as(app, upper).ok());
  std::ifstream saved(upper, std::ios::binary);
  std::string start(4, '\0');
  saved.read(start.data(), 4);
  // The escape ends after FF, since R is no hexadecimal digit, so this compares four bytes: FF, R,
  // e, n.
  EXPECT_NE(start, "\xFFRen");  // not written as a library

  ViewerApp reopened;
  // Copying the options hands the recent files to a second app, so the path must survive being
  // stored as UTF-8 text and turned back into a path.
  reopened.options = app.options;
  const std::vector<RecentFile> recent = recent_files(reopened.options);
  ASSERT_FALSE(recent.empty());
  ASSERT_TRUE(recent.front().available);
  ASSERT_TRUE(open_record_file(reopened, recent.front().file).ok());
  EXPECT_EQ(reopened.document.kind, FileKind::Database);
  EXPECT_EQ(reopened.document.tree.node_count(), app.document.tree.node_count());

  ViewerApp dropped;
  const fs::path files[] = {upper};
  EXPECT_EQ(open_dropped_files(dropped, files), DropOutcome::Opened);
  EXPECT_EQ(dropped.document.kind, FileKind::Database);
}

TEST_F(OpeningFiles, ADropAsksFirstWhenEditsAreUnsavedAndAnOpenForgetsARefusal) {
  const fs::path a = library("a.lib");
  const fs::path dropped[] = {dir_ / "x.txt"};
  open_dropped_files(app, dropped);
  ASSERT_TRUE(app.status.message && app.status.message->failure);
  // The language is fixed before the second drop because the whole sentence is compared next.
  app.settings.ui_language = UiLanguage::English;
  open_dropped_files(app, dropped);
  EXPECT_EQ(app.status.message->text, "Only .lib, .db files can be opened: x.txt");

  // A move in a tree that has no file counts as an unsaved edit, so dropping a.lib has to wait for
  // an answer.
  play_move(app, 3, 3);
  const fs::path record[] = {a};
  EXPECT_EQ(open_dropped_files(app, record), DropOutcome::Asking);
  ASSERT_NE(first_waiting<UnsavedQuestion>(app.questions), nullptr);
  EXPECT_EQ(first_waiting<UnsavedQuestion>(app.questions)->then_open, a);
  // Discarding lets the waiting open go on, and its own message then replaces the refusal left by
  // the earlier drop.
  answer_discard(app);
  EXPECT_EQ(app.document.name, "a.lib");
  ASSERT_TRUE(app.status.message);
  EXPECT_FALSE(app.status.message->failure);
}

}  // namespace
}  // namespace morvane

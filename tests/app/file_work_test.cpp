#include "app/file_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/document.h"
#include "app/open_flow.h"
#include "app/questions.h"
#include "app/save_check.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"
#include "platform/private_temp_file.h"
#include "tests/app/held_file_job.h"
#include "tests/app/test_libraries.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test_libraries::nodes_on_disk;
using test_libraries::write_line_library;

// Frames at a made-up clock until the job waiting or running has ended (with any job its
// end started): what the window's loop does, without waiting for any time to pass.
void run_frames_until_done(ViewerApp& app) {
  double now = 0.0;
  while (file_work_running(app)) {
    update_file_work(app, now += kFileWorkRefreshSeconds);
    std::this_thread::yield();
  }
}

std::string status_text(const ViewerApp& app) { return app.status.message ? app.status.message->text : ""; }
bool status_failed(const ViewerApp& app) { return app.status.message && app.status.message->failure; }

// A folder of its own per test, with "open.lib" (h8 i9, a comment on h8) open in an app
// whose file work runs in the background, as the window's does, and "other.lib" (d4).
class FileWorkRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("morvane_file_work_") + info->name() + "_" + std::to_string(current_process_id()));
    fresh();
  }
  // The two files as they were first, nothing else beside them, and "open.lib" open.
  void fresh() {
    app.reset();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write_line_library(path("open.lib"), {{7, 7}, {8, 8}}, "h8 comment");
    write_line_library(path("other.lib"), {{3, 11}}, "");
    app = opened_in_background(path("open.lib"));
  }
  void TearDown() override {
    app.reset();
    fs::remove_all(dir_);
  }

  fs::path path(const std::string& name) const { return dir_ / name; }


  static std::unique_ptr<ViewerApp> opened_in_background(const fs::path& file) {
    auto opened = std::make_unique<ViewerApp>();
    opened->settings.ui_language = UiLanguage::English;
    EXPECT_TRUE(open_record_file(*opened, file).ok());  // no loop yet: done before it returns
    opened->file_work.in_background = true;
    return opened;
  }

  static std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }


  // A new move after h8: the tree has 4 nodes and unsaved edits.
  void edit() {
    undo_all(*app);
    play_move(*app, 7, 7);
    play_move(*app, 0, 0);
    ASSERT_TRUE(app->document.unsaved);
    ASSERT_EQ(app->document.tree.node_count(), 4u);
  }

  std::unique_ptr<ViewerApp> app;
  fs::path dir_;
};

TEST_F(FileWorkRoom, EveryFileCommandWorksOffTheFrameAndEndsOnIt) {
  struct Case {
    const char* name;
    std::function<bool(ViewerApp&)> start;  // whether it goes on off the frame
    std::function<void(ViewerApp&)> ended;
  };
  const Case cases[] = {
      {"opening",
       [&](ViewerApp& a) { return request_open(a, path("other.lib")) == OpenOutcome::Working; },
       [&](ViewerApp& a) {
         EXPECT_EQ(a.document.name, "other.lib");
         EXPECT_EQ(a.document.tree.node_count(), 2u);
         EXPECT_EQ(status_text(a), "Opened other.lib");
       }},
      {"saving",
       [&](ViewerApp& a) {
         play_move(a, 0, 0);
         return request_save(a) == RequestOutcome::Working;
       },
       [&](ViewerApp& a) {
         EXPECT_FALSE(a.document.unsaved);
         EXPECT_EQ(nodes_on_disk(path("open.lib")), 4u);
       }},
      {"converting with Save As",
       [&](ViewerApp& a) { return request_save_as(a, path("copy.db"), DatabaseForm::Lz4) == RequestOutcome::Working; },
       [&](ViewerApp& a) {
         EXPECT_EQ(a.document.path, path("copy.db"));
         EXPECT_EQ(a.document.form, DatabaseForm::Lz4);
         EXPECT_EQ(nodes_on_disk(path("copy.db")), 3u);
       }},
      {"saving a branch",
       [&](ViewerApp& a) {
         play_move(a, 7, 7);
         play_move(a, 0, 0);
         return request_save_branch(a, *shown_node(a), path("branch.lib"), DatabaseForm::Plain) ==
                RequestOutcome::Working;
       },
       [&](ViewerApp& a) {
         EXPECT_EQ(nodes_on_disk(path("branch.lib")), 3u);  // the root, h8 and a15, not i9
         EXPECT_EQ(a.document.path, path("open.lib"));
       }},
      {"adding a library",
       [&](ViewerApp& a) { return request_merge(a, path("other.lib")) == RequestOutcome::Working; },
       [&](ViewerApp& a) {
         EXPECT_EQ(a.document.tree.node_count(), 4u);
         EXPECT_TRUE(a.document.unsaved);
         EXPECT_EQ(status_text(a), "Added 1 node and 0 texts");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    ASSERT_TRUE(c.start(*app));
    EXPECT_TRUE(file_work_running(*app));
    EXPECT_EQ(app_wake_in(*app, 0.0), 0.0);  // the next frame starts it
    run_frames_until_done(*app);
    c.ended(*app);
    EXPECT_FALSE(status_failed(*app)) << status_text(*app);
    // Idle again: nothing asks for frames.
    EXPECT_FALSE(app_wants_frames(*app));
    EXPECT_EQ(app_wake_in(*app, 0.0), std::nullopt);
  }
}

TEST_F(FileWorkRoom, CancelLeavesTheRecordShownAndTheFileOnDisk) {
  const std::string open_bytes = bytes_of(path("open.lib"));
  const std::string other_bytes = bytes_of(path("other.lib"));
  // A read or a merge is dropped whenever Cancel comes, even once its work is through; a
  // save stops before it replaces the file (save_record_file's tests stop one on its way).
  struct Case {
    const char* name;
    bool edited;  // the record has unsaved edits (a save's), or none (else opening would ask)
    std::function<void(ViewerApp&)> start;
    bool started;  // Cancel comes once the work has begun
    const char* said;
  };
  const Case cases[] = {
      {"opening", false, [&](ViewerApp& a) { (void)request_open(a, path("other.lib")); }, true,
       "other.lib was not opened"},
      {"adding a library", false, [&](ViewerApp& a) { (void)request_merge(a, path("other.lib")); }, true,
       "Did not add other.lib"},
      {"saving", true, [&](ViewerApp& a) { (void)request_save(a); }, false, "Did not save open.lib"},
      {"saving over another file", true,
       [&](ViewerApp& a) { (void)request_save_as(a, path("other.lib"), DatabaseForm::Plain); }, false,
       "Did not save other.lib"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.edited) edit();
    c.start(*app);
    ASSERT_TRUE(file_work_running(*app));
    if (c.started) update_file_work(*app, 0.0);
    cancel_file_work(*app);
    run_frames_until_done(*app);
    EXPECT_EQ(app->document.name, "open.lib");
    EXPECT_EQ(app->document.path, path("open.lib"));
    EXPECT_EQ(app->document.tree.node_count(), c.edited ? 4u : 3u);
    EXPECT_EQ(app->document.unsaved, c.edited);
    EXPECT_EQ(app->nav.board.moves().size(), c.edited ? 2u : 0u);
    EXPECT_EQ(status_text(*app), c.said);
    EXPECT_EQ(bytes_of(path("open.lib")), open_bytes);
    EXPECT_EQ(bytes_of(path("other.lib")), other_bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  }
}

TEST_F(FileWorkRoom, TheRecordTakesNoEditsWhileAJobWritesIt) {
  edit();
  ASSERT_EQ(request_save(*app), RequestOutcome::Working);
  const std::string busy = "Still busy with open.lib: wait until it is done, or cancel it";

  play_move(*app, 1, 1);  // a new move
  EXPECT_EQ(app->document.tree.node_count(), 4u);
  EXPECT_EQ(status_text(*app), busy);
  EXPECT_TRUE(status_failed(*app));
  EXPECT_FALSE(edit_comment(*app, "typed meanwhile"));
  // Walking the record stays.
  undo_one(*app);
  EXPECT_EQ(app->nav.board.moves().size(), 1u);
  // So does one job at a time: no other file command starts.
  EXPECT_EQ(request_open(*app, path("other.lib")), OpenOutcome::Failed);
  EXPECT_EQ(request_merge(*app, path("other.lib")), RequestOutcome::Failed);
  EXPECT_FALSE(start_file_work(*app, FileJob{FileWorkKind::Open, "x", [](const WorkProgress&) {},
                                            [](ViewerApp&, bool) { ADD_FAILURE() << "refused job ended"; }}));
  EXPECT_EQ(status_text(*app), busy);

  run_frames_until_done(*app);
  EXPECT_EQ(nodes_on_disk(path("open.lib")), 4u);  // what the tree held when the save began
  EXPECT_FALSE(app->document.unsaved);
  play_move(*app, 1, 1);
  EXPECT_EQ(app->document.tree.node_count(), 5u);
}

TEST_F(FileWorkRoom, ASaveTheUnsavedQuestionAskedForGoesOnWithItWhenItEnds) {
  struct Case {
    const char* name;
    bool closing;  // else another file opens
  };
  for (const Case& c : {Case{"opening another file", false}, Case{"closing the window", true}}) {
    SCOPED_TRACE(c.name);
    fresh();
    edit();
    if (c.closing) {
      ASSERT_FALSE(request_close(*app));
    } else {
      ASSERT_EQ(request_open(*app, path("other.lib")), OpenOutcome::Asking);
    }
    ASSERT_EQ(answer_save(*app), SaveAnswer::Done);
    // The question waits for the save.
    EXPECT_TRUE(file_work_running(*app));
    EXPECT_NE(first_waiting<UnsavedQuestion>(app->questions), nullptr);
    EXPECT_FALSE(app->open_flow.close_confirmed);
    run_frames_until_done(*app);
    EXPECT_EQ(first_waiting<UnsavedQuestion>(app->questions), nullptr);
    EXPECT_EQ(nodes_on_disk(path("open.lib")), 4u);
    EXPECT_EQ(app->open_flow.close_confirmed, c.closing);
    EXPECT_EQ(app->document.name, c.closing ? "open.lib" : "other.lib");
  }
}

TEST_F(FileWorkRoom, ClosingTheWindowCancelsWorkUnderWay) {
  ASSERT_EQ(request_open(*app, path("other.lib")), OpenOutcome::Working);
  update_file_work(*app, 0.0);
  EXPECT_TRUE(request_close(*app));  // nothing unsaved: it may close
  EXPECT_FALSE(file_work_running(*app));
  EXPECT_EQ(app->document.name, "open.lib");
  EXPECT_EQ(status_text(*app), "other.lib was not opened");
}

TEST_F(FileWorkRoom, AJobShowsItsProgressAfterAMomentAndEndsOnce) {
  testing::HeldFileJob held;
  ASSERT_TRUE(start_file_work(*app, held.job(FileWorkKind::Save, "big.db")));
  EXPECT_EQ(shown_file_work(*app, 100.0), std::nullopt);  // not started yet
  update_file_work(*app, 10.0);
  held.wait_until_reported();
  EXPECT_EQ(file_work_wake_in(app->file_work), kFileWorkRefreshSeconds);
  EXPECT_EQ(shown_file_work(*app, 10.0 + 0.5 * app->file_work.show_after), std::nullopt);  // a small file shows none
  const std::optional<FileWorkShown> shown = shown_file_work(*app, 10.0 + app->file_work.show_after);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->kind, FileWorkKind::Save);
  EXPECT_EQ(shown->file, "big.db");
  EXPECT_EQ(shown->progress, 0.25);
  EXPECT_FALSE(shown->cancelled);

  held.released = true;
  run_frames_until_done(*app);
  EXPECT_EQ(held.ends, 1);
  EXPECT_FALSE(held.ended_cancelled);
  EXPECT_EQ(shown_file_work(*app, 100.0), std::nullopt);

  // Cancelled, a held job stops and its end hears it.
  testing::HeldFileJob stopped;
  ASSERT_TRUE(start_file_work(*app, stopped.job(FileWorkKind::Open, "big.lib")));
  update_file_work(*app, 20.0);
  stopped.wait_until_reported();
  cancel_file_work(*app);
  EXPECT_TRUE(shown_file_work(*app, 30.0)->cancelled);
  run_frames_until_done(*app);
  EXPECT_EQ(stopped.ends, 1);
  EXPECT_TRUE(stopped.ended_cancelled);
}

TEST(RunningFileJob, ItsProgressReachesTheEndAndAJobStoppedBeforeItBeganDoesNothing) {
  int worked = 0;
  RunningFileJob done(FileJob{FileWorkKind::Merge, "a.lib", [&](const WorkProgress& p) { ++worked; p.report(0.5); }, {}});
  EXPECT_EQ(done.progress(), 0.0);
  done.launch({});
  done.wait();
  EXPECT_TRUE(done.over());
  EXPECT_EQ(done.progress(), 1.0);
  EXPECT_EQ(worked, 1);

  RunningFileJob stopped(FileJob{FileWorkKind::Merge, "b.lib", [&](const WorkProgress&) { ++worked; }, {}});
  stopped.cancel();
  stopped.launch({});
  stopped.wait();
  EXPECT_TRUE(stopped.over());
  EXPECT_EQ(worked, 1);
}

}  // namespace
}  // namespace morvane

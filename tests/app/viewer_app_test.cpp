#include "app/viewer_app.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/app/test_lines.h"

namespace morvane {
namespace {

using namespace testing_lines;

// The window sleeps unless something goes on by itself; each case says what.
TEST(AppWantsFrames, OnlyWhileSomethingGoesOnWithoutInput) {
  ViewerApp app;
  EXPECT_FALSE(app_wants_frames(app)) << "a fresh app lets the window sleep";

  // A search in the background, finished or not, until its results are taken: they must
  // reach the screen without waiting for the user to move the mouse.
  add_line(app, {{7, 7}, {8, 8}});
  app.search.job = std::make_unique<SearchJob>(app.document.tree, "vcf", TextEncoding::UTF8);
  EXPECT_TRUE(app_wants_frames(app));
  settle_search(app);
  EXPECT_FALSE(app_wants_frames(app)) << "the search's results were taken";

  // A capture runs by itself; a selection waits for the user, whose input wakes the window.
  start_board_image(app);
  EXPECT_TRUE(app_wants_frames(app));
  start_region_image(app);
  EXPECT_FALSE(app_wants_frames(app));
  start_board_gif(app);
  EXPECT_TRUE(app_wants_frames(app));

  // A GIF written in the background needs none while it is written (its end wakes the
  // window), and frames once it has ended, until its outcome is in the status line.
  start_region_image(app);
  start_gif_writer({testing::TempDir() + "wants_frames.gif", {}, {}});
  wait_for_gif_writers();
  EXPECT_TRUE(app_wants_frames(app));
  report_written_gifs(app);
  EXPECT_FALSE(app_wants_frames(app));
}

// Every kind of edit reaches the tree through the same door, which marks the document.
TEST(ChangeTree, EveryEditMarksTheDocumentUnsavedAndNothingElseDoes) {
  struct Case {
    const char* what;
    void (*act)(ViewerApp&);
    bool marks;
  };
  const Case cases[] = {
      {"a new move", [](ViewerApp& app) { play_move(app, 7, 7); }, true},
      {"following a stored move", [](ViewerApp& app) { undo_all(app); play_move(app, 1, 1); }, false},
      {"walking", [](ViewerApp& app) { undo_all(app); redo_all(app); undo_one(app); }, false},
      {"a comment", [](ViewerApp& app) { edit_comment(app, "Black wins"); }, true},
      {"the same comment again", [](ViewerApp& app) { undo_all(app); edit_comment(app, ""); }, false},
      {"a board text", [](ViewerApp& app) { open_board_text_editor(app, 3, 3); app.text_edit.buffer.assign(1, 'A'); apply_board_text(app); }, true},
      {"a pasted line", [](ViewerApp& app) { const Point line[] = {Point::at(5, 5), Point::at(6, 6)}; replace_line(app, line); }, true},
      {"a deletion", [](ViewerApp& app) { go_to(app, {{1, 1}}); request_delete(app); confirm_delete(app); }, true},
      {"a deletion declined", [](ViewerApp& app) { go_to(app, {{1, 1}}); request_delete(app); cancel_delete(app); }, false},
  };
  for (const Case& c : cases) {
    ViewerApp app;
    add_line(app, {{1, 1}, {2, 2}});
    app.document.unsaved = false;
    c.act(app);
    EXPECT_EQ(app.document.unsaved, c.marks) << c.what;
  }
}

}  // namespace
}  // namespace morvane

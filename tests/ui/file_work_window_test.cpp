// The bar of file work under way: it shows once the work has lasted a moment, says what
// is done and how far it got, offers Cancel (and Escape), and goes once the work has
// ended; meanwhile the file commands wait and the board is still walked.

#include <functional>
#include <string>

#include "app/file_work.h"
#include "tests/app/held_file_job.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

constexpr const char* kBar = "###file_work";

// Frames until the job has ended (its work stops by itself once cancelled).
void frames_until_done(UiHarness& ui) {
  while (file_work_running(ui.app)) ui.frame();
}

TEST(FileWorkWindow, ShowsWhatIsDoneWithItsProgressAndCancelStopsIt) {
  struct Case {
    const char* name;
    std::function<void(UiHarness&)> cancel;
  };
  const Case cases[] = {
      {"Cancel", [](UiHarness& ui) { ui.click("file_work_cancel"); }},
      {"Escape", [](UiHarness& ui) { ui.press(ImGuiKey_Escape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    ui.app.file_work.in_background = true;
    HeldFileJob held;
    ASSERT_TRUE(start_file_work(ui.app, held.job(FileWorkKind::Save, "big.db")));
    ui.frame();  // starts the work
    held.wait_until_reported();
    ui.frame();
    EXPECT_FALSE(ui.window_visible(kBar)) << "a short piece of work shows no bar";

    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = static_cast<float>(ui.app.file_work.show_after);
    ui.frames(2);
    io.DeltaTime = 1.0f / 60.0f;
    EXPECT_TRUE(ui.window_visible(kBar));
    EXPECT_EQ(ui.control_texts["file_work_text"], "Saving big.db…");
    EXPECT_EQ(ui.control_texts["file_work_bar"], "25 %");
    EXPECT_TRUE(ui.controls.contains("file_work_cancel"));

    // The file commands wait for it.
    ui.click("open_file");
    ui.frame();
    EXPECT_TRUE(ui.desktop.requests.empty());
    EXPECT_TRUE(file_work_running(ui.app));

    c.cancel(ui);
    frames_until_done(ui);
    ui.frame();
    EXPECT_EQ(held.ends, 1);
    EXPECT_TRUE(held.ended_cancelled);
    EXPECT_FALSE(ui.window_visible(kBar));
  }
}

TEST(FileWorkWindow, TheBoardIsWalkedMeanwhileAndAnEditSaysWhyItWaits) {
  UiHarness ui;
  play_move(ui.app, 7, 7);
  play_move(ui.app, 8, 8);
  undo_all(ui.app);
  ui.app.file_work.in_background = true;
  HeldFileJob held;
  ASSERT_TRUE(start_file_work(ui.app, held.job(FileWorkKind::Open, "big.lib")));
  ui.frame();
  held.wait_until_reported();

  ui.press(ImGuiKey_RightArrow);
  EXPECT_EQ(ui.app.nav.board.moves().size(), 1u);
  EXPECT_FALSE(ui.window_visible(kBar));
  play_move(ui.app, 0, 0);  // a new move, as a click on an empty point plays it
  ui.frames(2);
  EXPECT_EQ(ui.app.document.tree.node_count(), 3u);
  EXPECT_TRUE(ui.window_visible(kBar)) << "the bar says at once why the edit waits";

  held.released = true;
  frames_until_done(ui);
  EXPECT_EQ(held.ends, 1);
  EXPECT_FALSE(held.ended_cancelled);
}

}  // namespace
}  // namespace morvane::testing

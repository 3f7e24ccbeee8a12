// The search window as a user drives it: Ctrl+F and the toolbar open it, typing searches,
// Up and Down walk the results, Enter shows one, Escape closes; "Add library" merges the
// file the open dialog answers.

#include <filesystem>
#include <fstream>

#include "app/search.h"
#include "formats/lib_format.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

void set_comment(ViewerApp& app, NodeIndex node, std::string_view text) {
  change_tree(app, SetTextChange{false, std::string(text), {node}});
}

// Plays the line and comes back to the start; returns its last node.
NodeIndex add_line(ViewerApp& app, std::initializer_list<std::pair<int, int>> moves) {
  play_line(app, moves);
  const NodeIndex last = *app.nav.current_node;
  undo_all(app);
  app.nav.board.reset();
  return last;
}

void press_ctrl_f(UiHarness& ui) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeyCtrl = true;
  io.KeysDown['F'] = true;
  ui.frame();
  io.KeysDown['F'] = false;
  io.KeyCtrl = false;
  ui.frame();
}

// The search runs on a thread of its own; a test waits for it rather than for time.
void wait_for_results(UiHarness& ui) {
  settle_search(ui.app);
  ui.frame();
}

TEST(SearchWindow, KeyboardWalksTheResultsAndShowsThem) {
  UiHarness ui;
  ui.app.settings.text_encoding = TextEncoding::UTF8;
  const NodeIndex first = add_line(ui.app, {{7, 7}, {8, 8}});
  const NodeIndex second = add_line(ui.app, {{7, 7}, {6, 6}, {5, 5}});
  const NodeIndex third = add_line(ui.app, {{7, 7}, {9, 9}});
  set_comment(ui.app, first, "VCF for Black");
  set_comment(ui.app, second, "no vcf here");
  set_comment(ui.app, third, "black wins by Vcf");

  press_ctrl_f(ui);
  ASSERT_TRUE(ui.window_visible("###search_window"));
  ui.type("vcf");  // the field has the keyboard as soon as the window appears
  EXPECT_EQ(ui.app.search.query, "vcf");
  wait_for_results(ui);
  ASSERT_EQ(ui.app.search.results.listed.size(), 3u);

  ui.press(ImGuiKey_DownArrow);
  ui.press(ImGuiKey_DownArrow);
  ui.press(ImGuiKey_Enter);
  EXPECT_EQ(ui.app.nav.current_node, third);
  EXPECT_EQ(ui.app.nav.board.moves(), line({{7, 7}, {9, 9}}));

  ui.press(ImGuiKey_DownArrow);  // already the last
  ui.press(ImGuiKey_UpArrow);
  ui.press(ImGuiKey_Enter);
  EXPECT_EQ(ui.app.nav.current_node, second);
  EXPECT_EQ(ui.app.nav.board.moves(), line({{7, 7}, {6, 6}, {5, 5}}));

  // Ctrl+F again gives the field the keyboard back for a new text.
  press_ctrl_f(ui);
  ui.type("!");
  EXPECT_EQ(ui.app.search.query, "vcf!");

  ui.press(ImGuiKey_Escape);
  EXPECT_FALSE(ui.app.search.open);
  ui.frame();
  EXPECT_FALSE(ui.window_visible("###search_window"));
  EXPECT_EQ(ui.app.search.query, "vcf!");  // kept for the next time
}

TEST(SearchWindow, TheToolbarButtonOpensAndClosesIt) {
  UiHarness ui;
  ui.click("search");
  EXPECT_TRUE(ui.app.search.open);
  ui.frame();
  EXPECT_TRUE(ui.window_visible("###search_window"));
  ui.click("search");
  EXPECT_FALSE(ui.app.search.open);
}

TEST(SearchWindow, AddLibraryMergesTheChosenFile) {
  UiHarness ui;
  add_line(ui.app, {{7, 7}});
  ViewerApp other;
  play_line(other, {{7, 7}, {8, 8}});
  const std::filesystem::path file = ui.settings_dir / "other.lib";
  const std::string bytes = write_lib(other.document.tree.nodes(), other.document.tree.text_pool());
  std::ofstream(file, std::ios::binary) << bytes;

  ui.desktop.answers.push_back(file);
  ui.click("add_library");
  EXPECT_EQ(ui.app.document.tree.node_count(), 3u);  // the root, h8 and i9
  ASSERT_TRUE(ui.app.status.message);
  EXPECT_EQ(ui.app.status.message->text, merge_report({1, 0}, ui.app.settings.ui_language));
  EXPECT_TRUE(ui.app.document.unsaved);
  EXPECT_EQ(ui.desktop.requests.back().filters.front().extensions, (std::vector<std::string>{"lib", "db"}));

  ui.click("add_library");  // cancelled: nothing more
  EXPECT_EQ(ui.app.document.tree.node_count(), 3u);
}

}  // namespace
}  // namespace morvane::testing

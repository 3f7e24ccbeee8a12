// "Add games…" through the toolbar and Ctrl+G: the drop-down, the dialogs it asks the
// desktop for, and the games merged.

#include <GLFW/glfw3.h>

#include <fstream>
#include <thread>

#include "app/add_games.h"
#include "platform/private_temp_file.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

namespace fs = std::filesystem;

void finish(UiHarness& ui) {
  while (adding_games(ui.app)) {
    ui.frame();
    std::this_thread::yield();
  }
  ui.frame();
}

TEST(AddGamesWindow, TheToolbarAndCtrlGPickFilesOrAFolder) {
  const fs::path dir = fs::temp_directory_path() / ("morvane_add_games_window_" + std::to_string(current_process_id()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "a.sgf", std::ios::binary) << "(;B[hh];W[ii])";
  std::ofstream(dir / "b.psq", std::ios::binary) << "Piskvorky 15x15, 11:11, 0\n8,8,0\n";
  std::ofstream(dir / "folder" / "c.bdt", std::ios::binary) << "E=[A,B,+,8899]\n";

  UiHarness ui;
  ui.frames(2);
  EXPECT_NE(ui.control_texts.at("add_games").find("Ctrl+G"), std::string::npos) << "the hover text names the key";

  ui.desktop.several_answers.push_back({dir / "a.sgf", dir / "b.psq"});
  ui.click("add_games");
  ui.click("add_game_files");
  finish(ui);
  ASSERT_FALSE(ui.desktop.requests.empty());
  const DialogRequest& files = ui.desktop.requests.back();
  EXPECT_TRUE(files.several);
  ASSERT_EQ(files.filters.size(), 1u);
  EXPECT_EQ(files.filters[0].name, "Game files");
  EXPECT_EQ(files.filters[0].extensions, (std::vector<std::string>{"rif", "bdt", "psq", "pos", "sgf", "txt"}));
  EXPECT_EQ(ui.app.status.message->text, "Added 2 games from 2 files");

  ui.keys.presses = {{GLFW_KEY_G, true}};
  ui.frames(2);
  ui.desktop.answers.push_back(dir / "folder");
  ui.click("add_game_folder");
  finish(ui);
  EXPECT_TRUE(ui.desktop.requests.back().folder_wanted);
  EXPECT_EQ(ui.app.status.message->text, "Added 1 game from folder");
  EXPECT_EQ(ui.app.document.tree.node_count(), 4u);  // h8, then i7 and the folder's i9
  fs::remove_all(dir);
}

}  // namespace
}  // namespace morvane::testing

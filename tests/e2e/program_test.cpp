// The real Linux program, end to end: under an X server of its own it opens a window that
// shows something, closes cleanly when the window is asked to close, and leaves its settings
// file next to the program; without a display it says why and exits 1. A save that fails
// says so and keeps the window open with the edits.
// file next to the program; without a display it says why and exits 1. Its title follows
// the file and its unsaved edits, the keys walk the record, and a small window still shows
// the status lines whole.

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "tests/e2e/x_session.h"
#include "tests/engine.h"

#include <X11/keysym.h>

namespace morvane::e2e {
namespace {

using namespace std::chrono_literals;

pid_t start_on(const PrivateXServer& server, const ProgramCopy& copy) {
  return spawn({copy.program.string()}, environment_with({{"DISPLAY", server.name()},
                                                          {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                          // The GL and GTK libraries keep memory until exit.
                                                          {"ASAN_OPTIONS", "detect_leaks=0"}}));
}

// Input as the window system delivers it: the pointer really moves (the toolkit asks the
// server where it is), the button and key events are sent to the window.
void send_button(Display* display, Window window, int x, int y, int type) {
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  event.xbutton.time = CurrentTime;
  XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  XFlush(display);
}

void click_at(Display* display, Window window, int x, int y) {
  XWarpPointer(display, 0, window, 0, 0, 0, 0, x, y);
  XFlush(display);
  std::this_thread::sleep_for(300ms);
  send_button(display, window, x, y, ButtonPress);
  std::this_thread::sleep_for(300ms);
  send_button(display, window, x, y, ButtonRelease);
  std::this_thread::sleep_for(300ms);
}

void press_key(Display* display, Window window, KeySym key) {
  XEvent event{};
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.keycode = XKeysymToKeycode(display, key);
  event.xkey.same_screen = True;
  event.xkey.time = CurrentTime;
  event.xkey.type = KeyPress;
  XSendEvent(display, window, True, KeyPressMask, &event);
  event.xkey.type = KeyRelease;
  XSendEvent(display, window, True, KeyReleaseMask, &event);
  XFlush(display);
}

// Pixels in the red of a failure message.
std::size_t failure_red(const Screenshot& shot) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
    const int r = shot.rgb[i], g = shot.rgb[i + 1], b = shot.rgb[i + 2];
    if (r > 150 && r - g > 100 && r - b > 100) ++count;
  }
  return count;
}

// Waits for the window's picture to settle after some input.
Screenshot settled(Display* display, Window window) {
  Screenshot previous = take_screenshot(display, window);
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(300ms);
    Screenshot shot = take_screenshot(display, window);
    if (shot.rgb == previous.rgb) return shot;
    previous = std::move(shot);
  }
  return previous;
}

bool still_running(pid_t child) { return waitpid(child, nullptr, WNOHANG) == 0; }

TEST(Program, WithoutADisplayItSaysWhyAndExitsWithOne) {
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path error_file = copy.folder / "stderr.txt";
  const pid_t child = spawn({copy.program.string()}, environment_with({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}),
                            error_file);
  ASSERT_GT(child, 0);
  EXPECT_EQ(wait_for_exit(child, 60s), 1);
  const std::string message = read_file(error_file);
  EXPECT_TRUE(message.starts_with("Error: ")) << message;
  EXPECT_TRUE(message.ends_with("\n")) << message;
  EXPECT_FALSE(fs::exists(copy.folder / "renju_settings.json"));
}

// Its options are answered without a window: with no display to open one on, the answer
// still comes and the status says how it went.
TEST(Program, HelpAndVersionAnswerWithoutAWindowAndAnUnknownOptionIsNamed) {
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  struct Case {
    const char* option;
    int status;
    const char* out_starts;
    const char* err_starts;
  };
  const Case cases[] = {
      {"--help", 0, "usage: morvane [FILE]\n", ""},
      {"-h", 0, "usage: morvane [FILE]\n", ""},
      {"--version", 0, "Morvane ", ""},
      {"--frobnicate", 2, "", "morvane: unknown option --frobnicate\nusage: morvane [FILE]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const fs::path error_file = copy.folder / "stderr.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + copy.program.string() + "' " + c.option + " 2>'" +
                                error_file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_TRUE(out.starts_with(c.out_starts)) << out;
    EXPECT_TRUE(read_file(error_file).starts_with(c.err_starts)) << read_file(error_file);
  }
  EXPECT_FALSE(fs::exists(copy.folder / "renju_settings.json"));
}

// Every way the window can be ended leaves the settings written.
TEST(Program, ShowsAWindowAndClosesCleanlyLeavingItsSettings) {
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  struct Case {
    const char* name;
    void (*close)(Display*, Window, pid_t);
  };
  const Case cases[] = {
      {"the window's close button", [](Display* display, Window window, pid_t) { ask_to_close(display, window); }},
      {"SIGTERM, as at logout", [](Display*, Window, pid_t child) { kill(child, SIGTERM); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramCopy copy(MORVANE_PROGRAM, "morvane");
    const pid_t child = start_on(server, copy);
    ASSERT_GT(child, 0);

    Display* display = open_display(server.name());
    ASSERT_NE(display, nullptr);
    const auto [window, shot] = wait_for_window(display, "Morvane", 60s);
    EXPECT_NE(window, 0u) << "no window titled Morvane appeared";
    EXPECT_GT(shot.distinct_colours(), 16u) << "the window stayed blank";
    if (const char* keep = std::getenv("MORVANE_E2E_SCREENSHOT"); keep != nullptr && shot.width > 0) {
      stbi_write_png(keep, shot.width, shot.height, 3, shot.rgb.data(), shot.width * 3);
    }
    if (window != 0) {
      EXPECT_EQ(icon_size(display, window), std::make_pair(164L, 164L));
    }

    c.close(display, window, child);
    EXPECT_EQ(wait_for_exit(child, 60s), 0);
    XCloseDisplay(display);
    const std::string settings = read_file(copy.folder / "renju_settings.json");
    EXPECT_NE(settings.find("\"board_color\""), std::string::npos) << settings;
  }
}

// The X server has no window manager and so no panels: the work area is the whole screen.
// Sizes are in points, so a monitor at 150 % gets a window half as large again.
TEST(Program, TheFirstWindowFitsTheScreenAndIsCentredOnIt) {
  struct Case {
    const char* screen;
    int dpi;                // 0: none published
    int width, height;      // of the screen
    int window_width, window_height;
  };
  const Case cases[] = {
      {"1366x768x24", 0, 1366, 768, 1229, 691},      // 90 % of a small laptop's screen
      {"1920x1080x24", 0, 1920, 1080, 1280, 860},    // room enough: the usual size
      {"2400x1600x24", 144, 2400, 1600, 1920, 1290},  // the usual size at 150 %
      {"1920x1080x24", 192, 1920, 1080, 1728, 972},  // 90 % of a 200 % screen, in whole points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(c.dpi) + " dpi");
    PrivateXServer server(c.screen);
    if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    Display* display = open_display(server.name());
    ASSERT_NE(display, nullptr);
    if (c.dpi != 0) publish_resources(display, "Xft.dpi:\t" + std::to_string(c.dpi) + "\n");
    ProgramCopy copy(MORVANE_PROGRAM, "morvane");
    const pid_t child = start_on(server, copy);
    ASSERT_GT(child, 0);
    Window window = 0;
    XWindowAttributes attributes{};
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < give_up) {
      if (window == 0) window = find_window_named(display, "Morvane");
      if (window != 0 && XGetWindowAttributes(display, window, &attributes) != 0 &&
          attributes.map_state == IsViewable) {
        break;
      }
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_NE(window, 0u) << "no window titled Morvane appeared";
    EXPECT_EQ(attributes.width, c.window_width);
    EXPECT_EQ(attributes.height, c.window_height);
    EXPECT_EQ(attributes.x, (c.width - c.window_width) / 2);
    EXPECT_EQ(attributes.y, (c.height - c.window_height) / 2);
    ask_to_close(display, window);
    EXPECT_EQ(wait_for_exit(child, 60s), 0);
    XCloseDisplay(display);
  }
}

// An edit, then the close button: "Save" in the question fails. The question stays with
// the reason in red, the window stays open, the file on disk is as it was, and the edits
// are still unsaved (closing asks again).
TEST(Program, ASaveThatFailsSaysWhyAndKeepsTheWindowAndTheEdits) {
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path folder = copy.folder / "records";
  const fs::path game = folder / "game.lib";
  fs::create_directories(folder);
  const std::string header = std::string("\xFFRenLib\xFF\x03\x00", 10) + std::string(10, '\xFF');
  std::ofstream(game, std::ios::binary) << header << std::string("\x78\x40", 2);  // h8 alone
  const std::string on_disk = read_file(game);

  const pid_t child = spawn({copy.program.string(), game.string()},
                            environment_with({{"DISPLAY", server.name()},
                                              {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                              {"ASAN_OPTIONS", "detect_leaks=0"}}));
  ASSERT_GT(child, 0);
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);
  const auto [window, first] = wait_for_window(display, "game.lib — Morvane", 60s);
  ASSERT_NE(window, 0u) << "no window titled game.lib — Morvane appeared";

  // A folder that can't be written stops the save; root writes into any folder, so there
  // a folder in the file's place stops it instead.
  const bool root = geteuid() == 0;
  if (root) {
    fs::remove(game);
    fs::create_directory(game);
  } else {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  }

  // A move on the board, near its middle: the board fills the window left of the panel.
  click_at(display, window, first.width * 2 / 5, first.height / 2);
  const Screenshot edited = settled(display, window);
  ASSERT_NE(edited.rgb, first.rgb) << "the click played no move";

  ask_to_close(display, window);
  settled(display, window);
  press_key(display, window, XK_Return);  // "Save"
  const Screenshot failed = settled(display, window);
  EXPECT_TRUE(still_running(child)) << "the window closed although nothing was saved";
  EXPECT_GT(failure_red(failed), failure_red(edited) + 50) << "no failure shown in red";
  if (const char* keep = std::getenv("MORVANE_E2E_SCREENSHOT"); keep != nullptr && failed.width > 0) {
    stbi_write_png(keep, failed.width, failed.height, 3, failed.rgb.data(), failed.width * 3);
  }
  if (root) {
    EXPECT_TRUE(fs::is_directory(game));
  } else {
    EXPECT_EQ(read_file(game), on_disk);
  }

  press_key(display, window, XK_Escape);  // "Cancel"
  settled(display, window);
  ask_to_close(display, window);  // the edits are still unsaved: it asks again
  settled(display, window);
  EXPECT_TRUE(still_running(child));

  kill(child, SIGTERM);
  EXPECT_EQ(wait_for_exit(child, 60s), 0);
  XCloseDisplay(display);
  fs::permissions(folder, fs::perms::owner_all);
}

// A library of one line from the centre, (7,7) (8,8) (9,9), written record by record:
// the root, then each move with "a child follows", the last with "no child".
void write_one_line_library(const fs::path& file) {
  std::string bytes(20, '\0');
  bytes += std::string("\x00\x00\x78\x00\x89\x00\x9A\x40", 8);
  std::ofstream(file, std::ios::binary) << bytes;
}

pid_t start_with_file(const PrivateXServer& server, const ProgramCopy& copy, const fs::path& file) {
  return spawn({copy.program.string(), file.string()},
               environment_with({{"DISPLAY", server.name()},
                                 {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                 {"ASAN_OPTIONS", "detect_leaks=0"}}));
}

std::size_t pixels_differing(const Screenshot& a, const Screenshot& b) {
  if (a.rgb.size() != b.rgb.size()) return std::max(a.rgb.size(), b.rgb.size()) / 3;
  std::size_t count = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    count += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  }
  return count;
}

// The window once it shows something else than `before` and has stopped changing: the
// answer to input that must change it, however long the program takes to draw it.
Screenshot changed_from(Display* display, Window window, const Screenshot& before) {
  const auto give_up = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < give_up && take_screenshot(display, window).rgb == before.rgb) {
    std::this_thread::sleep_for(100ms);
  }
  return settled(display, window);
}

TEST(Program, TheTitleFollowsTheFileAndTheKeysWalkIt) {
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path library = copy.folder / "定石.lib";
  write_one_line_library(library);
  const pid_t child = start_with_file(server, copy, library);
  ASSERT_GT(child, 0);
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);

  const auto [window, first] = wait_for_window(display, "定石.lib — Morvane", 60s);
  ASSERT_NE(window, 0u) << "no window titled after the file appeared";
  const Screenshot start = settled(display, window);

  // A stone changes a thousand pixels and more; a few may differ anyway where glyphs were
  // baked again in between.
  const auto same = [](const Screenshot& a, const Screenshot& b) { return pixels_differing(a, b) < 200; };
  send_key(display, window, XK_End);
  const Screenshot end = changed_from(display, window, start);
  EXPECT_FALSE(same(end, start)) << "End did not walk to the end of the line";
  send_key(display, window, XK_Home);
  EXPECT_TRUE(same(changed_from(display, window, end), start)) << "Home did not come back to the start";
  for (int i = 0; i < 3; ++i) send_key(display, window, XK_Right);
  EXPECT_TRUE(same(changed_from(display, window, start), end)) << "three steps right are not the end of the line";
  send_key(display, window, XK_Left);
  const Screenshot back = changed_from(display, window, end);
  EXPECT_FALSE(same(back, end));
  EXPECT_FALSE(same(back, start));
  send_key(display, window, XK_Home);
  EXPECT_TRUE(same(changed_from(display, window, back), start));

  // A stone where the library has none, left of the centre: an edit, marked in the title
  // until Ctrl+S writes it.
  click_at(display, window, start.width / 5, start.height / 2);
  EXPECT_EQ(wait_for_title(display, window, "定石.lib • — Morvane", 30s), "定石.lib • — Morvane");
  const auto size_before = fs::file_size(library);
  send_key(display, window, XK_s, ControlMask);
  EXPECT_EQ(wait_for_title(display, window, "定石.lib — Morvane", 30s), "定石.lib — Morvane");
  EXPECT_GT(fs::file_size(library), size_before);

  ask_to_close(display, window);
  EXPECT_EQ(wait_for_exit(child, 60s), 0);
  XCloseDisplay(display);
}

unsigned colour_at(const Screenshot& shot, int x, int y) {
  const unsigned char* p = &shot.rgb[3 * (static_cast<std::size_t>(y) * shot.width + x)];
  return p[0] << 16 | p[1] << 8 | p[2];
}

// The last row of the board: the colour most of the central area's row through the
// board's upper part has, found in rows below too.
int board_bottom(const Screenshot& shot) {
  std::map<unsigned, int> counts;
  const int probe = shot.height / 4;
  for (int x = 0; x < shot.width / 2; ++x) ++counts[colour_at(shot, x, probe)];
  const unsigned board = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                         })->first;
  int bottom = probe;
  for (int y = probe; y < shot.height; ++y) {
    int count = 0;
    for (int x = 0; x < shot.width / 2; ++x) count += colour_at(shot, x, y) == board;
    if (count > shot.width / 8) bottom = y;
  }
  return bottom;
}

// The status lines' grey, (96, 96, 96), where a glyph covers its pixel nearly whole: the
// thin strokes of Latin letters seldom cover one entirely.
bool status_grey(unsigned colour) {
  const int r = colour >> 16, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  return r == g && g == b && std::abs(r - 96) <= 3;
}

// Rows under the board, left of the record panel, that hold pixels of the status lines'
// grey, gathered into bands of touching rows.
std::vector<std::pair<int, int>> status_text_bands(const Screenshot& shot) {
  std::vector<std::pair<int, int>> bands;
  for (int y = board_bottom(shot) + 1; y < shot.height; ++y) {
    bool grey = false;
    for (int x = 0; x < shot.width / 2 && !grey; ++x) grey = status_grey(colour_at(shot, x, y));
    if (!grey) continue;
    if (!bands.empty() && bands.back().second == y - 1) {
      bands.back().second = y;
    } else {
      bands.push_back({y, y});
    }
  }
  return bands;
}

// The size of the journal's first frame for a record at `path`: its length and checksum,
// the marker, whether a file follows, the file's name, its size, time and the process.
std::uintmax_t journal_header_size(const fs::path& path) { return 8 + (4 + 16) + 1 + (4 + path.string().size()) + 24; }

// The journal in the folder once it holds more than its header: the first edit is on disk.
bool wait_for_journal_entry(const fs::path& folder, std::uintmax_t header, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (entry.path().extension() == ".journal" && entry.file_size(error) > header) return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// Pixels that differ on the board: left of the record panel, above the status lines.
std::size_t board_pixels_differing(const Screenshot& a, const Screenshot& b) {
  if (a.rgb.size() != b.rgb.size()) return a.rgb.size() / 3;
  std::size_t count = 0;
  const int bottom = board_bottom(a);
  for (int y = 0; y <= bottom; ++y) {
    for (int x = 0; x < a.width / 2; ++x) count += colour_at(a, x, y) != colour_at(b, x, y);
  }
  return count;
}

TEST(Program, EditsOfAKilledProgramAreOfferedBackAtTheNextStart) {
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path library = copy.folder / "定石.lib";
  write_one_line_library(library);
  const pid_t child = start_with_file(server, copy, library);
  ASSERT_GT(child, 0);
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);
  const auto [window, first] = wait_for_window(display, "定石.lib — Morvane", 60s);
  ASSERT_NE(window, 0u) << "no window titled after the file appeared";
  const Screenshot start = settled(display, window);

  // A stone where the library has none; then the process dies without a word.
  click_at(display, window, start.width / 5, start.height / 2);
  ASSERT_EQ(wait_for_title(display, window, "定石.lib • — Morvane", 30s), "定石.lib • — Morvane");
  const Screenshot edited = settled(display, window);
  ASSERT_TRUE(wait_for_journal_entry(copy.folder / "morvane_journal", journal_header_size(library), 30s))
      << "the edit never reached the journal";
  kill(child, SIGKILL);
  wait_for_exit(child, 60s);
  // The recent files were written when the file opened, not only at a clean exit.
  EXPECT_NE(read_file(copy.folder / "morvane_options.json").find("定石.lib"), std::string::npos)
      << "the killed program's recent files are gone";

  // Started again without a file: the offer is the first thing, and Enter restores.
  const pid_t again = spawn({copy.program.string()}, environment_with({{"DISPLAY", server.name()},
                                                                      {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                                      {"ASAN_OPTIONS", "detect_leaks=0"}}));
  ASSERT_GT(again, 0);
  const auto [restarted, shown] = wait_for_window(display, "Morvane", 60s);
  ASSERT_NE(restarted, 0u) << "no window appeared after the restart";
  settled(display, restarted);
  send_key(display, restarted, XK_Return);
  EXPECT_EQ(wait_for_title(display, restarted, "定石.lib • — Morvane", 30s), "定石.lib • — Morvane");
  const Screenshot restored = settled(display, restarted);
  EXPECT_LT(board_pixels_differing(restored, edited), 200u) << "the board is not as it was before the kill";
  EXPECT_GT(board_pixels_differing(restored, start), 200u) << "the restored move is not on the board";

  kill(again, SIGTERM);
  EXPECT_EQ(wait_for_exit(again, 60s), 0);
  XCloseDisplay(display);
}

TEST(Program, ASmallWindowShowsTheWholeStatusArea) {
  PrivateXServer server("800x600x24");
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path library = copy.folder / "line.lib";
  write_one_line_library(library);
  const pid_t child = start_with_file(server, copy, library);
  ASSERT_GT(child, 0);
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);
  const auto [window, first] = wait_for_window(display, "line.lib — Morvane", 60s);
  ASSERT_NE(window, 0u);
  XMoveResizeWindow(display, window, 0, 0, 800, 600);
  XSync(display, False);
  send_key(display, window, XK_End);  // three stones: the opening's name on the second line
  const Screenshot shot = settled(display, window);
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  if (const char* keep = std::getenv("MORVANE_E2E_SCREENSHOT"); keep != nullptr) {
    stbi_write_png(keep, shot.width, shot.height, 3, shot.rgb.data(), shot.width * 3);
  }
  const auto bands = status_text_bands(shot);
  ASSERT_GE(bands.size(), 2u) << "the status lines are not both on screen";
  EXPECT_LT(bands.back().second, shot.height - 4) << "the last status line runs into the window's edge";

  ask_to_close(display, window);
  EXPECT_EQ(wait_for_exit(child, 60s), 0);
  XCloseDisplay(display);
}

// [SECTION] Characters the library's encoding cannot hold

// Spare keycodes made to type these characters, as a Korean keyboard would. Mapped before
// the program starts (it reads the keyboard then), on a connection the test keeps open:
// the server forgets the mapping when its last client leaves.
std::vector<KeyCode> map_spare_keys(Display* display, std::initializer_list<char32_t> characters) {
  int min = 0, max = 0;
  XDisplayKeycodes(display, &min, &max);
  std::vector<KeyCode> codes;
  auto character = characters.begin();
  for (int code = max; code >= min && character != characters.end(); --code) {
    int per_code = 0;
    KeySym* symbols = XGetKeyboardMapping(display, static_cast<KeyCode>(code), 1, &per_code);
    bool spare = true;
    for (int i = 0; i < per_code; ++i) spare = spare && symbols[i] == NoSymbol;
    XFree(symbols);
    if (!spare) continue;
    KeySym unicode = 0x1000000 | *character++;  // the keysym of a Unicode character
    XChangeKeyboardMapping(display, code, 1, &unicode, 1);
    codes.push_back(static_cast<KeyCode>(code));
  }
  XSync(display, False);
  return codes;
}

// Pixels in the orange of the notice beside a field.
std::size_t notice_orange(const Screenshot& shot) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
    const int r = shot.rgb[i], g = shot.rgb[i + 1], b = shot.rgb[i + 2];
    if (r > 120 && g > r / 3 && g < r * 2 / 3 && b < 40) ++count;
  }
  return count;
}

// Hangul typed into the comment of a Shift_JIS library (the default) shows as typed with
// the notice under the field; the save asks, and nothing is ever written as "&#...;"
// codes: Enter keeps the library's texts in UTF-8.
TEST(Program, AHangulCommentTypedIntoAShiftJisLibraryIsNeverSavedAsCodes) {
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);
  const std::vector<KeyCode> hangul = map_spare_keys(display, {U'한', U'국', U'어'});
  ASSERT_EQ(hangul.size(), 3u);
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path library = copy.folder / "hangul.lib";
  const std::string header = std::string("\xFFRenLib\xFF\x03\x00", 10) + std::string(10, '\xFF');
  std::ofstream(library, std::ios::binary) << header << std::string("\x78\x08\x8D\x95\x94\xD4\x00\x00\x89\x40", 10);  // h8 "黒番", i9
  const std::string on_disk = read_file(library);
  const pid_t child = start_with_file(server, copy, library);
  ASSERT_GT(child, 0);
  const auto [window, first] = wait_for_window(display, "hangul.lib — Morvane", 60s);
  ASSERT_NE(window, 0u);

  send_key(display, window, XK_Right);  // h8, with its comment
  const Screenshot before = settled(display, window);
  // The comment box, near the top of the panel right of the board.
  click_at(display, window, first.width * 3 / 4, first.height * 18 / 100);
  settled(display, window);
  for (const KeyCode code : hangul) send_keycode(display, window, code);
  EXPECT_EQ(wait_for_title(display, window, "hangul.lib • — Morvane", 30s), "hangul.lib • — Morvane");
  const Screenshot typed = settled(display, window);
  EXPECT_GT(notice_orange(typed), notice_orange(before) + 200) << "no notice beside the comment";

  // Out of the field (a click beside the board), Ctrl+S asks before anything is written.
  click_at(display, window, 8, first.height - 8);
  const Screenshot left = settled(display, window);
  send_key(display, window, XK_s, ControlMask);
  const Screenshot asked = changed_from(display, window, left);
  if (const char* keep = std::getenv("MORVANE_E2E_SCREENSHOT"); keep != nullptr && asked.width > 0) {
    stbi_write_png(keep, asked.width, asked.height, 3, asked.rgb.data(), asked.width * 3);
  }
  EXPECT_EQ(read_file(library), on_disk);

  send_key(display, window, XK_Return);  // this library's texts in UTF-8 from now on
  EXPECT_EQ(wait_for_title(display, window, "hangul.lib — Morvane", 30s), "hangul.lib — Morvane");
  const std::string saved = read_file(library);
  EXPECT_EQ(saved.find("&#"), std::string::npos) << "written as codes";
  EXPECT_NE(saved.find("한국어"), std::string::npos) << "the Hangul is not in the file as UTF-8";
  EXPECT_NE(saved.find("黒番"), std::string::npos) << "the library's own text is not UTF-8 too";

  kill(child, SIGTERM);
  EXPECT_EQ(wait_for_exit(child, 60s), 0);
  // The file is read as UTF-8 from now on.
  EXPECT_NE(read_file(copy.folder / "morvane_options.json").find("UTF8"), std::string::npos);
  XCloseDisplay(display);
}

// The pixels of a button of ImGui's (its blue over the window's dark grey) in a row.
std::vector<int> button_pixels_in_row(const Screenshot& shot, int y, int from_x, int to_x) {
  std::vector<int> xs;
  for (int x = from_x; x < to_x && x < shot.width; ++x) {
    const unsigned c = colour_at(shot, x, y);
    const int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
    if (std::abs(r - 36) <= 4 && std::abs(g - 69) <= 4 && std::abs(b - 109) <= 4) xs.push_back(x);
  }
  return xs;
}

// The window comes back where it was left, at 800 × 600; a first start (LANG English) there
// shows the settings whole enough that their Save, under the settings that scroll, can be
// clicked; the settings file it writes at once is English; the window's place is kept again.
TEST(Program, AtEightHundredBySixHundredTheSettingsSaveIsInReachAndThePlaceIsKept) {
  PrivateXServer server("1024x768x24");
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path options = copy.folder / "morvane_options.json";
  std::ofstream(options) << "{\"window\": {\"x\": 30, \"y\": 40, \"width\": 800, \"height\": 600}}\n";
  const pid_t child = spawn({copy.program.string()}, environment_with({{"DISPLAY", server.name()},
                                                                     {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                                     {"LC_ALL", ""},
                                                                     {"LC_MESSAGES", ""},
                                                                     {"LANG", "en_US.UTF-8"},
                                                                     {"ASAN_OPTIONS", "detect_leaks=0"}}));
  ASSERT_GT(child, 0);
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);
  const auto [window, first] = wait_for_window(display, "Morvane", 60s);
  ASSERT_NE(window, 0u);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  EXPECT_EQ(std::make_pair(attributes.x, attributes.y), std::make_pair(30, 40));
  EXPECT_EQ(std::make_pair(attributes.width, attributes.height), std::make_pair(800, 600));

  click_at(display, window, 20, 22);  // the toolbar's first button: the settings
  const Screenshot shown = changed_from(display, window, first);
  if (const char* keep = std::getenv("MORVANE_E2E_SCREENSHOT"); keep != nullptr) {
    stbi_write_png(keep, shown.width, shown.height, 3, shown.rgb.data(), shown.width * 3);
  }
  // Save is the lowest button of the settings window, left of the record panel.
  int save_y = -1;
  std::vector<int> save_xs;
  for (int y = shown.height - 1; y > shown.height / 2 && save_y < 0; --y) {
    save_xs = button_pixels_in_row(shown, y, 0, shown.width / 2);
    if (save_xs.size() >= 30) save_y = y;
  }
  ASSERT_GE(save_y, 0) << "no button in the lower half of the settings window";
  EXPECT_LT(save_y, shown.height - 4) << "Save runs into the window's edge";
  EXPECT_FALSE(fs::exists(copy.folder / "renju_settings.json"));
  click_at(display, window, (save_xs.front() + save_xs.back()) / 2, save_y - 4);
  const auto give_up = std::chrono::steady_clock::now() + 30s;
  while (!fs::exists(copy.folder / "renju_settings.json") && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(100ms);
  }
  const std::string settings = read_file(copy.folder / "renju_settings.json");
  EXPECT_NE(settings.find("\"ui_language\": \"English\""), std::string::npos) << "Save was not clicked: " << settings;

  XMoveWindow(display, window, 50, 60);
  XSync(display, False);
  settled(display, window);
  ask_to_close(display, window);
  EXPECT_EQ(wait_for_exit(child, 60s), 0);
  XCloseDisplay(display);
  const std::string kept = read_file(options);
  EXPECT_NE(kept.find("\"x\": 50"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\"y\": 60"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\"width\": 800"), std::string::npos) << kept;
}

// [SECTION] Edits taken back, lines typed, marks told apart

// Where the board's points are: the square of the board's colour, whose grid lines lie a
// sixteenth of its side apart, the first one a sixteenth in.
struct BoardPoints {
  int left = 0;
  int top = 0;
  double cell = 0.0;
  std::pair<int, int> centre(int x, int y) const {
    return {left + static_cast<int>((x + 1) * cell + 0.5), top + static_cast<int>((y + 1) * cell + 0.5)};
  }
};

BoardPoints board_points(const Screenshot& shot) {
  const int row = shot.height / 4;
  const int bottom = board_bottom(shot);
  std::map<unsigned, int> counts;
  for (int x = 0; x < shot.width / 2; ++x) ++counts[colour_at(shot, x, row)];
  const unsigned board = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                         })->first;
  // Grid lines cross the row: the square reaches from the first to the last pixel of its colour.
  int left = -1;
  int right = -1;
  for (int x = 0; x < shot.width; ++x) {
    if (colour_at(shot, x, row) != board) continue;
    if (left < 0) left = x;
    right = x;
  }
  const double side = right - left + 1;
  return {left, bottom + 1 - static_cast<int>(side), side / 16.0};
}

// Pixels of the status lines' grey ink under the board, however smoothed: more of them,
// more words.
std::size_t status_grey(const Screenshot& shot) {
  std::size_t count = 0;
  for (int y = board_bottom(shot) + 1; y < shot.height; ++y) {
    for (int x = 0; x < shot.width * 3 / 5; ++x) {
      const unsigned c = colour_at(shot, x, y);
      const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      count += r > 0x30 && std::abs(r - g) < 8 && std::abs(g - b) < 8;
    }
  }
  return count;
}

// The record panel's fields, top to bottom (the comment's first): rows of the fields'
// colour near the window's right edge.
std::vector<std::pair<int, int>> field_rows(const Screenshot& shot) {
  std::vector<std::pair<int, int>> fields;
  const int x = shot.width - 30;
  for (int y = 0; y < shot.height; ++y) {
    if (colour_at(shot, x, y) != 0x1D2F49) continue;
    if (!fields.empty() && fields.back().second >= y - 1) {
      fields.back().second = y;
    } else {
      fields.push_back({y, y});
    }
  }
  return fields;
}

// A click adds a move; Ctrl+Z takes it back (the board as before, the title's mark gone),
// Ctrl+Y makes it again. A mark that stands for a mirror image looks other than a
// continuation, and a click on it says what it did. A line typed in the notation field
// changes nothing until Enter.
TEST(Program, UndoRedoTypedLinesAndMirrorMarks) {
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path library = copy.folder / "line.lib";
  write_one_line_library(library);  // h8 i7 j6
  const pid_t child = start_with_file(server, copy, library);
  ASSERT_GT(child, 0);
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);
  const std::string clean = "line.lib — Morvane";
  const std::string edited = "line.lib • — Morvane";
  const auto [window, first] = wait_for_window(display, clean.c_str(), 60s);
  ASSERT_NE(window, 0u);
  const Screenshot start = settled(display, window);
  send_key(display, window, XK_Right);
  const Screenshot at_h8 = changed_from(display, window, start);
  const BoardPoints points = board_points(at_h8);
  // The square alone: the toolbar's Undo and Redo change with the edits.
  const auto same_board = [&](const Screenshot& a, const Screenshot& b) {
    std::size_t differing = 0;
    const int side = static_cast<int>(16 * points.cell);
    for (int y = points.top; y < points.top + side; ++y) {
      for (int x = points.left; x < points.left + side; ++x) differing += colour_at(a, x, y) != colour_at(b, x, y);
    }
    return differing < 200;
  };

  const auto [plain_x, plain_y] = points.centre(2, 2);  // c13, where the library has nothing
  click_at(display, window, plain_x, plain_y);
  ASSERT_EQ(wait_for_title(display, window, edited, 30s), edited);
  const Screenshot played = settled(display, window);
  EXPECT_FALSE(same_board(played, at_h8));
  send_key(display, window, XK_z, ControlMask);
  EXPECT_EQ(wait_for_title(display, window, clean, 30s), clean);
  EXPECT_TRUE(same_board(settled(display, window), at_h8)) << "Ctrl+Z did not take the move back";
  send_key(display, window, XK_y, ControlMask);
  EXPECT_EQ(wait_for_title(display, window, edited, 30s), edited);
  EXPECT_TRUE(same_board(settled(display, window), played)) << "Ctrl+Y did not make the move again";
  send_key(display, window, XK_z, ControlMask);
  ASSERT_EQ(wait_for_title(display, window, clean, 30s), clean);

  // g9 mirrors the stored i7: a click there adds a move of its own and says so, where the
  // plain move above said nothing.
  const auto [mirror_x, mirror_y] = points.centre(6, 6);
  const auto [direct_x, direct_y] = points.centre(8, 8);
  const auto pixel = [&](int x, int y) { return colour_at(at_h8, x, y); };
  EXPECT_NE(pixel(mirror_x + static_cast<int>(points.cell / 4), mirror_y),
            pixel(direct_x + static_cast<int>(points.cell / 4), direct_y))
      << "the mirror image's mark looks like the continuation's";
  click_at(display, window, mirror_x, mirror_y);
  ASSERT_EQ(wait_for_title(display, window, edited, 30s), edited);
  const Screenshot mirrored = settled(display, window);
  if (const char* keep = std::getenv("MORVANE_E2E_SCREENSHOT"); keep != nullptr) {
    stbi_write_png(keep, mirrored.width, mirrored.height, 3, mirrored.rgb.data(), mirrored.width * 3);
  }
  EXPECT_GT(status_grey(mirrored), status_grey(played) + 200) << "the status line says nothing of the mirror image";
  send_key(display, window, XK_z, ControlMask);
  ASSERT_EQ(wait_for_title(display, window, clean, 30s), clean);
  const Screenshot back = settled(display, window);

  // " k12" after "h8": on the way, "h8 k1" is no edit of anybody's.
  const std::vector<std::pair<int, int>> fields = field_rows(back);
  ASSERT_GE(fields.size(), 2u) << "no notation field found";
  click_at(display, window, back.width - 30, (fields[1].first + fields[1].second) / 2);
  const Screenshot typing = changed_from(display, window, back);  // the field has the keyboard
  send_key(display, window, XK_End);
  for (const KeySym key : {XK_space, XK_k, XK_1, XK_2}) send_key(display, window, key);
  const Screenshot typed = changed_from(display, window, typing);
  EXPECT_EQ(window_title(display, window), clean) << "typing changed the library";
  EXPECT_TRUE(same_board(typed, back)) << "typing moved the board";
  send_key(display, window, XK_Return);
  EXPECT_EQ(wait_for_title(display, window, edited, 30s), edited);
  EXPECT_FALSE(same_board(settled(display, window), back)) << "Enter did not play the line";

  kill(child, SIGTERM);
  EXPECT_EQ(wait_for_exit(child, 60s), 0);
  XCloseDisplay(display);
}

// [SECTION] Engine analysis

// The children of a process, by /proc.
std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // "pid (comm) state ppid ...": the name may hold spaces, so read after its last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) children.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return children;
}

bool process_gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

// The blue of the engine's best-move marks, which nothing else on the board has.
std::size_t engine_mark_blue(const Screenshot& shot) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
    const int r = shot.rgb[i], g = shot.rgb[i + 1], b = shot.rgb[i + 2];
    if (b > 170 && r < 90 && g < 140) ++count;
  }
  return count;
}

// A sample position, the engine's program in a folder whose name has spaces and other
// scripts: A shows the engine's marks beside the stones, and closing the window ends the
// engine's process with the program.
TEST(Program, AnalysisModeShowsTheEnginesMovesAndClosingEndsTheEngine) {
  MORVANE_ENGINE_OR_SKIP(engine);
  const fs::path sample = fs::path(MORVANE_SAMPLES_DIR) / "VCF.lib";
  if (!fs::exists(sample)) GTEST_SKIP() << "the samples are absent: " << sample;
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path engine_copy = copy.folder / "エンジン 引擎" / "pbrain engine";
  fs::create_directories(engine_copy.parent_path());
  fs::copy_file(engine, engine_copy);
  fs::permissions(engine_copy, fs::perms::owner_all);
  std::ofstream(copy.folder / "morvane_options.json")
      << "{\"engine\": {\"path\": \"" << engine_copy.string() << "\", \"time_ms\": 1500, \"nbest\": 3}}\n";
  const pid_t child = start_with_file(server, copy, sample);
  ASSERT_GT(child, 0);
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);
  const auto [window, first] = wait_for_window(display, "VCF.lib — Morvane", 60s);
  ASSERT_NE(window, 0u);
  send_key(display, window, XK_End);
  const Screenshot position = changed_from(display, window, first);
  EXPECT_EQ(engine_mark_blue(position), 0u);

  send_key(display, window, XK_a);
  Screenshot analysed = position;
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while (engine_mark_blue(analysed) < 100 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(300ms);
    analysed = take_screenshot(display, window);
  }
  analysed = settled(display, window);
  if (const char* keep = std::getenv("MORVANE_E2E_SCREENSHOT"); keep != nullptr) {
    stbi_write_png(keep, analysed.width, analysed.height, 3, analysed.rgb.data(), analysed.width * 3);
  }
  EXPECT_GE(engine_mark_blue(analysed), 100u) << "no engine marks on the board";
  const std::vector<pid_t> engines = children_of(child);
  EXPECT_EQ(engines.size(), 1u) << "the engine runs as the program's child";

  ask_to_close(display, window);
  EXPECT_EQ(wait_for_exit(child, 60s), 0);
  XCloseDisplay(display);
  for (const pid_t pid : engines) {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!process_gone(pid) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(process_gone(pid)) << "the engine outlived the window";
  }
  const std::string options = read_file(copy.folder / "morvane_options.json");
  EXPECT_NE(options.find("pbrain engine"), std::string::npos) << options;
}

}  // namespace
}  // namespace morvane::e2e

namespace morvane::e2e {
namespace {

constexpr unsigned kButton = 0x24466E;       // a toolbar button at rest
constexpr unsigned kButtonLit = 0x0F87FA;    // and lit
constexpr unsigned kFrame = 0x1D2F49;        // a text field
constexpr unsigned kTableHeader = 0x303033;  // the list's headings

// The left ends of the runs of button colour along a row: the toolbar's buttons in order.
std::vector<int> button_starts(const Screenshot& shot, int y) {
  std::vector<int> starts;
  bool inside = false;
  for (int x = 0; x < shot.width; ++x) {
    const unsigned colour = colour_at(shot, x, y);
    const bool button = colour == kButton || colour == kButtonLit;
    if (button && !inside) starts.push_back(x);
    inside = button || (inside && colour != 0x101010);
  }
  return starts;
}

// The first row from `from` down where the column holds the colour; -1 when none does.
int first_row_of(const Screenshot& shot, int x, int from, unsigned colour) {
  for (int y = std::max(from, 0); y < shot.height; ++y) {
    if (colour_at(shot, x, y) == colour) return y;
  }
  return -1;
}

int last_row_of(const Screenshot& shot, int x, int from, unsigned colour) {
  int y = from;
  while (y + 1 < shot.height && colour_at(shot, x, y + 1) == colour) ++y;
  return y;
}

// The explorer's teal and red-orange tags on the board: left of the panel, under the toolbar.
std::size_t tag_pixels(const Screenshot& shot) {
  std::size_t count = 0;
  for (int y = shot.height / 8; y < shot.height; ++y) {
    for (int x = 0; x < shot.width / 2; ++x) {
      const unsigned c = colour_at(shot, x, y);
      const int r = static_cast<int>(c >> 16), g = static_cast<int>(c >> 8 & 0xFF), b = static_cast<int>(c & 0xFF);
      // Not the pure red of the library's most explored counts.
      if ((g > r + 60 && b > r + 60 && r < 60) || (r > 170 && g > 35 && g < 100 && b < 70)) ++count;
    }
  }
  return count;
}

// A folder of games made here is the game base; the switch shows its counts on the board,
// a game clicked in the list is walked, "Add to library" merges the list into the open
// library, which is saved.
TEST(Program, TheExplorersGamesAreCountedShownAndAddedToTheLibrary) {
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  ProgramCopy copy(MORVANE_PROGRAM, "morvane");
  const fs::path games = copy.folder / "games";
  fs::create_directories(games / "more");
  std::ofstream(games / "a.sgf", std::ios::binary)
      << "(;PB[Ann]PW[Bo]EV[Cup]RE[B+R];B[hh];W[ig];B[jf])(;PB[Cy]PW[Dan]RE[W+R];B[hh];W[hg];B[gf])";
  std::ofstream(games / "more" / "b.txt", std::ios::binary) << "h8 i9 j10 k11\nh8 g9\n";
  std::ofstream(copy.folder / "morvane_options.json") << "{\"game_base\": [\"" << games.string() << "\"]}\n";
  const fs::path library = copy.folder / "openings.lib";
  write_one_line_library(library);
  const auto size_before = fs::file_size(library);

  const pid_t child = start_with_file(server, copy, library);
  ASSERT_GT(child, 0);
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);
  const auto [window, first] = wait_for_window(display, "openings.lib — Morvane", 60s);
  ASSERT_NE(window, 0u);
  const Screenshot start = settled(display, window);
  EXPECT_LT(tag_pixels(start), 50u);  // a few of the edges of the library's red counts

  // The toolbar: settings, open, recent files, add library, add games, then the switch.
  int toolbar_row = -1;
  for (int y = 0; y < start.height / 8 && toolbar_row < 0; ++y) {
    if (button_starts(start, y).size() >= 6) toolbar_row = y;
  }
  ASSERT_GE(toolbar_row, 0) << "no toolbar found";
  toolbar_row += 8;  // into the buttons, past their rounded corners
  const std::vector<int> buttons = button_starts(start, toolbar_row);
  ASSERT_GE(buttons.size(), 6u);
  click_at(display, window, buttons[5] + 10, toolbar_row);
  const Screenshot switched = changed_from(display, window, start);
  EXPECT_GT(tag_pixels(switched), tag_pixels(start) + 300) << "no counts on the board";

  // The list: under the filter field and the headings, in the panel on the right.
  const int panel_x = switched.width * 3 / 4;
  const int filter = first_row_of(switched, panel_x, 0, kFrame);
  ASSERT_GT(filter, 0) << "no filter field";
  const int header = first_row_of(switched, panel_x, last_row_of(switched, panel_x, filter, kFrame) + 1, kTableHeader);
  ASSERT_GT(header, 0) << "no list";
  const int first_game = last_row_of(switched, panel_x, header, kTableHeader) + 10;
  click_at(display, window, panel_x, first_game);
  const Screenshot walked = changed_from(display, window, switched);
  EXPECT_GT(board_pixels_differing(walked, switched), 500u) << "the game clicked is not on the board";

  // "Add to library": the first button below the list, left in the panel.
  int add_row = -1;
  int add_x = -1;
  for (int y = first_game; y < walked.height && add_row < 0; ++y) {
    for (int x = walked.width / 2; x < walked.width; ++x) {
      if (colour_at(walked, x, y) == kButton) {
        add_row = y + 6;
        add_x = x + 20;
        break;
      }
    }
  }
  ASSERT_GT(add_row, 0) << "no button under the list";
  click_at(display, window, add_x, add_row);
  if (const char* keep = std::getenv("MORVANE_E2E_SCREENSHOT"); keep != nullptr) {
    stbi_write_png(keep, walked.width, walked.height, 3, walked.rgb.data(), walked.width * 3);
  }
  EXPECT_EQ(wait_for_title(display, window, "openings.lib • — Morvane", 30s), "openings.lib • — Morvane");
  send_key(display, window, XK_s, ControlMask);
  EXPECT_EQ(wait_for_title(display, window, "openings.lib — Morvane", 30s), "openings.lib — Morvane");
  EXPECT_GT(fs::file_size(library), size_before);

  ask_to_close(display, window);
  EXPECT_EQ(wait_for_exit(child, 60s), 0);
  XCloseDisplay(display);
}

}  // namespace
}  // namespace morvane::e2e

// The Windows programs, end to end, under Wine. Under an X server of its own, morvane.exe
// started with a library as its argument from a folder whose name is not ASCII shows a window
// titled Morvane, closes with status 0 when the window manager asks, and leaves its settings
// file next to the program; a second start reads that file back. A first start on a Korean
// Windows speaks Korean. morvane-cli.exe says and writes exactly what the Linux morvane-cli
// does.

#include <gtest/gtest.h>

#include "tests/e2e/x_session.h"

namespace morvane::e2e {
namespace {

using namespace std::chrono_literals;

struct Session {
  int status = -1;
  bool window_shown = false;
};

// Starts the program, waits for its window (titled after the file it opened) to settle,
// asks it to close. In the project's Wine prefix unless `environment` names another.
Session run_until_closed(const PrivateXServer& server, const ProgramCopy& copy, const std::vector<std::string>& arguments,
                         const char* title, std::vector<std::string> environment = {}) {
  std::vector<std::string> command = {MORVANE_WINE_RUN, copy.program.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  if (environment.empty()) {
    environment = environment_with({{"DISPLAY", server.name()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}});
  }
  const pid_t child = spawn(command, environment);
  Session run;
  if (child <= 0) return run;
  Display* display = open_display(server.name());
  if (display == nullptr) {
    kill(child, SIGKILL);
    wait_for_exit(child, 10s);
    return run;
  }
  // Wine needs longer than a Linux program to start, the first time above all.
  const ShownWindow shown = wait_for_window(display, title, 180s);
  run.window_shown = shown.window != 0 && shown.shot.distinct_colours() > 16;
  if (shown.window != 0) ask_to_close(display, shown.window);
  run.status = wait_for_exit(child, 120s);
  if (run.status == -1) {  // what the launcher left behind must not outlive the test
    const pid_t killer = spawn({MORVANE_WINE_RUN, "--kill"}, environment);
    if (killer > 0) wait_for_exit(killer, 30s);
  }
  XCloseDisplay(display);
  return run;
}

// Runs a Windows command (reg, ...) in the test's Wine prefix; its exit status. It gets the
// test's display: the Wine processes it leaves running serve the program started next, and
// without a display they would make its window fail.
int run_in_wine(const std::vector<std::string>& command, const std::string& display) {
  std::vector<std::string> full = {MORVANE_WINE_RUN};
  full.insert(full.end(), command.begin(), command.end());
  const pid_t child = spawn(full, environment_with({{"DISPLAY", display}}));
  return child > 0 ? wait_for_exit(child, 120s) : -1;
}

// Wine takes the screen's dots per inch from the user's desktop settings, as Windows does;
// the prefix is shared with the other tests, so the setting lasts only as long as this.
class ScreenDpi {
 public:
  ScreenDpi(int dpi, std::string display) : display_(std::move(display)) {
    set = run_in_wine({"reg", "add", kKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"},
                      display_) == 0;
  }
  // Wine's processes end with it, as they are bound to this test's display.
  ~ScreenDpi() {
    run_in_wine({"reg", "delete", kKey, "/v", "LogPixels", "/f"}, display_);
    run_in_wine({"--kill"}, display_);
  }
  ScreenDpi(const ScreenDpi&) = delete;
  ScreenDpi& operator=(const ScreenDpi&) = delete;
  bool set = false;

 private:
  static constexpr const char* kKey = "HKCU\\Control Panel\\Desktop";
  std::string display_;
};

// At 150 % the first window is its usual size in points, half as large again in pixels.
TEST(WindowsProgram, FollowsTheScreensScale) {
  PrivateXServer server("2400x1600x24");
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  const ScreenDpi dpi(144, server.name());
  ASSERT_TRUE(dpi.set);
  const ProgramCopy copy(MORVANE_PROGRAM, "morvane.exe");
  const pid_t child = spawn({MORVANE_WINE_RUN, copy.program.string()},
                            environment_with({{"DISPLAY", server.name()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}}));
  ASSERT_GT(child, 0);
  Display* display = open_display(server.name());
  ASSERT_NE(display, nullptr);
  const ShownWindow shown = wait_for_window(display, "Morvane", 180s);
  ASSERT_NE(shown.window, 0u) << "no window titled Morvane appeared";
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, shown.window, &attributes);
  EXPECT_EQ(attributes.width, 1920);
  EXPECT_EQ(attributes.height, 1290);
  ask_to_close(display, shown.window);
  EXPECT_EQ(wait_for_exit(child, 120s), 0);
  XCloseDisplay(display);
}

TEST(WindowsProgram, ShowsAWindowClosesAndKeepsItsSettings) {
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  const ProgramCopy copy(MORVANE_PROGRAM, fs::path("プログラム") / "morvane.exe");
  std::vector<std::string> arguments;
  const fs::path sample = fs::path(MORVANE_SAMPLES_DIR) / "D4.lib";
  if (fs::exists(sample)) {
    const fs::path library = copy.folder / "棋譜" / "定石.lib";
    fs::create_directories(library.parent_path());
    fs::copy_file(sample, library);
    arguments.push_back(windows_path(library));
  }

  const char* title = arguments.empty() ? "Morvane" : "定石.lib — Morvane";
  const Session first = run_until_closed(server, copy, arguments, title);
  EXPECT_TRUE(first.window_shown) << "no window titled " << title << ", or it stayed blank";
  EXPECT_EQ(first.status, 0);
  const fs::path settings_file = copy.program.parent_path() / "renju_settings.json";
  std::string settings = read_file(settings_file);
  ASSERT_NE(settings.find("\"board_color\""), std::string::npos) << settings;

  // Changed by hand between the runs: the second run must read it and write it back, also
  // where no font draws the language, which it then shows in English.
  const std::string language = "\"ui_language\": \"";
  const std::string korean = "\"ui_language\": \"Korean\"";
  const std::size_t at = settings.find(language);
  ASSERT_NE(at, std::string::npos) << settings;
  settings.replace(at, settings.find('"', at + language.size()) + 1 - at, korean);
  std::ofstream(settings_file, std::ios::binary) << settings;

  const Session second = run_until_closed(server, copy, {}, "Morvane");
  EXPECT_TRUE(second.window_shown);
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(read_file(settings_file).find(korean), std::string::npos) << read_file(settings_file);
}

// A first start on a Korean Windows: its locale (built for the test, as the system may have
// none), and Malgun Gothic, for which the system's CJK font stands in where it is installed.
// The interface speaks Korean and reads texts as EUC-KR, and the settings file says so in
// its own form; without a font for Hangul, the interface is in English instead.
TEST(WindowsProgram, AFirstStartOnAKoreanWindowSpeaksKorean) {
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  FreshPrefix wine;
  wine.display = server.name();
  const fs::path locales = wine.folder() / "locales";
  fs::create_directories(locales);
  const pid_t made = spawn({"localedef", "-i", "ko_KR", "-f", "UTF-8", (locales / "ko_KR.UTF-8").string()},
                           environment_with({}));
  if (made > 0) wait_for_exit(made, 60s);
  if (!fs::exists(locales / "ko_KR.UTF-8" / "LC_CTYPE")) GTEST_SKIP() << "no Korean locale could be built (localedef)";
  wine.more_environment = {{"LOCPATH", locales.string()}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ko_KR.UTF-8"}};
  ASSERT_EQ(wine.run({"--prepare"}).status, 0);
  const fs::path cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  const bool hangul = fs::exists(cjk);
  if (hangul) fs::copy_file(cjk, wine.prefix() / "drive_c" / "windows" / "Fonts" / "malgun.ttf");

  const ProgramCopy copy(MORVANE_PROGRAM, "morvane.exe");
  const Session first = run_until_closed(server, copy, {}, "Morvane", wine.environment());
  EXPECT_TRUE(first.window_shown);
  EXPECT_EQ(first.status, 0);
  const std::string settings = read_file(copy.folder / "renju_settings.json");
  EXPECT_NE(settings.find("\"text_encoding\": \"EucKR\",\n"), std::string::npos) << settings;
  const std::string language = hangul ? "\"ui_language\": \"Korean\",\n" : "\"ui_language\": \"English\",\n";
  EXPECT_NE(settings.find(language), std::string::npos) << settings;
}

// Standard output of a command given as shell words without spaces.
std::string output_of(const std::vector<std::string>& words) {
  std::string command;
  for (const std::string& word : words) command += "'" + word + "' ";
  command += "2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[1 << 14];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

std::vector<fs::path> sample_files() {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(MORVANE_SAMPLES_DIR, error)) {
    const fs::path& path = entry.path();
    if (path.extension() == ".lib" || path.extension() == ".db") files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(WindowsCli, DumpsAndConvertsEverySampleExactlyAsOnLinux) {
  const std::vector<fs::path> samples = sample_files();
  if (samples.empty()) GTEST_SKIP() << "no sample files at " << MORVANE_SAMPLES_DIR;
  const fs::path folder = fs::temp_directory_path() / ("morvane_cli_parity_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const fs::path& sample : samples) {
    SCOPED_TRACE(sample.string());
    const std::string on_linux = output_of({MORVANE_LINUX_CLI, "dump", sample.string()});
    ASSERT_FALSE(on_linux.empty());
    EXPECT_EQ(output_of({MORVANE_WINE_RUN, MORVANE_WINDOWS_CLI, "dump", windows_path(sample)}), on_linux);
    for (const char* extension : {".lib", ".db"}) {
      const fs::path linux_copy = folder / ("linux" + std::string(extension));
      const fs::path windows_copy = folder / ("windows" + std::string(extension));
      // The encoding given, so a library whose texts look like another one converts too:
      // what is compared here is the two builds, not the texts.
      output_of({MORVANE_LINUX_CLI, "convert", "--encoding", "ShiftJIS", sample.string(), linux_copy.string()});
      output_of({MORVANE_WINE_RUN, MORVANE_WINDOWS_CLI, "convert", "--encoding", "ShiftJIS", windows_path(sample),
                 windows_path(windows_copy)});
      EXPECT_FALSE(read_file(linux_copy).empty()) << extension;
      EXPECT_EQ(read_file(windows_copy), read_file(linux_copy)) << extension;
      fs::remove(linux_copy);
      fs::remove(windows_copy);
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace morvane::e2e

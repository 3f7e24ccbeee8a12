// The real program, end to end: under an X server of its own (Xvfb, started here) it opens
// a window that shows something, closes cleanly when the window is asked to close, and
// leaves its settings file next to the program; without a display it says why and exits 1.
//
// Waiting for the window uses generous limits only to stop a broken build from hanging;
// nothing is measured.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

// After GoogleTest: Xlib's macros (None, Bool, Status) would otherwise rewrite its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A copy of the program in a folder of its own, so its settings file lands there.
struct ProgramCopy {
  ProgramCopy() {
    folder = fs::temp_directory_path() / ("morvane_e2e_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    program = folder / "morvane";
    fs::copy_file(MORVANE_PROGRAM, program);
  }
  ~ProgramCopy() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
  fs::path program;
};

struct Finished {
  int status = -1;
  std::string standard_error;
};

// Environment of this process with some variables replaced or removed (empty value).
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool changed = false;
    for (const auto& [name, value] : changes) changed |= text.starts_with(name + "=");
    if (!changed) result.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (!value.empty()) result.push_back(name + "=" + value);
  }
  return result;
}

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const fs::path& standard_error = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!standard_error.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, standard_error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Waits for the child to end; kills it when it does not end in time.
int wait_for_exit(pid_t child, std::chrono::seconds limit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(50ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// An X server for this test alone; -displayfd lets it pick a free display number.
class PrivateXServer {
 public:
  explicit PrivateXServer(const std::string& screen = "1280x900x24") {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(pipe_ends[1]);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) server_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    char number[32] = {};
    std::size_t length = 0;
    while (server_ > 0 && length + 1 < sizeof number) {
      const ssize_t got = read(pipe_ends[0], number + length, 1);
      if (got <= 0 || number[length] == '\n') break;
      ++length;
    }
    close(pipe_ends[0]);
    if (length > 0) {
      name_ = ":";
      name_.append(number, length);
    }
  }
  ~PrivateXServer() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  const std::string& name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
};

Window find_window_named(Display* display, const char* title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (std::string(name) == title) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  std::size_t distinct_colours() const {
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return colours.size();
  }
};

Screenshot take_screenshot(Display* display, Window window) {
  Screenshot shot;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) return shot;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      shot.rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> 16));
      shot.rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> 8));
      shot.rgb.push_back(static_cast<unsigned char>(pixel & image->blue_mask));
    }
  }
  XDestroyImage(image);
  return shot;
}

// The first icon the window offers: width and height, as _NET_WM_ICON lists them.
std::pair<long, long> icon_size(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::pair<long, long> size{0, 0};
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 2, False, AnyPropertyType,
                         &type, &format, &count, &remaining, &data) == 0 &&
      data != nullptr && format == 32 && count == 2) {
    const long* values = reinterpret_cast<const long*>(data);
    size = {values[0], values[1]};
  }
  if (data != nullptr) XFree(data);
  return size;
}

void ask_to_close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

TEST(Program, WithoutADisplayItSaysWhyAndExitsWithOne) {
  ProgramCopy copy;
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
    ProgramCopy copy;
    const pid_t child = spawn({copy.program.string()},
                              environment_with({{"DISPLAY", server.name()},
                                                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                // The GL and GTK libraries keep memory until exit.
                                                {"ASAN_OPTIONS", "detect_leaks=0"}}));
    ASSERT_GT(child, 0);

    Display* display = XOpenDisplay(server.name().c_str());
    ASSERT_NE(display, nullptr);
    Window window = 0;
    Screenshot shot;
    Screenshot previous;
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < give_up) {
      if (window == 0) window = find_window_named(display, "Morvane");
      if (window != 0) shot = take_screenshot(display, window);
      // More than a cleared background, and settled: the first frames still bake glyphs.
      if (shot.distinct_colours() > 16 && shot.rgb == previous.rgb) break;
      previous = shot;
      std::this_thread::sleep_for(300ms);
    }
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
TEST(Program, TheFirstWindowFitsTheScreenAndIsCentredOnIt) {
  struct Case {
    const char* screen;
    int width, height;  // of the screen
    int window_width, window_height;
  };
  const Case cases[] = {
      {"1366x768x24", 1366, 768, 1229, 691},   // 90 % of a small laptop's screen
      {"1920x1080x24", 1920, 1080, 1280, 860},  // room enough: the usual size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    PrivateXServer server(c.screen);
    if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    ProgramCopy copy;
    const pid_t child = spawn({copy.program.string()},
                              environment_with({{"DISPLAY", server.name()},
                                                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                {"ASAN_OPTIONS", "detect_leaks=0"}}));
    ASSERT_GT(child, 0);
    Display* display = XOpenDisplay(server.name().c_str());
    ASSERT_NE(display, nullptr);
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

}  // namespace
}  // namespace morvane

// Running the real program under an X server of its own (Xvfb) and watching its window:
// what the end-to-end tests of the Linux program and of the Windows program under Wine
// share, with a Wine prefix made for one test.
//
// Waiting for the window uses generous limits only to stop a broken build from hanging;
// nothing is measured.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Include this header last: Xlib's macros (None, Bool, Status) rewrite names in any header
// that comes after it, GoogleTest's among them.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

extern char** environ;

namespace morvane::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A copy of the program in a folder of its own, so its settings file lands there.
struct ProgramCopy {
  ProgramCopy(const fs::path& built, const fs::path& name) {
    folder = fs::temp_directory_path() / ("morvane_e2e_" + std::to_string(getpid()));
    fs::remove_all(folder);
    program = folder / name;
    fs::create_directories(program.parent_path());
    fs::copy_file(built, program);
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
inline std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& changes) {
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

inline pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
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
inline int wait_for_exit(pid_t child, std::chrono::seconds limit) {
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

inline std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// An X server for this test alone; -displayfd lets it pick a free display number.
class PrivateXServer {
 public:
  explicit PrivateXServer(const std::string& screen = "1600x1000x24") {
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

// Xlib's own error handler ends the process, which would leave the X server and the
// program running; a failed request (a screenshot of a window that is half off the
// screen) is answered by its call's result instead.
inline Display* open_display(const std::string& name) {
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  return XOpenDisplay(name.c_str());
}

// What a desktop's settings daemon publishes for the programs it starts; GLFW takes the
// monitor's content scale from "Xft.dpi" (96 is 100 %).
inline void publish_resources(Display* display, const std::string& resources) {
  XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(display, False);
}

// The title as the window set it in UTF-8 (_NET_WM_NAME), else its plain WM_NAME.
inline std::string window_title(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &remaining,
                         &data) == 0 &&
      data != nullptr && format == 8) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

inline Window find_window_named(Display* display, const char* title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    if (window_title(display, children[i]) == title) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Waits until the window's title is `title`; the last title seen.
inline std::string wait_for_title(Display* display, Window window, const std::string& title,
                                  std::chrono::seconds limit) {
  std::string seen;
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < give_up) {
    seen = window_title(display, window);
    if (seen == title) break;
    std::this_thread::sleep_for(100ms);
  }
  return seen;
}

// Input as the X server would deliver it, sent to the window itself: it arrives whatever
// has the focus, with no extension needed. Timestamps count up so no press is taken for
// the repeat of another.
inline Time next_event_time() {
  static Time time = 1000;
  return time += 50;
}

inline void send_keycode(Display* display, Window window, KeyCode code, unsigned modifiers = 0) {
  for (const int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = next_event_time();
    event.xkey.state = modifiers;
    event.xkey.keycode = code;
    event.xkey.same_screen = True;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display);
}

inline void send_key(Display* display, Window window, KeySym key, unsigned modifiers = 0) {
  send_keycode(display, window, XKeysymToKeycode(display, key), modifiers);
}

// Moves the real pointer there (the toolkit asks the server where it is), gives the window
// the focus, and clicks the primary button.
inline void click_at(Display* display, Window window, int x, int y) {
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XWarpPointer(display, 0, window, 0, 0, 0, 0, x, y);
  XSync(display, False);
  std::this_thread::sleep_for(300ms);
  for (const int type : {ButtonPress, ButtonRelease}) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = next_event_time();
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(display);
    // Held across a few frames, as a hand holds it.
    std::this_thread::sleep_for(200ms);
  }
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

inline Screenshot take_screenshot(Display* display, Window window) {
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
inline std::pair<long, long> icon_size(Display* display, Window window) {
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

inline void ask_to_close(Display* display, Window window) {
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

// Waits until a window of that title shows more than a cleared background and has settled
// (the first frames still bake glyphs); the last screenshot, blank when none came.
struct ShownWindow {
  Window window = 0;
  Screenshot shot;
};
inline ShownWindow wait_for_window(Display* display, const char* title, std::chrono::seconds limit) {
  ShownWindow shown;
  Screenshot previous;
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < give_up) {
    if (shown.window == 0) shown.window = find_window_named(display, title);
    if (shown.window != 0) shown.shot = take_screenshot(display, shown.window);
    if (shown.shot.distinct_colours() > 16 && shown.shot.rgb == previous.rgb) break;
    previous = shown.shot;
    std::this_thread::sleep_for(300ms);
  }
  return shown;
}

// [SECTION] Wine

// Wine shows the Linux file system as drive Z:.
inline std::string windows_path(const fs::path& path) {
  std::string text = "Z:" + fs::absolute(path).string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

struct Ran {
  int status = -1;
  std::string out;
};

// A fresh Wine prefix under the temporary folder, as a machine set up for one test alone,
// and the X server its programs show on.
class FreshPrefix {
 public:
  FreshPrefix() : folder_(fs::temp_directory_path() / ("morvane_wine_prefix_" + std::to_string(getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~FreshPrefix() {
    run({"--kill"});
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  FreshPrefix(const FreshPrefix&) = delete;
  FreshPrefix& operator=(const FreshPrefix&) = delete;

  const fs::path& folder() const { return folder_; }
  fs::path prefix() const { return folder_ / "wine"; }
  // Wine's Linux menu entries would land in the real home folder: none are made.
  std::vector<std::string> environment() const {
    std::vector<std::pair<std::string, std::string>> changes = {{"MORVANE_WINEPREFIX", prefix().string()},
                                                                {"DISPLAY", display},
                                                                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                                {"WINEDLLOVERRIDES", "winemenubuilder.exe=d"}};
    changes.insert(changes.end(), more_environment.begin(), more_environment.end());
    return environment_with(changes);
  }

  // Runs a Windows program (or wine-run.sh's own --prepare or --kill) in the prefix; its
  // status and output.
  Ran run(const std::vector<std::string>& command) const {
    const fs::path out = folder_ / "out.txt";
    std::vector<std::string> full = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >\"" + out.string() + "\" 2>/dev/null",
                                     MORVANE_WINE_RUN};
    full.insert(full.end(), command.begin(), command.end());
    Ran ran;
    const pid_t child = spawn(full, environment());
    if (child <= 0) return ran;
    ran.status = wait_for_exit(child, std::chrono::seconds(300));
    ran.out = read_file(out);
    return ran;
  }
  // Waits until every Windows program in the prefix has ended (an uninstaller goes on
  // running from a copy of itself after the one started has returned).
  void wait_for_all() const {
    const pid_t child = spawn({"wineserver", "-w"}, environment_with({{"WINEPREFIX", prefix().string()}}));
    if (child > 0) wait_for_exit(child, std::chrono::seconds(300));
  }
  bool has_key(const std::string& key) const { return run({"reg", "query", key}).status == 0; }
  std::string value(const std::string& key, const std::string& name) const {
    if (name.empty()) return run({"reg", "query", key, "/ve"}).out;
    return run({"reg", "query", key, "/v", name}).out;
  }

  std::string display;
  std::vector<std::pair<std::string, std::string>> more_environment;  // for every program run in it

 private:
  fs::path folder_;
};

}  // namespace morvane::e2e

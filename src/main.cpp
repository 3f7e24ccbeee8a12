// Morvane: the window and its loop.
//
// [SECTION] Start: icon, window, OpenGL context, Dear ImGui
// [SECTION] Application creation: fonts, settings, ViewerApp
// [SECTION] The loop: wait for input, rebuild fonts between frames, draw, run dialogs
//
// The loop sleeps in glfwWaitEvents while nothing happens, so an idle window costs no
// CPU; it keeps drawing only for a few frames after input (ImGui settles hover and popup
// state over more than one frame), until the layout has settled after a font atlas
// rebuild, and while the app has something going on by itself (app_wants_frames: a search,
// a capture, but not a selection waiting for the user). The analysis engine and the end of
// file work wake it; timed wakes (app_wake_in) show a word the engine held back, and the
// bar of file work a few times a second.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <morvane_version.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <stb_image.h>

#ifndef _WIN32
#include <pthread.h>
#endif

#include "app/export_gif.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/viewer_app.h"
#include "app/window_placement.h"
#include "platform/command_line.h"
#include "platform/desktop/font_discovery.h"
#include "platform/desktop/native_desktop.h"
#include "platform/system_locale.h"
#include "platform/utf8_path.h"
#include "ui/content_scale.h"
#include "ui/export_screenshot.h"
#include "ui/font_stack.h"
#include "ui/ui_context.h"
#include "ui/window_frame.h"
#include "ui/windows.h"

namespace morvane::assets {
std::span<const unsigned char> window_icon_png();
std::span<const unsigned char> icon_font_ttf();
}  // namespace morvane::assets

namespace morvane {

namespace {

// [SECTION] Start

std::string last_glfw_error = "unknown error";
void remember_glfw_error(int /*code*/, const char* description) {
  last_glfw_error = description != nullptr ? description : "unknown error";
}

int fail_to_start() {
  std::fprintf(stderr, "Error: %s\n", last_glfw_error.c_str());
  glfwTerminate();
  return 1;
}

struct DecodedIcon {
  int width = 0;
  int height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

DecodedIcon decode_window_icon() {
  const auto png = assets::window_icon_png();
  DecodedIcon icon;
  int channels = 0;
  icon.pixels.reset(stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &icon.width, &icon.height,
                                          &channels, 4));
  return icon;
}

// The first window: its usual size where the screen has room, else 90 % of the primary
// monitor's work area (the screen less panels and task bars), and centred in that area,
// so that a small laptop screen shows the status line and the whole board. Sizes are in
// points: the window system makes them pixels at the monitor's content scale, and resizes
// the window when it moves to a monitor of another scale.
constexpr int kUsualWindowWidth = 1280;
constexpr int kUsualWindowHeight = 860;

struct WorkArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  float scale = 1.0f;  // pixels per point
};

std::optional<WorkArea> primary_work_area() {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (monitor == nullptr) return std::nullopt;
  WorkArea area;
  glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.width, &area.height);
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  float scale_y = 1.0f;
  glfwGetMonitorContentScale(monitor, &area.scale, &scale_y);
  area.scale = usable_content_scale(area.scale);
  return area;
}

int points_within(int usual, int pixels, float scale) {
  return std::min(usual, static_cast<int>(static_cast<float>(pixels) * 0.9f / scale));
}

// Where the user left the window, if a monitor still shows that place.
std::optional<WindowPlacement> restored_placement(const Options& options) {
  if (!options.window) return std::nullopt;
  int count = 0;
  GLFWmonitor** monitors = glfwGetMonitors(&count);
  std::vector<ScreenArea> areas;
  for (int i = 0; i < count; ++i) {
    ScreenArea area;
    glfwGetMonitorWorkarea(monitors[i], &area.x, &area.y, &area.width, &area.height);
    areas.push_back(area);
  }
  return placement_on_monitors(*options.window, areas);
}

// The window as it is while neither maximised nor minimised: what the next start restores.
WindowPlacement normal_placement;
void remember_normal_placement(GLFWwindow* window) {
  if (glfwGetWindowAttrib(window, GLFW_MAXIMIZED) || glfwGetWindowAttrib(window, GLFW_ICONIFIED)) return;
  glfwGetWindowPos(window, &normal_placement.x, &normal_placement.y);
  glfwGetWindowSize(window, &normal_placement.width, &normal_placement.height);
}

WindowPlacement left_placement(GLFWwindow* window) {
  WindowPlacement left = normal_placement;
  left.maximised = glfwGetWindowAttrib(window, GLFW_MAXIMIZED) != 0;
  return left;
}

GLFWwindow* create_fitted_window(const std::optional<WorkArea>& area, const std::optional<WindowPlacement>& restored) {
  const int width = area ? points_within(kUsualWindowWidth, area->width, area->scale) : kUsualWindowWidth;
  const int height = area ? points_within(kUsualWindowHeight, area->height, area->scale) : kUsualWindowHeight;
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once placed, so it never jumps
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  GLFWwindow* window = glfwCreateWindow(width, height, "Morvane", nullptr, nullptr);
  if (window == nullptr) return nullptr;
  if (restored) {
    // Moved first: a monitor of another scale resizes the window as it arrives.
    glfwSetWindowPos(window, restored->x, restored->y);
    glfwSetWindowSize(window, restored->width, restored->height);
  } else if (area) {
    int pixel_width = width;
    int pixel_height = height;
    glfwGetWindowSize(window, &pixel_width, &pixel_height);
    glfwSetWindowPos(window, area->x + (area->width - pixel_width) / 2, area->y + (area->height - pixel_height) / 2);
  }
  glfwShowWindow(window);
  remember_normal_placement(window);
  if (restored && restored->maximised) glfwMaximizeWindow(window);
  glfwSetWindowPosCallback(window, [](GLFWwindow* moved, int, int) { remember_normal_placement(moved); });
  glfwSetWindowSizeCallback(window, [](GLFWwindow* resized, int, int) { remember_normal_placement(resized); });
  return window;
}

// The close button, or the window manager's close, asks first when edits are unsaved;
// the window stays until an answer lets it go.
bool window_may_close(GLFWwindow* window, ViewerApp& app) {
  if (app.open_flow.close_confirmed) return true;
  if (!glfwWindowShouldClose(window)) return false;
  glfwSetWindowShouldClose(window, GLFW_FALSE);
  if (request_close(app)) return true;
  keep_drawing();  // the question has to be drawn before the loop waits again
  return false;
}

// A request to end (Ctrl+C, logout, kill) closes the window like its close button, so the
// settings are saved on every way out.
std::atomic<bool> end_requested{false};

void block_end_signals() {
#ifndef _WIN32
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
#endif
}

void watch_end_signals() {
#ifndef _WIN32
  std::thread([] {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    int received = 0;
    sigwait(&signals, &received);
    end_requested = true;
    glfwPostEmptyEvent();  // wakes glfwWaitEvents; safe from any thread
  }).detach();
#endif
}

// [SECTION] Application creation

std::filesystem::path path_from_argument(const std::string& argument) {
  const std::filesystem::path given = path_from_utf8(argument);
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(given, error);
  return error ? given : path;
}

// [SECTION] The loop

// The title follows the open file and its unsaved mark; the window system hears of it only
// when it changes.
void follow_title(GLFWwindow* window, const ViewerApp& app, std::string& shown) {
  std::string title = window_title(app.document, app.settings.ui_language);
  if (title == shown) return;
  glfwSetWindowTitle(window, title.c_str());
  shown = std::move(title);
}

float window_content_scale(GLFWwindow* window) {
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  glfwGetWindowContentScale(window, &scale_x, &scale_y);
  return scale_x;
}

const char* const kUsage =
    "usage: morvane [FILE]\n"
    "       morvane --help | --version\n"
    "\n"
    "Opens a window showing FILE, a Renju game-record library (RenLib .lib, or Yixin\n"
    "database .db, plain or LZ4-compressed), or an empty board without one.\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "morvane-cli reads, converts, searches and analyses the same files without a window.\n";

// The options are answered without a window, by scripts and package checks too, where
// there is no display to open one on. The exit status, when one was given.
std::optional<int> answer_option(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2 || !arguments[1].starts_with('-')) return std::nullopt;
  write_to_parent_console();
  const std::string& option = arguments[1];
  if (option == "--version") {
    std::fputs("Morvane " MORVANE_VERSION "\n", stdout);
    return 0;
  }
  if (option == "--help" || option == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::fprintf(stderr, "morvane: unknown option %s\n%s", option.c_str(), kUsage);
  return 2;
}

int run(int argc, char** argv) {
  const std::vector<std::string> arguments = command_line_arguments(argc, argv);
  if (const std::optional<int> status = answer_option(arguments)) return *status;
  DecodedIcon icon = decode_window_icon();
  if (!icon.pixels) {
    std::fputs("Failed to load icon\n", stderr);
    return 1;
  }

  block_end_signals();
  glfwSetErrorCallback(remember_glfw_error);
  if (!glfwInit()) return fail_to_start();
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, "Morvane");
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "morvane");
  const std::filesystem::path options_file = options_file_path();
  Options options = load_options(options_file);
  GLFWwindow* window = create_fitted_window(primary_work_area(), restored_placement(options));
  if (window == nullptr) return fail_to_start();
  const GLFWimage image{icon.width, icon.height, icon.pixels.get()};
  glfwSetWindowIcon(window, 1, &image);
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  watch_end_signals();

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the toolkit keeps no memory of its own between runs
  io.ConfigInputTextCursorBlink = false;  // a blinking caret would need frames while idle
  install_input_watch(window);
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 130");

  {
    std::vector<FontEntry> installed = discover_installed_fonts();
    const std::string default_font = default_interface_font_path();
    const std::filesystem::path settings_file = settings_file_path();
    // A first start speaks the system's language.
    SettingsData settings =
        load_settings(settings_file, std::move(installed), default_settings(default_font, system_locale_name()));
    FontStack fonts(assets::icon_font_ttf(), fallback_interface_font_paths());
    fonts.install(settings.font_path);
    ViewerApp app(std::move(settings));
    keep_interface_language_readable(app, fonts);
    // The engine's thread has news: a frame shows it, and otherwise the loop sleeps.
    wake_analysis_with(app.analysis, [] { glfwPostEmptyEvent(); });
    // So does a GIF written in the background, whose end the status line tells at once.
    wake_on_gif_writer_end([] { glfwPostEmptyEvent(); });
    // Files are read and written off the frame; the end of the work shows at once.
    run_file_work_in_background(app.file_work, [] { glfwPostEmptyEvent(); });
    app.options = std::move(options);
    app.settings.ui_language = interface_language(app.options, app.settings.ui_language);
    OptionsKeeper options_keeper(options_file, app.options);
    start_journal(app, journal_folder());
    // The explorer's games are read meanwhile; the window draws their progress.
    read_game_base(app);
    if (arguments.size() > 1) (void)open_record_file(app, path_from_argument(arguments[1]));

    std::unique_ptr<Desktop> desktop = make_native_desktop(window);
    UiContext ui{*desktop, fonts, settings_file};
    ScreenshotGrabber screenshots;
    ui.screenshots = &screenshots;
    std::string shown_title = "Morvane";
    while (!window_may_close(window, app) && !end_requested) {
      const bool busy = input_watch.frames_to_draw > 0 || fonts.wants_frames() || screenshots.wants_frames() ||
                        app_wants_frames(app);
      screenshots.repaint_started();
      const std::optional<double> timed_wait = app_wake_in(app, ImGui::GetTime());
      if (busy) {
        glfwPollEvents();
      } else if (timed_wait) {
        glfwWaitEventsTimeout(std::max(*timed_wait, 0.001));
      } else {
        glfwWaitEvents();
      }
      if (input_watch.frames_to_draw > 0) --input_watch.frames_to_draw;
      if (end_requested) break;
      open_dropped(app);
      run_frame(window, app, ui, window_content_scale(window));
      follow_title(window, app, shown_title);
      options_keeper.keep(app.options);
    }
    // Nobody is left to tell of a failure: the files stay as they were.
    keep_interface_language(app.options, app.settings.ui_language);
    (void)save_settings(settings_file, app.settings);
    app.options.window = left_placement(window);
    (void)save_options(options_file, app.options);
  }
  // A GIF that is still being written is finished before the program ends.
  wait_for_gif_writers();

  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}

}  // namespace

}  // namespace morvane

int main(int argc, char** argv) { return morvane::run(argc, argv); }

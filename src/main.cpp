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
// a capture, but not a selection waiting for the user). The analysis engine wakes it when it
// has news, and asks for a timed wake only to show a word it held back.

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
#include "platform/command_line.h"
#include "platform/desktop/font_discovery.h"
#include "platform/desktop/native_desktop.h"
#include "platform/utf8_path.h"
#include "ui/content_scale.h"
#include "ui/export_screenshot.h"
#include "ui/export_selection.h"
#include "ui/font_stack.h"
#include "ui/ui_context.h"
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

GLFWwindow* create_fitted_window(const std::optional<WorkArea>& area) {
  const int width = area ? points_within(kUsualWindowWidth, area->width, area->scale) : kUsualWindowWidth;
  const int height = area ? points_within(kUsualWindowHeight, area->height, area->scale) : kUsualWindowHeight;
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once placed, so it never jumps
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  GLFWwindow* window = glfwCreateWindow(width, height, "Morvane", nullptr, nullptr);
  if (window == nullptr) return nullptr;
  if (area) {
    int pixel_width = width;
    int pixel_height = height;
    glfwGetWindowSize(window, &pixel_width, &pixel_height);
    glfwSetWindowPos(window, area->x + (area->width - pixel_width) / 2, area->y + (area->height - pixel_height) / 2);
  }
  glfwShowWindow(window);
  return window;
}

// Input that arrived since the last frame; the window system's callbacks fill it.
struct InputWatch {
  FrameKeys keys;
  int frames_to_draw = 3;
  std::vector<std::filesystem::path> dropped_files;
};
InputWatch input_watch;

void keep_drawing() { input_watch.frames_to_draw = 3; }

void watch_key(GLFWwindow*, int key, int, int action, int mods) {
  keep_drawing();
  if (action == GLFW_RELEASE || key == GLFW_KEY_UNKNOWN) return;
  input_watch.keys.presses.push_back({key, (mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SHIFT) != 0});
  if (action != GLFW_PRESS) return;
  if (key == GLFW_KEY_DELETE) ++input_watch.keys.delete_presses;
  if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) ++input_watch.keys.enter_presses;
  if (key == GLFW_KEY_ESCAPE) ++input_watch.keys.escape_presses;
}

// Installed before the ImGui backend, which calls them before its own handlers.
void install_input_watch(GLFWwindow* window) {
  glfwSetKeyCallback(window, watch_key);
  glfwSetCharCallback(window, [](GLFWwindow*, unsigned int) { keep_drawing(); });
  glfwSetMouseButtonCallback(window, [](GLFWwindow*, int, int, int) { keep_drawing(); });
  glfwSetScrollCallback(window, [](GLFWwindow*, double, double) { keep_drawing(); });
  glfwSetCursorEnterCallback(window, [](GLFWwindow*, int) { keep_drawing(); });
  glfwSetWindowFocusCallback(window, [](GLFWwindow*, int) { keep_drawing(); });
  glfwSetCursorPosCallback(window, [](GLFWwindow*, double, double) { keep_drawing(); });
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow*, int, int) { keep_drawing(); });
  glfwSetWindowRefreshCallback(window, [](GLFWwindow*) { keep_drawing(); });
  glfwSetWindowContentScaleCallback(window, [](GLFWwindow*, float, float) { keep_drawing(); });
  glfwSetDropCallback(window, [](GLFWwindow*, int count, const char** paths) {
    keep_drawing();
    for (int i = 0; i < count; ++i) input_watch.dropped_files.push_back(path_from_utf8(paths[i]));
  });
}

// Files dropped since the last frame open between frames, as a file dialog's would.
void open_dropped(ViewerApp& app) {
  if (input_watch.dropped_files.empty()) return;
  const std::vector<std::filesystem::path> dropped = std::move(input_watch.dropped_files);
  input_watch.dropped_files.clear();
  (void)open_dropped_files(app, dropped);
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

// Asked every frame rather than only when told: a scale can change before the first frame,
// and the question costs nothing.
void follow_content_scale(GLFWwindow* window, UiContext& ui) {
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  glfwGetWindowContentScale(window, &scale_x, &scale_y);
  apply_content_scale(ui, scale_x);
}

// The title follows the open file and its unsaved mark; the window system hears of it only
// when it changes.
void follow_title(GLFWwindow* window, const ViewerApp& app, std::string& shown) {
  std::string title = window_title(app.document);
  if (title == shown) return;
  glfwSetWindowTitle(window, title.c_str());
  shown = std::move(title);
}

void run_frame(GLFWwindow* window, ViewerApp& app, UiContext& ui) {
  ImGuiIO& io = ImGui::GetIO();
  follow_content_scale(window, ui);
  for (ImWchar typed : io.InputQueueCharacters) ui.fonts.note(typed);
  if (ui.fonts.needs_rebuild()) {
    ui.fonts.rebuild(*io.Fonts);
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  ui.fonts.begin_frame();
  ui.keys = input_watch.keys;
  input_watch.keys = {};
  draw_frame(app, ui);
  apply_pointer_shape(window);
  ImGui::Render();

  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  glViewport(0, 0, width, height);
  glClearColor(0.10f, 0.10f, 0.11f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (ui.screenshots != nullptr) ui.screenshots->after_render(width, height);
  glfwSwapBuffers(window);

  // A dialog may have loaded a file the window has not shown yet.
  if (!ui.between_frames.empty()) keep_drawing();
  ui.run_between_frames();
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
  GLFWwindow* window = create_fitted_window(primary_work_area());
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
    SettingsData settings = load_settings(settings_file, std::move(installed), default_settings(default_font));
    FontStack fonts(assets::icon_font_ttf(), fallback_interface_font_paths());
    fonts.install(settings.font_path);
    ViewerApp app(std::move(settings));
    // The engine's thread has news: a frame shows it, and otherwise the loop sleeps.
    app.analysis.wake = [] { glfwPostEmptyEvent(); };
    const std::filesystem::path options_file = options_file_path();
    app.options = load_options(options_file);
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
      const std::optional<double> analysis_wait = analysis_wake_in(app, ImGui::GetTime());
      if (busy) {
        glfwPollEvents();
      } else if (analysis_wait) {
        glfwWaitEventsTimeout(std::max(*analysis_wait, 0.001));
      } else {
        glfwWaitEvents();
      }
      if (input_watch.frames_to_draw > 0) --input_watch.frames_to_draw;
      if (end_requested) break;
      open_dropped(app);
      run_frame(window, app, ui);
      follow_title(window, app, shown_title);
      options_keeper.keep(app.options);
    }
    // Nobody is left to tell of a failure: the files stay as they were.
    keep_interface_language(app.options, app.settings.ui_language);
    (void)save_settings(settings_file, app.settings);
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

// The windows that belong to no other room: the settings and the About window. Each
// feature's own window keeps its flag in its room (search, the board-text window, the GIF
// settings, the unsaved-changes question).
#pragma once

#include <filesystem>

namespace morvane {

class ViewerApp;

struct WindowFlags {
  bool settings = false;
  bool about = false;
};

inline void toggle_settings_window(WindowFlags& windows) { windows.settings = !windows.settings; }
inline void open_settings_window(WindowFlags& windows) { windows.settings = true; }
inline void open_about_window(WindowFlags& windows) { windows.about = true; }

// "💾 Save" of the settings window: the settings file, then our options beside it; the
// status line says how it went.
void save_user_settings(ViewerApp& app, const std::filesystem::path& settings_file,
                        const std::filesystem::path& options_file);

}  // namespace morvane

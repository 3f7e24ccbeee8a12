// The windows that belong to no other room: the settings and the About window. Each
// feature's own window keeps its flag in its room (search, the board-text window, the GIF
// settings, the unsaved-changes question).
#pragma once

namespace morvane {

struct WindowFlags {
  bool settings = false;
  bool about = false;
};

inline void toggle_settings_window(WindowFlags& windows) { windows.settings = !windows.settings; }
inline void open_about_window(WindowFlags& windows) { windows.about = true; }

}  // namespace morvane

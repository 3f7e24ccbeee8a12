#include "app/viewer_app.h"

#include <utility>

namespace morvane {

ViewerApp::ViewerApp() : ViewerApp(default_settings()) {}

ViewerApp::ViewerApp(SettingsData initial_settings) : settings(std::move(initial_settings)) {
  refresh_line_fields(*this);
}

bool app_wants_frames(const ViewerApp& app) {
  return search_wants_frames(app.search) || exports_want_frames(app.exports) || adding_games(app) ||
         explorer_wants_frames(app.explorer);
}

}  // namespace morvane

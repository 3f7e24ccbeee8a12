/*
 * Builds the program's state and combines what its features ask for into one answer on when to
 * draw next.
 */
#include "app/viewer_app.h"

#include <algorithm>
#include <utility>

namespace morvane {

ViewerApp::ViewerApp() : ViewerApp(default_settings()) {}

ViewerApp::ViewerApp(SettingsData initial_settings) : settings(std::move(initial_settings)) {
  // Runs in the body because it takes the whole app, whose members exist only by now.
  refresh_line_fields(*this);
}

bool app_wants_frames(const ViewerApp& app) {
  return search_wants_frames(app.search) || exports_want_frames(app.exports) || adding_games(app) ||
         explorer_wants_frames(app.explorer);
}

std::optional<double> app_wake_in(const ViewerApp& app, double now) {
  const std::optional<double> analysis = analysis_wake_in(app, now);
  const std::optional<double> file_work = file_work_wake_in(app.file_work);
  // The earlier wake serves both: 0.5 s and 0.2 s give 0.2 s.
  if (analysis && file_work) return std::min(*analysis, *file_work);
  return analysis ? analysis : file_work;
}

}  // namespace morvane

/*
 * Writes the settings file and then the options file, and reports one outcome for the pair on the
 * status line.
 */
#include "app/window_flags.h"

#include "app/status_line.h"
#include "app/viewer_app.h"
#include "formats/record_file.h"

namespace morvane {

void save_user_settings(ViewerApp& app, const std::filesystem::path& settings_file,
                        const std::filesystem::path& options_file) {
  keep_interface_language(app.options, app.settings.ui_language);
  Status saved = save_settings(settings_file, app.settings);
  std::filesystem::path failed_file = settings_file;
  // `failed_file` moves on together with `saved`, so the failure names the file whose error it
  // carries; options are not written after settings failed.
  if (saved) {
    saved = save_options(options_file, app.options);
    failed_file = options_file;
  }
  if (saved) {
    report_done(app, Text::OutcomeSettingsSaved, {});
  } else {
    report_failure(app, Text::OutcomeSettingsFailed, display_name_of(failed_file), saved.error());
  }
}

}  // namespace morvane

/*
 * Words the outcome of a command and keeps it in the app's status line, which holds one message at
 * a time. The success and failure reporters both fill a pattern in the current interface language
 * and pass it to report, which overwrites the previous message. The notice is a separate slot, so
 * replacing or dropping a message leaves it alone.
 */
#include "app/status_line.h"

#include <utility>

#include "app/text_with_numbers.h"
#include "app/viewer_app.h"

namespace morvane {

Text reason_text(ErrorKind kind, bool picture) {
  switch (kind) {
    case ErrorKind::NotFound: return Text::ReasonNotFound;
    case ErrorKind::NoPermission: return Text::ReasonNoPermission;
    case ErrorKind::DiskFull: return Text::ReasonDiskFull;
    case ErrorKind::IsFolder: return Text::ReasonIsFolder;
    case ErrorKind::UnexpectedEof: return Text::ReasonEndsEarly;
    case ErrorKind::InvalidData: return picture ? Text::ReasonPictureType : Text::ReasonNotALibrary;
    case ErrorKind::NodeLimit: return Text::ReasonNodeLimit;
    case ErrorKind::NotAFile: return Text::ReasonNotAFile;
    case ErrorKind::ReadOnly: return Text::ReasonReadOnly;
    case ErrorKind::Io: return Text::ReasonSystem;
    case ErrorKind::CountBeyondSize: return Text::ReasonCountBeyondSize;
    case ErrorKind::DamagedCompression: return Text::ReasonDamagedCompression;
    case ErrorKind::Stopped: return Text::ReasonStopped;
    case ErrorKind::Other: break;
  }
  // Reached by Other and by a value outside the enumerators; without a default label, compilers
  // can warn about a kind not handled above.
  return Text::ReasonUnknown;
}

void report(ViewerApp& app, std::string text, bool failure) {
  app.status.message = StatusMessage{std::move(text), failure};
}

void report_done(ViewerApp& app, Text done, std::string_view file, std::uint64_t count) {
  const std::string with_file = fill_text(text(done, app.settings.ui_language), "file", file);
  report(app, fill_number(with_file.c_str(), "count", count), false);
}

void report_failure(ViewerApp& app, Text failed, std::string_view file, const IoError& error) {
  const UiLanguage language = app.settings.ui_language;
  // Only this outcome words InvalidData as a picture's fault; any other gives ReasonNotALibrary.
  const bool picture = failed == Text::OutcomePictureFailed;
  const std::string with_file = fill_text(text(failed, language), "file", file);
  // The true flag is what lets this message outlive forget_success_message.
  report(app, fill_text(with_file.c_str(), "reason", text(reason_text(error.kind, picture), language)), true);
}

void forget_success_message(StatusLine& status) {
  if (status.message && !status.message->failure) status.message.reset();
}

void withdraw_message(StatusLine& status, const StatusMessage& message) {
  // Equality covers text and flag, so a newer, different message stays; an empty slot matches
  // nothing.
  if (status.message == message) status.message.reset();
}

void show_notice(StatusLine& status, std::string text) { status.notice = std::move(text); }

void clear_notice(StatusLine& status) { status.notice.reset(); }

}  // namespace morvane

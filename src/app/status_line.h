// The status line's message: how the last file command ended (opening, saving, adding a
// library, a picture or a GIF, the settings), in the interface language, until the next
// one replaces it. A failure says which file and why, in words (the reason comes as an
// ErrorKind from the layers below and is worded here), and is shown apart from the rest.
// A success goes once the tree changes, as what it said of the file no longer holds; a
// failure stays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/texts.h"
#include "core/result.h"

namespace morvane {

class ViewerApp;

struct StatusMessage {
  std::string text;
  bool failure = false;
  friend bool operator==(const StatusMessage&, const StatusMessage&) = default;
};

struct StatusLine {
  std::optional<StatusMessage> message;
  // A standing word about the interface itself (no font draws its language), shown with
  // the failures after the message for as long as its cause lasts.
  std::optional<std::string> notice;
};

// What a failure's reason is called; `picture` words bad data as a picture's, not a
// library's.
Text reason_text(ErrorKind kind, bool picture = false);

// `done` fills {file} and {count} (grouped in threes); `failed` fills {file} and {reason}.
void report_done(ViewerApp& app, Text done, std::string_view file, std::uint64_t count = 0);
void report_failure(ViewerApp& app, Text failed, std::string_view file, const IoError& error);
// A message made elsewhere (the merge report, a refused drop).
void report(ViewerApp& app, std::string text, bool failure);

// The tree changed: a success no longer describes it.
void forget_success_message(StatusLine& status);
// What `message` said is over (a failure whose cause went away): it goes, if it is still
// the one shown.
void withdraw_message(StatusLine& status, const StatusMessage& message);

void show_notice(StatusLine& status, std::string text);
void clear_notice(StatusLine& status);

}  // namespace morvane

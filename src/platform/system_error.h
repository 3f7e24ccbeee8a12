// The operating system's reasons for a failure, as the kinds of IoError that the interface
// can put in words ("no permission", "the disk is full").
#pragma once

#include <string>

#include "core/result.h"

namespace morvane {

// An errno value (POSIX, and the C runtime on Windows); `what` becomes the message.
IoError error_from_errno(int code, const std::string& what);

#ifdef _WIN32
// A GetLastError() value.
IoError error_from_windows(unsigned long code, const std::string& what);
#endif

}  // namespace morvane

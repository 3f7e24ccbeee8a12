#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace morvane {

namespace {

ErrorKind kind_of_errno(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:  // a file where a folder of the path should be
      return ErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorKind::NoPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return ErrorKind::DiskFull;
    case EISDIR:
      return ErrorKind::IsFolder;
    default:
      return ErrorKind::Io;
  }
}

}  // namespace

IoError error_from_errno(int code, const std::string& what) {
  return IoError{kind_of_errno(code), what + ": " + std::strerror(code)};
}

#ifdef _WIN32

IoError error_from_windows(unsigned long code, const std::string& what) {
  ErrorKind kind = ErrorKind::Io;
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      kind = ErrorKind::NotFound;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      kind = ErrorKind::NoPermission;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      kind = ErrorKind::DiskFull;
      break;
    case ERROR_DIRECTORY:
      kind = ErrorKind::IsFolder;
      break;
    default:
      break;
  }
  return IoError{kind, what + " (Windows error " + std::to_string(code) + ")"};
}

#endif

}  // namespace morvane

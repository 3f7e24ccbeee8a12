// Result<T>: a value or an IoError. File operations report failures as values, never by
// throwing across the core API.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace morvane {

// What went wrong, as far as a user can act on it; the interface words each kind (and
// only the kind: `message` is for logs and tests).
enum class ErrorKind {
  UnexpectedEof,  // the data ended inside something that had to be complete
  InvalidData,    // the data is not what it claims to be
  Io,             // the operating system refused (open, read, write, rename) for another reason
  Other,          // everything else
  NotFound,       // no such file or folder
  NoPermission,   // the system does not allow it (also a read-only disk)
  DiskFull,       // no space left (or the user's quota)
  IsFolder,       // a folder where a file was meant
  NodeLimit,      // more nodes than the settings or the tree allow
  CountBeyondSize,     // a database declares more records than its bytes can hold
  DamagedCompression,  // compressed data that does not decompress
  Stopped,             // the user stopped the work; nothing was changed
  NotAFile,       // a device, a FIFO or a socket where a file was meant
  ReadOnly,       // the file is there but may not be written (its mode, its read-only attribute)
};

struct IoError {
  ErrorKind kind = ErrorKind::Other;
  std::string message;  // short and fixed: "EOF", "NODE_LIMIT_REACHED", ...

  static IoError eof() { return {ErrorKind::UnexpectedEof, "EOF"}; }
  static IoError stopped() { return {ErrorKind::Stopped, "STOPPED"}; }
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}            // NOLINT(google-explicit-constructor)
  Result(IoError error) : state_(std::move(error)) {}      // NOLINT(google-explicit-constructor)

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const IoError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, IoError> state_;
};

// For operations that produce nothing but can fail.
struct Done {};
using Status = Result<Done>;
inline Status success() { return Done{}; }

}  // namespace morvane

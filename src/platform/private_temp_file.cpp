#include "platform/private_temp_file.h"

#include <chrono>
#include <system_error>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {

std::uint32_t wall_clock_nanoseconds() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  const auto within_second = nanos % 1'000'000'000;
  return static_cast<std::uint32_t>(within_second < 0 ? within_second + 1'000'000'000 : within_second);
}

PrivateTempFile::PrivateTempFile(PrivateTempFile&& other) noexcept { *this = std::move(other); }

PrivateTempFile& PrivateTempFile::operator=(PrivateTempFile&& other) noexcept {
  if (this == &other) return *this;
  remove();
  path_ = std::exchange(other.path_, {});
#ifdef _WIN32
  handle_ = std::exchange(other.handle_, nullptr);
#else
  fd_ = std::exchange(other.fd_, -1);
#endif
  return *this;
}

PrivateTempFile::~PrivateTempFile() { remove(); }

void PrivateTempFile::remove() {
  close_handle();
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    path_.clear();
  }
}

#ifdef _WIN32

std::uint64_t current_process_id() { return GetCurrentProcessId(); }

Result<PrivateTempFile> PrivateTempFile::create(const std::filesystem::path& folder,
                                                const NameSource& name_for_attempt) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const std::filesystem::path candidate = folder / name_for_attempt(attempt);
    // CREATE_NEW fails on any existing name, links included.
    HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      PrivateTempFile file;
      file.path_ = candidate;
      file.handle_ = handle;
      return file;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return IoError{ErrorKind::Io, "cannot create temporary file"};
}

Status PrivateTempFile::write_all(std::span<const std::uint8_t> bytes) {
  if (handle_ == nullptr) return IoError{ErrorKind::Io, "temporary file closed"};
  while (!bytes.empty()) {
    const DWORD piece = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(static_cast<HANDLE>(handle_), bytes.data(), piece, &written, nullptr) || written == 0) {
      return IoError{ErrorKind::Io, "cannot write temporary file"};
    }
    bytes = bytes.subspan(written);
  }
  return success();
}

Status PrivateTempFile::finish_writing() {
  if (handle_ == nullptr) return IoError{ErrorKind::Io, "temporary file closed"};
  const bool closed = CloseHandle(static_cast<HANDLE>(handle_)) != 0;
  handle_ = nullptr;
  if (!closed) return IoError{ErrorKind::Io, "cannot close temporary file"};
  return success();
}

void PrivateTempFile::close_handle() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

#else

std::uint64_t current_process_id() { return static_cast<std::uint64_t>(::getpid()); }

Result<PrivateTempFile> PrivateTempFile::create(const std::filesystem::path& folder,
                                                const NameSource& name_for_attempt) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const std::filesystem::path candidate = folder / name_for_attempt(attempt);
    // O_EXCL fails on any existing name, a dangling link included; O_NOFOLLOW keeps us
    // from following a link even where a system treats O_EXCL loosely.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
      PrivateTempFile file;
      file.path_ = candidate;
      file.fd_ = fd;
      return file;
    }
    if (errno != EEXIST && errno != ELOOP && errno != EINTR) break;
  }
  return IoError{ErrorKind::Io, "cannot create temporary file"};
}

Status PrivateTempFile::write_all(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return IoError{ErrorKind::Io, "temporary file closed"};
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return IoError{ErrorKind::Io, "cannot write temporary file"};
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return success();
}

Status PrivateTempFile::finish_writing() {
  if (fd_ < 0) return IoError{ErrorKind::Io, "temporary file closed"};
  const int result = ::close(fd_);
  fd_ = -1;
  // After a failed close the written data may be incomplete.
  if (result != 0 && errno != EINTR) return IoError{ErrorKind::Io, "cannot close temporary file"};
  return success();
}

void PrivateTempFile::close_handle() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

#endif

}  // namespace morvane

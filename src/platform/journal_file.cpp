#include "platform/journal_file.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/private_temp_file.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace morvane {

namespace {

#ifdef _WIN32
// The lock covers one byte far past any journal's end, so reading the data is never
// blocked by it.
constexpr DWORD kLockOffsetHigh = 0x40000000;

void* open_locked(const std::filesystem::path& file, bool create_new) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              create_new ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    CloseHandle(handle);
    return nullptr;
  }
  return handle;
}

bool write_and_sync(void* handle, std::string_view bytes) {
  if (SetFilePointer(static_cast<HANDLE>(handle), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
      GetLastError() != NO_ERROR) {
    return false;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD piece = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    if (!WriteFile(static_cast<HANDLE>(handle), bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return FlushFileBuffers(static_cast<HANDLE>(handle)) != 0;
}

bool cut_to(void* handle, std::uint64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(static_cast<HANDLE>(handle), at, nullptr, FILE_BEGIN) &&
         SetEndOfFile(static_cast<HANDLE>(handle));
}
#else
int open_locked(const std::filesystem::path& file, bool create_new) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | (create_new ? O_CREAT | O_EXCL : 0), 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool write_and_sync(int fd, std::string_view bytes) {
  if (::lseek(fd, 0, SEEK_END) < 0) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return ::fdatasync(fd) == 0;
}

bool cut_to(int fd, std::uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }
#endif

}  // namespace

Result<std::unique_ptr<JournalFile>> JournalFile::create(const std::filesystem::path& folder,
                                                         std::string_view first_bytes) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::unique_ptr<JournalFile> journal(new JournalFile);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path candidate =
        folder / (std::to_string(current_process_id()) + "-" + std::to_string(wall_clock_nanoseconds()) + "-" +
                  std::to_string(attempt) + std::string(kJournalExtension));
#ifdef _WIN32
    journal->handle_ = open_locked(candidate, true);
    const bool opened = journal->handle_ != nullptr;
#else
    journal->fd_ = open_locked(candidate, true);
    const bool opened = journal->fd_ >= 0;
#endif
    if (opened) {
      journal->path_ = candidate;
      break;
    }
  }
  if (journal->path_.empty()) return IoError{ErrorKind::Io, "cannot create the journal"};
  // Even the first bytes are written by the thread: the frame never waits for the disk.
  journal->start_writer();
  journal->append(first_bytes);
  return journal;
}

std::unique_ptr<JournalFile> JournalFile::adopt(const std::filesystem::path& file, std::uint64_t keep_bytes) {
  std::unique_ptr<JournalFile> journal(new JournalFile);
#ifdef _WIN32
  journal->handle_ = open_locked(file, false);
  if (journal->handle_ == nullptr) return nullptr;
  const bool cut = cut_to(journal->handle_, keep_bytes);
#else
  journal->fd_ = open_locked(file, false);
  if (journal->fd_ < 0) return nullptr;
  const bool cut = cut_to(journal->fd_, keep_bytes);
#endif
  journal->path_ = file;
  if (!cut) return nullptr;
  journal->bytes_written_ = keep_bytes;
  journal->start_writer();
  return journal;
}

JournalFile::~JournalFile() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  close_handle();
}

void JournalFile::start_writer() {
  writer_ = std::thread([this] { write_pending(); });
}

void JournalFile::write_pending() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopping, nothing left
    std::string bytes = std::exchange(pending_, {});
    writing_ = true;
    lock.unlock();
#ifdef _WIN32
    const bool ok = handle_ != nullptr && write_and_sync(handle_, bytes);
#else
    const bool ok = fd_ >= 0 && write_and_sync(fd_, bytes);
#endif
    lock.lock();
    writing_ = false;
    if (ok) {
      bytes_written_ += bytes.size();
    } else {
      failed_ = true;
    }
    written_.notify_all();
  }
}

void JournalFile::append(std::string_view bytes) {
  {
    std::lock_guard lock(mutex_);
    pending_.append(bytes);
  }
  wake_.notify_one();
}

void JournalFile::flush() {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [this] { return (pending_.empty() && !writing_) || !writer_.joinable(); });
}

void JournalFile::remove() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.clear();
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  close_handle();
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
}

std::uint64_t JournalFile::bytes_written() const {
  std::lock_guard lock(mutex_);
  return bytes_written_;
}

bool JournalFile::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void JournalFile::close_handle() {
#ifdef _WIN32
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
#else
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
#endif
}

bool journal_is_held(const std::filesystem::path& file) {
#ifdef _WIN32
  void* handle = open_locked(file, false);
  if (handle == nullptr) return true;
  CloseHandle(static_cast<HANDLE>(handle));
#else
  const int fd = open_locked(file, false);
  if (fd < 0) return true;
  ::close(fd);
#endif
  return false;
}

}  // namespace morvane

#include "platform/atomic_write.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwctype>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "platform/system_error.h"

namespace morvane {

namespace {

// Saving through a symbolic link replaces the file it points to, not the link.
std::filesystem::path resolved_target(const std::filesystem::path& target) {
  std::error_code error;
  if (std::filesystem::is_symlink(target, error)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
    if (!error) return resolved;
  }
  return target;
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
  const std::filesystem::path parent = target.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// Unique among the saves of this process; the pid and O_EXCL take care of the others.
std::filesystem::path temporary_name(const std::filesystem::path& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
#ifdef _WIN32
  const unsigned long pid = GetCurrentProcessId();
#else
  const unsigned long pid = static_cast<unsigned long>(::getpid());
#endif
  std::filesystem::path name(".");
  name += target.filename();
  name += ".tmp-" + std::to_string(pid) + "-" + std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
  return name;
}

constexpr unsigned kNameAttempts = 16;

IoError io_error(const std::string& what) { return IoError{ErrorKind::Io, what}; }

}  // namespace

#ifdef _WIN32

namespace {

class HandleSink final : public ByteSink {
 public:
  explicit HandleSink(HANDLE file) : file_(file) {}
  bool write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      const bool wrote = WriteFile(file_, bytes.data(), chunk, &written, nullptr) != 0;
      if (!wrote || written == 0) {
        failure_ = wrote ? ERROR_DISK_FULL : GetLastError();  // nothing taken: no room left
        return false;
      }
      bytes.remove_prefix(written);
    }
    return true;
  }
  // The system's reason when a write failed; 0 when none did.
  DWORD failure() const { return failure_; }

 private:
  HANDLE file_;
  DWORD failure_ = 0;
};

// Closes the temporary file and, unless it became the target, deletes it, also when the
// content's writer throws.
struct TemporaryFile {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::filesystem::path path;
  bool renamed = false;

  bool close() {
    const bool closed = CloseHandle(file) != 0;
    file = INVALID_HANDLE_VALUE;
    return closed;
  }
  ~TemporaryFile() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!renamed) DeleteFileW(path.c_str());
  }
};

// A pipe is opened as its client would be, taking one of its server's instances: it is
// refused by its name instead.
bool names_a_pipe(const std::filesystem::path& target) {
  std::wstring name = target.native();
  for (wchar_t& c : name) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
  return name.rfind(L"\\\\.\\pipe\\", 0) == 0 || name.rfind(L"\\\\?\\pipe\\", 0) == 0;
}

}  // namespace

Status check_replaceable(const std::filesystem::path& requested) {
  const std::filesystem::path target = resolved_target(requested);
  if (names_a_pipe(target)) return IoError{ErrorKind::NotAFile, "target is a pipe"};
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return IoError{ErrorKind::IsFolder, "target is a folder"};
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    return IoError{ErrorKind::ReadOnly, "target is read-only"};
  }
  // Devices (NUL, CON, COM1, ...) answer to names in every folder; only a handle tells.
  // Opened for no access at all, which reads and changes nothing.
  const HANDLE handle = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    if (type != FILE_TYPE_DISK) return IoError{ErrorKind::NotAFile, "target is not a regular file"};
  }
  return success();
}

namespace {

// The target, already resolved and checked, replaced by the content.
Status replace_file(const std::filesystem::path& target, const std::function<bool(ByteSink&)>& write_content) {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::filesystem::path temporary;
  for (unsigned attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = folder_of(target) / temporary_name(target, attempt);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return error_from_windows(GetLastError(), "cannot create temporary file");

  TemporaryFile written_file{file, temporary};
  HandleSink sink(file);
  if (!write_content(sink)) {
    if (sink.failure() == 0) return io_error("cannot write temporary file");
    return error_from_windows(sink.failure(), "cannot write temporary file");
  }
  if (!FlushFileBuffers(file)) return error_from_windows(GetLastError(), "cannot flush temporary file");
  if (!written_file.close()) return error_from_windows(GetLastError(), "cannot close temporary file");
  if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return error_from_windows(GetLastError(), "cannot replace file");
  }
  written_file.renamed = true;
  return success();
}

}  // namespace

#else

namespace {

class DescriptorSink final : public ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  bool write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        failure_ = written < 0 ? errno : ENOSPC;
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }
  // The system's reason when a write failed; 0 when none did.
  int failure() const { return failure_; }

 private:
  int fd_;
  int failure_ = 0;
};

// Closes the temporary file and, unless it became the target, deletes it, also when the
// content's writer throws.
struct TemporaryFile {
  int fd = -1;
  std::filesystem::path path;
  bool renamed = false;

  int close() {
    const int closed = ::close(fd);
    fd = -1;
    return closed;
  }
  ~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (!renamed && !path.empty()) ::unlink(path.c_str());
  }
};

IoError errno_error(const char* what) { return error_from_errno(errno, what); }

// Named temporary files, tried one name after the other; -1 with errno when none could be made.
int create_named(const std::filesystem::path& folder, const std::filesystem::path& target,
                 std::filesystem::path& temporary) {
  int fd = -1;
  for (unsigned attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temporary = folder / temporary_name(target, attempt);
    // 0666 lets the umask decide, as for any newly created file.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

#ifdef __linux__
// A file without a name in the folder, where the system can make one: a save that is
// cut short, even by a crash or a kill while a large file is being written, leaves
// nothing behind. It is named only once its content is on disk, just before the rename.
int create_unnamed(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory("/proc/self/fd", error)) return -1;
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool give_name(int fd, const std::filesystem::path& folder, const std::filesystem::path& target,
               std::filesystem::path& temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = folder / temporary_name(target, attempt);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  temporary.clear();
  return false;
}
#endif

// The rename is already done when this runs; a folder that cannot be flushed (some file
// systems refuse) does not make the save a failure.
void flush_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Status check_replaceable(const std::filesystem::path& requested) {
  const std::filesystem::path target = resolved_target(requested);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0) return success();  // a new file, or one creating reports on
  if (S_ISDIR(existing.st_mode)) {
    errno = EISDIR;
    return errno_error("cannot replace file");
  }
  if (!S_ISREG(existing.st_mode)) return IoError{ErrorKind::NotAFile, "target is not a regular file"};
  // Root may write anything, so access() alone would never call a file read-only for it:
  // a file that nobody may write is read-only for everyone.
  constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
  const bool writable = (existing.st_mode & kWriteBits) != 0 &&
                        (::access(target.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS));
  if (!writable) {
    return IoError{ErrorKind::ReadOnly, "target is read-only"};
  }
  return success();
}

namespace {

// The target, already resolved and checked, replaced by the content.
Status replace_file(const std::filesystem::path& target, const std::function<bool(ByteSink&)>& write_content) {
  const std::filesystem::path folder = folder_of(target);

  struct stat existing {};
  const bool target_exists = ::stat(target.c_str(), &existing) == 0;

  std::filesystem::path temporary;  // empty while the file has no name
  int fd = -1;
#ifdef __linux__
  fd = create_unnamed(folder);
#endif
  const bool unnamed = fd >= 0;
  if (!unnamed) fd = create_named(folder, target, temporary);
  if (fd < 0) return errno_error("cannot create temporary file");

  TemporaryFile written_file{fd, temporary};
  if (target_exists && ::fchmod(fd, existing.st_mode & 07777) != 0) return errno_error("cannot set file mode");
  DescriptorSink sink(fd);
  if (!write_content(sink)) {
    if (sink.failure() == 0) return io_error("cannot write temporary file");
    errno = sink.failure();
    return errno_error("cannot write temporary file");
  }
  if (::fsync(fd) != 0) return errno_error("cannot flush temporary file");
#ifdef __linux__
  if (unnamed) {
    if (!give_name(fd, folder, target, temporary)) return errno_error("cannot name temporary file");
    written_file.path = temporary;
  }
#endif
  if (written_file.close() != 0) return errno_error("cannot close temporary file");
  if (::rename(temporary.c_str(), target.c_str()) != 0) return errno_error("cannot replace file");
  written_file.renamed = true;
  flush_folder(folder);
  return success();
}

}  // namespace

#endif

Status write_file_atomically(const std::filesystem::path& target,
                             const std::function<bool(ByteSink&)>& write_content) {
  const Status replaceable = check_replaceable(target);
  if (!replaceable) return replaceable;
  return replace_file(resolved_target(target), write_content);
}

Status write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
  return write_file_atomically(target, [bytes](ByteSink& out) { return out.write(bytes); });
}

}  // namespace morvane

// A journal file on disk, held by the running program that writes it.
//
// The program keeps the file open and locked for as long as it writes to it (flock on
// POSIX, LockFileEx on Windows). The system drops the lock when the process ends, however
// it ends, so a journal whose lock can be taken belongs to no running program: a second
// Morvane leaves the first one's journals alone, and the next start finds a crashed one's.
//
// Appending happens on a thread of the file's own: the frame hands the bytes over and goes
// on, and the thread writes them at once and flushes them to the disk, then sleeps until
// there is more (no wake-ups while nothing is pending).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/result.h"

namespace morvane {

class JournalFile {
 public:
  // A new file in `folder` (made if missing), locked, with `first_bytes` handed to the
  // writing thread as append hands bytes.
  static Result<std::unique_ptr<JournalFile>> create(const std::filesystem::path& folder,
                                                     std::string_view first_bytes);
  // An existing file whose lock no running program holds, cut to its first `keep_bytes`
  // (what was whole in it) so that appends follow them; none when it is held or gone.
  static std::unique_ptr<JournalFile> adopt(const std::filesystem::path& file, std::uint64_t keep_bytes);

  ~JournalFile();  // writes what is pending, then lets go of the file (it stays)
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  // Hands bytes to the writing thread; returns at once.
  void append(std::string_view bytes);
  // Waits until every byte handed over is written (or writing failed).
  void flush();
  // Lets go of the file and deletes it.
  void remove();

  const std::filesystem::path& path() const { return path_; }
  std::uint64_t bytes_written() const;
  bool failed() const;

 private:
  JournalFile() = default;
  void start_writer();
  void write_pending();
  void close_handle();

  std::filesystem::path path_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::string pending_;
  bool writing_ = false;
  bool stopping_ = false;
  bool failed_ = false;
  std::uint64_t bytes_written_ = 0;
  std::thread writer_;
};

inline constexpr std::string_view kJournalExtension = ".journal";

// The journal files in the folder, oldest name first.
std::vector<std::filesystem::path> journal_files(const std::filesystem::path& folder);

// Whether a running program holds the file's lock.
bool journal_is_held(const std::filesystem::path& file);

}  // namespace morvane

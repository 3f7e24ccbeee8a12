// The page's journal files. A page has no file locks and no threads: the journal is written
// at once into the page's file system and, in the same call, handed to the page, which
// keeps it in IndexedDB (the folder in memory goes with the tab). The page holds a Web Lock
// for each journal it writes, so another tab of the same browser leaves it alone, and a
// closed or crashed tab lets go of it; journals another tab holds are never put into this
// page's folder, and the ones it does put there belong to nobody.
#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/journal_file.h"
#include "platform/private_temp_file.h"

namespace morvane {

namespace {

EM_JS(void, page_journal_write, (const char* name, const char* bytes, int size, int from_start), {
  MorvanePage.journalWrite(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size), from_start != 0);
});
EM_JS(void, page_journal_remove, (const char* name), { MorvanePage.journalRemove(UTF8ToString(name)); });
EM_JS(void, page_journal_release, (const char* name), { MorvanePage.journalRelease(UTF8ToString(name)); });

// The journals this page writes: the page's locks, as far as the program is concerned.
std::set<std::filesystem::path>& held_here() {
  static std::set<std::filesystem::path> held;
  return held;
}

bool write_all(int fd, std::string_view bytes) {
  if (::lseek(fd, 0, SEEK_END) < 0) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string name_of(const std::filesystem::path& file) { return file.filename().string(); }

}  // namespace

Result<std::unique_ptr<JournalFile>> JournalFile::create(const std::filesystem::path& folder,
                                                         std::string_view first_bytes) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::unique_ptr<JournalFile> journal(new JournalFile);
  for (int attempt = 0; attempt < 16 && journal->fd_ < 0; ++attempt) {
    const std::filesystem::path candidate =
        folder / (std::to_string(current_process_id()) + "-" + std::to_string(wall_clock_nanoseconds()) + "-" +
                  std::to_string(attempt) + std::string(kJournalExtension));
    journal->fd_ = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (journal->fd_ >= 0) journal->path_ = candidate;
  }
  if (journal->path_.empty()) return IoError{ErrorKind::Io, "cannot create the journal"};
  held_here().insert(journal->path_);
  page_journal_write(name_of(journal->path_).c_str(), nullptr, 0, 1);
  journal->append(first_bytes);
  return journal;
}

std::unique_ptr<JournalFile> JournalFile::adopt(const std::filesystem::path& file, std::uint64_t keep_bytes) {
  if (held_here().contains(file)) return nullptr;
  std::unique_ptr<JournalFile> journal(new JournalFile);
  journal->fd_ = ::open(file.c_str(), O_RDWR);
  if (journal->fd_ < 0) return nullptr;
  journal->path_ = file;
  std::string kept(static_cast<std::size_t>(keep_bytes), '\0');
  if (::pread(journal->fd_, kept.data(), kept.size(), 0) != static_cast<ssize_t>(kept.size()) ||
      ::ftruncate(journal->fd_, static_cast<off_t>(keep_bytes)) != 0) {
    return nullptr;
  }
  held_here().insert(file);
  page_journal_write(name_of(file).c_str(), kept.data(), static_cast<int>(kept.size()), 1);
  journal->bytes_written_ = keep_bytes;
  return journal;
}

JournalFile::~JournalFile() {
  close_handle();
  // The file stays, and is anyone's again: the desktop's lock goes with its handle.
  if (!path_.empty() && held_here().erase(path_) > 0) page_journal_release(name_of(path_).c_str());
}

void JournalFile::append(std::string_view bytes) {
  if (fd_ < 0 || failed_) return;
  if (!write_all(fd_, bytes)) {
    failed_ = true;
    return;
  }
  bytes_written_ += bytes.size();
  page_journal_write(name_of(path_).c_str(), bytes.data(), static_cast<int>(bytes.size()), 0);
}

void JournalFile::flush() {}

void JournalFile::remove() {
  close_handle();
  if (path_.empty()) return;
  held_here().erase(path_);
  page_journal_remove(name_of(path_).c_str());
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

std::uint64_t JournalFile::bytes_written() const { return bytes_written_; }

bool JournalFile::failed() const { return failed_; }

void JournalFile::close_handle() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool journal_is_held(const std::filesystem::path& file) { return held_here().contains(file); }

}  // namespace morvane

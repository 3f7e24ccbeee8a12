/*
 * Exercises replacing a file as a whole: after a save the target holds either all of the new
 * content or exactly what it held before. Each test works in a folder of its own, saves a string
 * or streams pieces through a ByteSink, then checks the returned status, the bytes of the target
 * and the names left in the folder. Failures are provoked at different stages: by targets that are
 * refused, by writers that give up or throw, and by limits or locks set on the system. Limits that
 * hold for the whole process are put back before the results are checked.
 */
#include "platform/atomic_write.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <iterator>
#include <string>
#include <vector>

#include "platform/private_temp_file.h"
#include "platform/utf8_path.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process number and test name together keep tests apart, whether they run in one process or
    // in several at once.
    folder_ = fs::temp_directory_path() /
              ("morvane_atomic_" + std::to_string(current_process_id()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process numbers are used again, so a run that died may have left a folder of this name, and
    // its files would upset the name lists.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode keeps zero bytes and line ends as they are. A file that cannot be opened reads as
  // an empty string, so an empty result alone does not prove that the file exists.
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder_)) out.push_back(utf8_from_path(entry.path().filename()));
    // A directory is listed in no particular order, so the names are sorted to compare with a
    // fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }
#ifndef _WIN32
  static mode_t mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Keeps the permission, set-id and sticky bits and drops the file type. If stat fails, the
    // zeroed struct gives mode 0.
    return info.st_mode & 07777;
  }
#endif

  fs::path folder_;
};

TEST_F(AtomicWrite, CreatesAndReplacesFilesKeepingTheirMode) {
  const fs::path target = folder_ / "game.lib";
  // The length is given because the text has a zero byte inside: 5 + 1 + 5 = 11. Without it the
  // string would end after "first".
  ASSERT_TRUE(write_file_atomically(target, std::string("first\0bytes", 11)).ok());
  EXPECT_EQ(contents(target), std::string("first\0bytes", 11));
#ifndef _WIN32
  // The mask can only be read by setting another, so it is set to 0 and put back at once. A mask
  // of 022 gives 0644 for a new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(mode_of(target), 0666 & ~mask);  // as any new file
  ::chmod(target.c_str(), 0640);
#endif
  ASSERT_TRUE(write_file_atomically(target, "second").ok());
  EXPECT_EQ(contents(target), "second");
#ifndef _WIN32
  // The new content takes over the mode of the file it replaces, not the mode a new file would
  // get.
  EXPECT_EQ(mode_of(target), 0640u);
#endif
  ASSERT_TRUE(write_file_atomically(target, "").ok());
  EXPECT_EQ(contents(target), "");
  EXPECT_EQ(names(), std::vector<std::string>{"game.lib"});
}

TEST_F(AtomicWrite, UnicodeNamesInUnicodeFolders) {
  const fs::path folder = folder_ / path_from_utf8("棋譜");
  fs::create_directories(folder);
  // Besides spaces and a symbol, the name has a character that needs two units in UTF-16.
  const fs::path target = folder / path_from_utf8("定石 ☆ 𠀋.lib");
  ASSERT_TRUE(write_file_atomically(target, "first").ok());
  // The second save takes the path for an existing file, so both creating and replacing meet the
  // unusual names.
  ASSERT_TRUE(write_file_atomically(target, "second").ok());
  EXPECT_EQ(contents(target), "second");
  EXPECT_EQ(utf8_from_path(target.filename()), "定石 ☆ 𠀋.lib");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(AtomicWrite, SavingThroughALinkReplacesTheLinkedFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows lets only administrators make symbolic links";
#endif
  const fs::path real = folder_ / "real.lib";
  const fs::path link = folder_ / "link.lib";
  put(real, "old");
  fs::create_symlink(real, link);
  ASSERT_TRUE(write_file_atomically(link, "new").ok());
  // A plain rename onto the link's path would replace the link itself and leave the real file old,
  // so both are checked.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(real), "new");
}

TEST_F(AtomicWrite, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path old_file = folder_ / "keep.lib";
  put(old_file, "precious");
  fs::create_directories(folder_ / "a_folder.lib" / "inside");
  // The kind is what the interface puts in words for the user.
  struct Case {
    const char* name;
    fs::path target;
    ErrorKind kind;
  };
  const std::vector<Case> cases = {
      {"target is a folder", folder_ / "a_folder.lib", ErrorKind::IsFolder},
      {"folder does not exist", folder_ / "missing" / "x.lib", ErrorKind::NotFound},
      {"a file where the folder should be", old_file / "x.lib", ErrorKind::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Status saved = write_file_atomically(c.target, "replacement");
    EXPECT_FALSE(saved.ok());
    // The expectation above does not end the test, so the error is read only when there is one.
    if (!saved.ok()) {
      EXPECT_EQ(saved.error().kind, c.kind) << saved.error().message;
    }
    EXPECT_EQ(contents(old_file), "precious");
    // The list also shows that the missing folder was not created on the way.
    EXPECT_EQ(names(), (std::vector<std::string>{"a_folder.lib", "keep.lib"}));
  }
}

// Renaming over a device or a FIFO would put a file where the system had its device, and
// over a read-only file would undo what the user asked for: such targets are refused with
// their reason and stay exactly as they were.
TEST_F(AtomicWrite, TargetsThatAreNoPlainWritableFileAreRefusedWithTheirReason) {
  struct Case {
    std::string name;
    fs::path target;
    ErrorKind kind;
  };
  std::vector<Case> cases;
  const fs::path read_only = folder_ / "read_only.lib";
  put(read_only, "keep me");
#ifdef _WIN32
  ASSERT_TRUE(SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
  cases.push_back({"a file with the read-only attribute", read_only, ErrorKind::ReadOnly});
  cases.push_back({"the NUL device", folder_ / "NUL", ErrorKind::NotAFile});
#else
  // A rename needs write permission on the folder, not on the file, so the system would let a
  // read-only file be replaced; the refusal has to come from looking at its mode.
  ASSERT_EQ(::chmod(read_only.c_str(), 0444), 0);
  cases.push_back({"a file nobody may write", read_only, ErrorKind::ReadOnly});
  const fs::path fifo = folder_ / "fifo.lib";
  // Opening a FIFO for writing normally waits for a reader, so a save that opened its target
  // before looking at the type could hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({"a FIFO", fifo, ErrorKind::NotAFile});
  fs::create_symlink(fifo, folder_ / "link_to_fifo.lib");
  cases.push_back({"a link to a FIFO", folder_ / "link_to_fifo.lib", ErrorKind::NotAFile});
  // A device like /dev/null, made here where the system lets this process make one.
  const fs::path device = folder_ / "null.lib";
  // Making a device node usually needs special rights. Where it is refused, the case is left out
  // and the FIFO cases still run.
  const bool device_made = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (device_made) cases.push_back({"a character device", device, ErrorKind::NotAFile});
#endif
  cases.push_back({"a folder", folder_, ErrorKind::IsFolder});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // symlink_status looks at the link itself, while status below follows it. For the link to a
    // FIFO, this checks both that the link is still there and that it still leads to a FIFO.
    const bool existed = fs::exists(fs::symlink_status(c.target));
    const fs::file_type type = fs::status(c.target).type();
    // The check alone must refuse the target too, without a save being tried.
    EXPECT_EQ(check_replaceable(c.target).ok(), false);
    const Status saved = write_file_atomically(c.target, "replacement");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, c.kind) << saved.error().message;
    EXPECT_EQ(fs::exists(fs::symlink_status(c.target)), existed);
    EXPECT_EQ(fs::status(c.target).type(), type);
  }
  EXPECT_EQ(contents(read_only), "keep me");
  // A name that does not exist yet counts as replaceable, since saving there creates the file.
  EXPECT_TRUE(check_replaceable(folder_ / "new.lib").ok());
#ifdef _WIN32
  EXPECT_TRUE(GetFileAttributesW(read_only.c_str()) & FILE_ATTRIBUTE_READONLY);
  SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_NORMAL);  // so the folder can go
#else
  // The skip comes last, so all the other cases have been checked by then and a failure among them
  // still counts.
  if (!device_made) GTEST_SKIP() << "no device node could be made here, so only a FIFO stood for one";
#endif
}

TEST_F(AtomicWrite, StreamedContentReplacesTheFileOnlyWhenItsWriterFinishes) {
  const fs::path target = folder_ / "keep.db";
  put(target, "precious");
  const std::string piece(300'000, 'x');
  // Each writer stops after several pieces are already in the temporary file.
  struct Case {
    const char* name;
    std::function<bool(ByteSink&)> write_content;
  };
  // Both writers hand over two pieces, 600,000 bytes, before they stop: one by returning false,
  // the other by an exception.
  const std::vector<Case> cases = {
      {"the writer gives up", [&](ByteSink& out) { return out.write(piece) && out.write(piece) && false; }},
      {"the writer throws",
       [&](ByteSink& out) -> bool {
         if (out.write(piece) && out.write(piece)) throw std::runtime_error("out of memory");
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The exception may pass through to the caller or be turned into a failed status; the test
    // accepts either, as long as the old file survives and the folder is clean.
    try {
      EXPECT_FALSE(write_file_atomically(target, c.write_content).ok());
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(contents(target), "precious");
    EXPECT_EQ(names(), std::vector<std::string>{"keep.db"});
  }
  // Returning true is what lets the new content take the target's place. It is longer than one
  // piece, 300,003 bytes, so the order of the pieces shows as well.
  ASSERT_TRUE(write_file_atomically(target, [&](ByteSink& out) { return out.write(piece) && out.write("end"); }).ok());
  EXPECT_EQ(contents(target), piece + "end");
  EXPECT_EQ(names(), std::vector<std::string>{"keep.db"});
}

#ifdef _WIN32

TEST_F(AtomicWrite, AReplaceThatFailsLeavesTheOldFileAndNoTemporaryFile) {
  // Another program holding the file open without sharing it makes the replace fail
  // after the temporary file was written.
  const fs::path target = folder_ / "keep.lib";
  put(target, "precious");
  // The zero is the share mode: until this handle is closed, no one else can open the file for
  // reading, writing or deleting.
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const Status result = write_file_atomically(target, std::string(100'000, 'x'));
  // The handle must be closed before the checks, or reading the target back would be shut out as
  // well.
  CloseHandle(held);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(contents(target), "precious");
  EXPECT_EQ(names(), std::vector<std::string>{"keep.lib"});
}

#else

TEST_F(AtomicWrite, AWriteThatFailsHalfwayLeavesTheOldFile) {
  // A file size limit makes the write itself fail after the temporary file exists.
  const fs::path target = folder_ / "keep.lib";
  put(target, "precious");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process when a write goes over the limit. Ignored, it lets the
  // write fail with an error that the save can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so a process without special rights can
  // raise the soft one again afterwards.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Status result = write_file_atomically(target, std::string(100'000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(contents(target), "precious");
  EXPECT_EQ(names(), std::vector<std::string>{"keep.lib"});
}

#ifdef __linux__
TEST_F(AtomicWrite, WhileTheContentIsWrittenTheFolderShowsNoTemporaryFile) {
  // Where the file system can make unnamed files, a save killed halfway leaves no trace.
  const int probe = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  // The probe asks the folder's own file system, since support for unnamed files differs from one
  // to another.
  if (probe < 0) GTEST_SKIP() << "this file system makes no unnamed files";
  ::close(probe);
  const fs::path target = folder_ / "keep.db";
  put(target, "precious");
  std::vector<std::string> seen_while_writing;
  const Status saved = write_file_atomically(target, [&](ByteSink& out) {
    const bool written = out.write(std::string(500'000, 'x'));
    // The names are read inside the writer, after the bytes were handed over and before the save
    // can finish: the moment when a named temporary file would show.
    seen_while_writing = names();
    return written;
  });
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(seen_while_writing, std::vector<std::string>{"keep.db"});
  EXPECT_EQ(contents(target).size(), 500'000u);
  EXPECT_EQ(names(), std::vector<std::string>{"keep.db"});
}
#endif

TEST_F(AtomicWrite, AStreamedWriteThatFailsPartWayStopsTheWriterAndLeavesTheOldFile) {
  const fs::path target = folder_ / "keep.db";
  put(target, "precious");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Room for exactly ten pieces of 100,000 bytes, while the loop below offers up to a hundred.
  small.rlim_cur = 1'000'000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int pieces_taken = 0;
  const Status result = write_file_atomically(target, [&](ByteSink& out) {
    for (int i = 0; i < 100; ++i) {
      if (!out.write(std::string(100'000, 'x'))) return false;
      // Counted only after the sink has taken the piece, so the refused one is left out.
      ++pieces_taken;
    }
    return true;
  });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(result.ok());
  // Ten pieces fill the limit exactly and the eleventh is refused. The exact count shows that the
  // writer hears of a failure on the piece that meets it, not some pieces later or only at the
  // end.
  EXPECT_EQ(pieces_taken, 10);
  EXPECT_EQ(contents(target), "precious");
  EXPECT_EQ(names(), std::vector<std::string>{"keep.db"});
}

#endif

}  // namespace
}  // namespace morvane

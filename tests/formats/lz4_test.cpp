/*
 * Drives the LZ4 path of the database reader and the private temporary file underneath it. Frames
 * are built in memory with the LZ4 library, unpacked through decompress_lz4 or read_db, and
 * compared with the content they were made from. Around each step the tests list a scratch folder,
 * since which files exist, and for how long, matters as much as the bytes. Tests of read_db, which
 * takes no folder, redirect the system's temporary folder to the scratch one, so the scratch
 * folder has to be created first and outlive the redirection.
 */
#include <gtest/gtest.h>
#include <lz4frame.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/db_format.h"
#include "formats/lz4_frame.h"
#include "platform/private_temp_file.h"
#include "platform/utf8_path.h"
#include "tests/formats/db_test_bytes.h"
#include "samples.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::db_bytes;

constexpr std::uint64_t kNoLimit = 10'000'000;

// A fresh folder of our own, removed with everything in it.
class ScratchFolder {
 public:
  // The process id keeps parallel test runs apart and the counter keeps folders within one run
  // apart. An id can come round again, so whatever an earlier process left at this path is cleared
  // before the folder is made.
  ScratchFolder() {
    static int count = 0;
    path_ = fs::temp_directory_path() /
            ("morvane_lz4_test_" + std::to_string(current_process_id()) + "_" + std::to_string(count++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // The overload taking an error code is used because an exception leaving a destructor would end
  // the whole test program.
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  // Lists one level only, in no particular order, so callers check the count or emptiness before
  // looking at names[0].
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(path_)) out.push_back(utf8_from_path(entry.path().filename()));
    return out;
  }

 private:
  fs::path path_;
};

// The variable that names the system's temporary folder.
#ifdef _WIN32
constexpr const char* kTemporaryFolderVariable = "TMP";
void set_variable(const char* name, const std::string& value) { ::_putenv_s(name, value.c_str()); }
// With an empty value _putenv_s removes the variable rather than setting it to nothing.
void unset_variable(const char* name) { ::_putenv_s(name, ""); }
#else
constexpr const char* kTemporaryFolderVariable = "TMPDIR";
void set_variable(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
void unset_variable(const char* name) { ::unsetenv(name); }
#endif

// Points the system's temporary folder at another folder while it lives.
class TemporaryFolderOverride {
 public:
  // The old value is copied into a string before the variable changes, because the pointer getenv
  // returns may not survive the next change to the environment.
  explicit TemporaryFolderOverride(const fs::path& folder) {
    if (const char* old = std::getenv(kTemporaryFolderVariable)) old_ = old;
    set_variable(kTemporaryFolderVariable, folder.string());
  }
  ~TemporaryFolderOverride() {
    if (old_) {
      set_variable(kTemporaryFolderVariable, *old_);
    } else {
      unset_variable(kTemporaryFolderVariable);
    }
  }

 private:
  // Empty when the variable was not set at all; the destructor then unsets it instead of leaving
  // an empty value behind.
  std::optional<std::string> old_;
};

// With the checksum on, the frame ends in a 4-byte end mark followed by a 4-byte checksum of the
// content. BadFramesFailAndLeaveNothing counts on those sizes when it cuts a frame short.
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& content, bool checksum = true) {
  LZ4F_preferences_t preferences{};
  preferences.frameInfo.contentChecksumFlag = checksum ? LZ4F_contentChecksumEnabled : LZ4F_noContentChecksum;
  std::vector<std::uint8_t> frame(LZ4F_compressFrameBound(content.size(), &preferences));
  const std::size_t size = LZ4F_compressFrame(frame.data(), frame.size(), content.data(), content.size(), &preferences);
  EXPECT_FALSE(LZ4F_isError(size));
  frame.resize(size);
  return frame;
}

// Bytes that compress, but not to nothing: a long, varied run.
std::vector<std::uint8_t> varied_bytes(std::size_t size) {
  std::vector<std::uint8_t> out(size);
  // A fixed seed gives the same bytes on each run. The state wraps at 32 bits, and the letter
  // comes from bits 16 to 19 because the low bits of such a generator repeat quickly. The first
  // state is 3554416254; shifted by 16 it is 54236, whose remainder by 16 is 12, so the first byte
  // is 'm'.
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    out[i] = static_cast<std::uint8_t>((state >> 16) % 16 + 'a');
  }
  return out;
}

// Nodes and texts are matched index by index, so both trees must have been built in the same
// order, not merely have the same shape. The counts are asserted first to keep the indexing of b
// in range. A failed ASSERT leaves only this helper; the calling test goes on.
void expect_same_tree(const RecordTree& a, const RecordTree& b) {
  ASSERT_EQ(a.node_count(), b.node_count());
  for (NodeIndex n = 0; n < a.node_count(); ++n) {
    const RecordNode& x = a.nodes()[n];
    const RecordNode& y = b.nodes()[n];
    ASSERT_EQ(x.key, y.key) << n;
    ASSERT_EQ(x.parent, y.parent) << n;
    ASSERT_EQ(x.first_child, y.first_child) << n;
    ASSERT_EQ(x.next_sibling, y.next_sibling) << n;
    ASSERT_EQ(x.mv, y.mv) << n;
    ASSERT_EQ(x.texts, y.texts) << n;
  }
  ASSERT_EQ(a.text_pool().size(), b.text_pool().size());
  for (TextId id = 0; id < a.text_pool().size(); ++id) ASSERT_EQ(a.text_pool().raw_bytes(id), b.text_pool().raw_bytes(id));
}

TEST(Lz4Database, CompressedGuideReadsExactlyLikeItsContent) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  auto compressed = read_db(test::file_bytes(samples / "jiutian_guide_v5-1_lz4.db"), kNoLimit, TextEncoding::UTF8);
  auto plain = read_db(test::file_bytes(samples / "jiutian_guide_v5-1_uncompressed.db"), kNoLimit, TextEncoding::UTF8);
  ASSERT_TRUE(compressed.ok());
  ASSERT_TRUE(plain.ok());
  expect_same_tree(compressed.value(), plain.value());
}

TEST(Lz4Database, ReadingLeavesNoTemporaryFileBehind) {
  ScratchFolder folder;
  // Declared after the folder so that it is destroyed first: the variable is restored before the
  // folder it names disappears.
  const TemporaryFolderOverride redirect(folder.path());
  const std::vector<std::uint8_t> content = db_bytes({
      {{{7, 7}}, {}, 0, 0, "center"},
      {{{7, 7}}, {{8, 8}}, 0, 1000, ""},
  });
  auto from_frame = read_db(compress(content), kNoLimit, TextEncoding::UTF8);
  auto from_content = read_db(content, kNoLimit, TextEncoding::UTF8);
  ASSERT_TRUE(from_frame.ok());
  ASSERT_TRUE(from_content.ok());
  expect_same_tree(from_frame.value(), from_content.value());
  // Both trees are still alive here, so an empty folder shows that they do not depend on the
  // unpacked file.
  EXPECT_TRUE(folder.names().empty());
}

TEST(Lz4Frame, ContentLivesInAPrivateFileWhileHeld) {
  ScratchFolder folder;
  const std::vector<std::uint8_t> content = varied_bytes(100'000);  // many 8 KiB pieces
  {
    auto decompressed = decompress_lz4(compress(content), folder.path());
    ASSERT_TRUE(decompressed.ok());
    const auto bytes = decompressed.value().bytes();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), content.begin(), content.end()));

    const auto names = folder.names();
    ASSERT_EQ(names.size(), 1u);
    const std::string prefix = "renju_lz4_temp_" + std::to_string(current_process_id()) + "_";
    ASSERT_TRUE(names[0].starts_with(prefix) && names[0].ends_with(".db")) << names[0];
    // Drops the prefix and the three characters of ".db". What is left must be one to nine digits,
    // the range of a nanosecond count below one second.
    const std::string nanoseconds = names[0].substr(prefix.size(), names[0].size() - prefix.size() - 3);
    EXPECT_TRUE(!nanoseconds.empty() && nanoseconds.size() <= 9 &&
                nanoseconds.find_first_not_of("0123456789") == std::string::npos)
        << names[0];
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path() / names[0])));
#ifndef _WIN32
    // lstat describes the entry itself and would not follow a link. The mask drops the file type
    // bits, leaving 0600: the owner may read and write, nobody else may do anything.
    struct stat info {};
    ASSERT_EQ(::lstat((folder.path() / names[0]).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif
  }
  // The block above ended the life of the decompressed content, and its file must have gone with
  // it.
  EXPECT_TRUE(folder.names().empty());
}

TEST(Lz4Frame, BadFramesFailAndLeaveNothing) {
  const std::vector<std::uint8_t> content = varied_bytes(20'000);
  const std::vector<std::uint8_t> good = compress(content);
  std::vector<std::uint8_t> flipped = good;
  // XOR with a non-zero value is sure to change the byte. Should the damaged block still decode,
  // the content checksum is there to expose it.
  flipped[flipped.size() / 2] ^= 0x5A;
  std::vector<std::uint8_t> trailing = good;
  trailing.push_back(0x42);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> frame;
  };
  // The frame header here is 7 bytes: 4 of magic, 2 of descriptor and 1 of header checksum, so 6
  // bytes stop just short of that checksum. Taking 9 off the end removes the content checksum, the
  // end mark and the last byte of block data.
  const Case cases[] = {
      {"magic alone", {0x04, 0x22, 0x4D, 0x18}},
      {"header cut", {good.begin(), good.begin() + 6}},
      {"frame cut before its end mark", {good.begin(), good.end() - 9}},
      {"damaged block", flipped},
      {"stray byte after the frame", trailing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that a file left by one cannot be blamed on another.
    ScratchFolder folder;
    auto decompressed = decompress_lz4(c.frame, folder.path());
    ASSERT_FALSE(decompressed.ok());
    EXPECT_EQ(decompressed.error().message, "LZ4 decompression failed");
    EXPECT_EQ(decompressed.error().kind, ErrorKind::DamagedCompression);
    EXPECT_TRUE(folder.names().empty());

    // The same frame again through read_db, which must pass the decompression error on with its
    // message unchanged and also leave nothing behind.
    const TemporaryFolderOverride redirect(folder.path());
    auto tree = read_db(c.frame, kNoLimit, TextEncoding::UTF8);
    ASSERT_FALSE(tree.ok());
    EXPECT_EQ(tree.error().message, "LZ4 decompression failed");
    EXPECT_TRUE(folder.names().empty());
  }
}

TEST(Lz4Frame, ConcatenatedFramesAndUnusableFolders) {
  const std::vector<std::uint8_t> first = varied_bytes(10'000);
  const std::vector<std::uint8_t> second = varied_bytes(3'000);
  std::vector<std::uint8_t> frames = compress(first);
  // The second frame carries no content checksum, so the settings of the first must not be assumed
  // for the next.
  const std::vector<std::uint8_t> more = compress(second, false);
  frames.insert(frames.end(), more.begin(), more.end());
  std::vector<std::uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());

  ScratchFolder folder;
  // The usable folder comes first. Its file is gone when that round ends, which is why the second
  // round can expect 0 names in the same folder.
  for (const fs::path& place : {folder.path(), folder.path() / "missing" / "folder"}) {
    SCOPED_TRACE(place.string());
    auto decompressed = decompress_lz4(frames, place);
    ASSERT_TRUE(decompressed.ok());
    // In a folder it cannot write to, the content is held in memory instead.
    EXPECT_EQ(folder.names().size(), place == folder.path() ? 1u : 0u);
    const auto bytes = decompressed.value().bytes();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), both.begin(), both.end()));
  }
}

TEST(Lz4Database, ContentTooShortForTheCountIsEof) {
  // The frame itself is sound, so the error must be the database reader's own "EOF" and not the
  // decompression message. Three bytes and no bytes at all are both too few.
  auto tree = read_db(compress({1, 0, 0}), kNoLimit, TextEncoding::UTF8);
  ASSERT_FALSE(tree.ok());
  EXPECT_EQ(tree.error().message, "EOF");
  auto empty = read_db(compress({}), kNoLimit, TextEncoding::UTF8);
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().message, "EOF");
}

// Binary mode keeps line endings as they are on Windows. A file that cannot be opened reads as an
// empty string.
std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PrivateTempFile, NeverFollowsALinkPlantedAtItsName) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows lets only administrators make symbolic links";
#endif
  ScratchFolder folder;
  ScratchFolder elsewhere;
  const fs::path victim = elsewhere.path() / "victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, folder.path() / "planted");
  // Opening a dangling link for writing in the ordinary way would create its target, so the
  // target's absence is checked at the end as well as the victim's content.
  const fs::path not_there = elsewhere.path() / "would-be-created";
  fs::create_symlink(not_there, folder.path() / "dangling");

  const std::vector<std::string> names = {"planted", "dangling", "fresh"};
  // Attempts count from 0, so the two links use up attempts 0 and 1 and "fresh" is attempt 2.
  // Asking for a fourth name would throw from at().
  auto file = PrivateTempFile::create(folder.path(), [&](int attempt) { return names.at(attempt); });
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.value().path(), folder.path() / "fresh");
  const std::string secret = "overwritten?";
  ASSERT_TRUE(file.value().write_all({reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size()}).ok());
  ASSERT_TRUE(file.value().finish_writing().ok());
  EXPECT_EQ(file_text(folder.path() / "fresh"), secret);

  EXPECT_EQ(file_text(victim), "precious");
  EXPECT_FALSE(fs::exists(not_there));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "planted"));
}

TEST(PrivateTempFile, GivesUpWhenEveryNameIsTaken) {
  ScratchFolder folder;
  std::ofstream(folder.path() / "taken") << "theirs";
  int attempts = 0;
  // The callback ignores the attempt number and offers the same name again, so only the limit on
  // attempts can end the loop. Giving up must not remove or alter the file already there.
  auto file = PrivateTempFile::create(folder.path(), [&](int) {
    ++attempts;
    return std::string("taken");
  });
  EXPECT_FALSE(file.ok());
  EXPECT_EQ(attempts, PrivateTempFile::kMaxAttempts);
  EXPECT_EQ(file_text(folder.path() / "taken"), "theirs");
}

TEST(PrivateTempFile, RemovedWhateverWayItsOwnerEnds) {
  ScratchFolder folder;
  const auto named = [](const char* name) { return [name](int) { return std::string(name); }; };
  {
    // finish_writing is not called here; the file has to go even when its owner is dropped
    // halfway.
    auto unfinished = PrivateTempFile::create(folder.path(), named("unfinished"));
    ASSERT_TRUE(unfinished.ok());
    EXPECT_TRUE(fs::exists(folder.path() / "unfinished"));
  }
  EXPECT_FALSE(fs::exists(folder.path() / "unfinished"));
  {
    auto first = PrivateTempFile::create(folder.path(), named("first"));
    auto second = PrivateTempFile::create(folder.path(), named("second"));
    ASSERT_TRUE(first.ok() && second.ok());
    // The result object lives on after being moved from, and its destructor must not delete a file
    // that now belongs to moved.
    PrivateTempFile moved = std::move(first).value();
    EXPECT_TRUE(fs::exists(folder.path() / "first"));
    moved = std::move(second).value();  // the file it held goes at once
    EXPECT_FALSE(fs::exists(folder.path() / "first"));
    EXPECT_TRUE(fs::exists(folder.path() / "second"));
  }
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace morvane

/*
 * Saves and loads whole record files on disk and compares the results with trees and bytes held in
 * memory. Trees come from sample files or a generator, go out through save_record_file as a
 * library or as a plain or compressed database, and come back through load_record_file. The
 * comparison is by outline, by exact bytes, or by the kind and form reported. Several tests also
 * count the entries in their folder at the end, so a forgotten temporary file fails them.
 */
#include "formats/record_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/branch_marks.h"
#include "formats/db_format.h"
#include "formats/lib_format.h"
#include "formats/lz4_frame.h"
#include "formats/lib_test_bytes.h"
#include "platform/utf8_path.h"
#include "tests/support/db_bytes.h"
#include "tests/support/record_outline.h"
#include "tests/support/synthetic_library.h"
#include "samples.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

TEST(RecordFile, DisplayNameIsTheLastComponentWhenItIsUtf8) {
  struct Case {
    std::string path;
    const char* name;
  };
#ifdef _WIN32
  // Windows names are UTF-16: the only name that is no text is one with a lone surrogate.
  const std::vector<Case> cases = {
      {"C:\\me\\openings.lib", "openings.lib"},
      {"relative\\漱星阁.lib", "漱星阁.lib"},
      {"C:\\x\\\xF0\x9F\x98\x80.lib", "\xF0\x9F\x98\x80.lib"},
  };
  // A lone surrogate has no valid UTF-8 form, so this path is built straight from wide characters
  // instead of joining the table, whose paths go through path_from_utf8.
  EXPECT_EQ(display_name_of(std::filesystem::path(std::wstring(L"C:\\x\\a\xD800.lib"))), "Unknown");
#else
  const std::vector<Case> cases = {
      {"/home/me/openings.lib", "openings.lib"},
      {"relative/漱星阁.lib", "漱星阁.lib"},
      {"/x/\xC2\xFE.lib", "Unknown"},           // GBK bytes, not UTF-8
      {"/x/\xC0\xAF.lib", "Unknown"},           // an overlong slash
      {"/x/\xED\xA0\x80.lib", "Unknown"},       // a UTF-16 surrogate
      {"/x/\xF0\x9F\x98\x80.lib", "\xF0\x9F\x98\x80.lib"},
      {"/x/truncated\xE6\xBC", "Unknown"},
  };
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(display_name_of(path_from_utf8(c.path)), c.name);
  }
}

class RecordFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes running at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("morvane_record_file_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  // The folder goes after each test, so the next one in this process starts with an empty folder
  // and its entry counts hold.
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(RecordFileOnDisk, LoadsALibraryAndTimesIt) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const auto loaded = load_record_file(samples / "D4.lib", 80'000'000, TextEncoding::ShiftJIS);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.value().kind, FileKind::Library);
  EXPECT_EQ(loaded.value().display_name, "D4.lib");
  EXPECT_EQ(loaded.value().tree.node_count(), 3059u);
  // The time differs from run to run, and a coarse clock may even give zero, so only a negative
  // value is wrong.
  EXPECT_GE(loaded.value().load_seconds, 0.0);
  EXPECT_EQ(loaded.value().path, samples / "D4.lib");
}

TEST_F(RecordFileOnDisk, FailedLoadsReportTheError) {
  // The unnamed stream closes at the end of the statement, so the bytes are on disk before
  // anything is loaded.
  std::ofstream(folder_ / "header_only.lib", std::ios::binary) << std::string(20, '\xFF');
  // Opening the stream already creates the file; nothing is written, so its length stays zero.
  std::ofstream(folder_ / "empty.lib", std::ios::binary).flush();
  fs::create_directories(folder_ / "folder.lib");
  // A valid library of two moves, the second flagged as having no child, so that only the node
  // limit can make its load fail.
  std::ofstream(folder_ / "two_moves.lib", std::ios::binary)
      << test::LibBytes().record(0x78, 0x00).record(0x79, kLibFlagNoChild).str();
  struct Case {
    fs::path path;
    std::uint64_t max_nodes;
  };
  const std::vector<Case> cases = {
      {folder_ / "missing.lib", 1000},
      {folder_ / "header_only.lib", 1000},
      {folder_ / "empty.lib", 1000},
      {folder_ / "folder.lib", 1000},
      {folder_ / "two_moves.lib", 1},  // not even the first move fits beside the root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_FALSE(load_record_file(c.path, c.max_nodes, TextEncoding::UTF8).ok());
  }
}

TEST_F(RecordFileOnDisk, SavedLibrariesLoadBackTheSame) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  auto original = load_record_file(samples / "shuxingge_opening_guide_gbk.lib", 80'000'000, TextEncoding::GBK);
  ASSERT_TRUE(original.ok());
  RecordTree& tree = original.value().tree;
  const fs::path target = folder_ / "copy.lib";
  // The target exists already, so the save has to replace a file and not just create one.
  std::ofstream(target, std::ios::binary) << "an older file";
  ASSERT_TRUE(save_record_file(target, tree.nodes(), tree.text_pool(), TextEncoding::GBK).ok());
  const auto copy = load_record_file(target, 80'000'000, TextEncoding::GBK);
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ(record_outline(copy.value().tree.nodes(), copy.value().tree.text_pool()),
            record_outline(tree.nodes(), tree.text_pool()));
  const std::string library = write_lib(tree.nodes(), tree.text_pool());
  // The whole file is compared, so bytes left over from the older content would show as well.
  EXPECT_EQ(test::file_bytes(target), std::vector<std::uint8_t>(library.begin(), library.end()));

  // Saving a branch writes the arena with the mask of the branch.
  const fs::path branch = folder_ / "branch.lib";
  const std::vector<bool> mask = branch_mask(tree, 5);
  // The nodes and texts are passed whole; the mask alone decides which of them reach the file. It
  // is handed over by pointer and has to outlive the call.
  ASSERT_TRUE(save_record_file(branch, tree.nodes(), tree.text_pool(), TextEncoding::GBK, {}, DatabaseForm::Plain, {},
                               {}, &mask).ok());
  // The tree in memory must be unchanged by the masked save, so it is compared with the copy
  // loaded before that save.
  EXPECT_EQ(record_outline(tree.nodes(), tree.text_pool()), record_outline(copy.value().tree.nodes(), copy.value().tree.text_pool()));
  const auto saved_branch = load_record_file(branch, 80'000'000, TextEncoding::GBK);
  ASSERT_TRUE(saved_branch.ok());
  // Together the two bounds say that the mask left something out and yet kept more than a handful
  // of nodes.
  EXPECT_LT(saved_branch.value().tree.node_count(), tree.node_count());
  EXPECT_GT(saved_branch.value().tree.node_count(), 5u);
}

TEST_F(RecordFileOnDisk, DatabasesSaveInEitherFormAndReadBackTheSame) {
  // Large enough for many linked blocks in the frame.
  const RecordTree tree = synthetic_record_tree(20'000, 7);
  const fs::path plain = folder_ / "plain.db";
  const fs::path compressed = folder_ / "Compressed.DB";  // the extension in any case
  ASSERT_TRUE(save_record_file(plain, tree.nodes(), tree.text_pool(), TextEncoding::ShiftJIS, {}, DatabaseForm::Plain).ok());
  ASSERT_TRUE(save_record_file(compressed, tree.nodes(), tree.text_pool(), TextEncoding::ShiftJIS, {}, DatabaseForm::Lz4).ok());

  const std::vector<std::uint8_t> plain_bytes = test::file_bytes(plain);
  const std::vector<std::uint8_t> compressed_bytes = test::file_bytes(compressed);
  const std::string written = write_db(tree.nodes(), tree.text_pool(), TextEncoding::ShiftJIS);
  // The plain form is exactly what write_db returns, with nothing added around it.
  EXPECT_EQ(plain_bytes, std::vector<std::uint8_t>(written.begin(), written.end()));
  ASSERT_TRUE(starts_with_lz4_frame(compressed_bytes));
  EXPECT_LT(compressed_bytes.size(), plain_bytes.size() / 2);
  const auto decompressed = decompress_lz4_to_memory(compressed_bytes);
  ASSERT_TRUE(decompressed.ok());
  // Unpacking the compressed file gives the plain file byte for byte, so the two forms differ only
  // in the frame around the same database.
  EXPECT_EQ(decompressed.value(), plain_bytes);

  // Both files are loaded with the same encoding argument, so a difference in the outlines can
  // only come from the form.
  const auto plain_loaded = load_record_file(plain, 80'000'000, TextEncoding::UTF8);
  const auto compressed_loaded = load_record_file(compressed, 80'000'000, TextEncoding::UTF8);
  ASSERT_TRUE(plain_loaded.ok());
  ASSERT_TRUE(compressed_loaded.ok());
  EXPECT_EQ(plain_loaded.value().form, DatabaseForm::Plain);
  EXPECT_EQ(compressed_loaded.value().form, DatabaseForm::Lz4);
  EXPECT_EQ(compressed_loaded.value().kind, FileKind::Database);
  EXPECT_EQ(record_outline(compressed_loaded.value().tree.nodes(), compressed_loaded.value().tree.text_pool()),
            record_outline(plain_loaded.value().tree.nodes(), plain_loaded.value().tree.text_pool()));
  // Just the two databases are left: neither save leaves a temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(RecordFileOnDisk, LongWorkReportsToTheEndAndAStopChangesNothing) {
  const RecordTree tree = synthetic_record_tree(300'000, 3);
  const fs::path library = folder_ / "big.lib";
  ASSERT_TRUE(save_record_file(library, tree.nodes(), tree.text_pool(), TextEncoding::ShiftJIS).ok());
  // Kept for later, when a stopped save must leave a file with this content untouched.
  const std::vector<std::uint8_t> library_bytes = test::file_bytes(library);
  struct Case {
    const char* name;
    DatabaseForm form;
  };
  for (const Case& c : {Case{"plain.db", DatabaseForm::Plain}, Case{"compressed.db", DatabaseForm::Lz4}}) {
    SCOPED_TRACE(c.name);
    const fs::path database = folder_ / c.name;
    std::vector<double> heard;
    // The callback appends to the vector above by reference, so the same listener serves the save
    // and then the load.
    const WorkProgress listening([&](double done) { heard.push_back(done); });
    ASSERT_TRUE(
        save_record_file(database, tree.nodes(), tree.text_pool(), TextEncoding::ShiftJIS, {}, c.form, {}, listening).ok());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 1.0);
    // Cleared so that the order check below sees the reports of the load alone; those of the save
    // would end at 1.0 and break the order.
    heard.clear();
    ASSERT_TRUE(load_record_file(database, 80'000'000, TextEncoding::UTF8, listening).ok());
    // With fewer than two reports, the order check would pass without showing anything.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard.back(), 1.0);

    // Stopped, a save over an existing file leaves it as it was, and nothing beside it.
    const std::atomic<bool> stop{true};
    // The flag is up before the work begins, and the callback is left empty: stopping must work
    // without a listener.
    const WorkProgress stopping({}, &stop);
    const fs::path over = folder_ / "big.db";
    // MinGW's copy_file does not overwrite, whatever it is told.
    fs::remove(over);
    // The old file holds library bytes under a database name, so even a partly written database
    // would differ from it.
    fs::copy_file(library, over);
    const Status saved = save_record_file(over, tree.nodes(), tree.text_pool(), TextEncoding::ShiftJIS, {}, c.form, {}, stopping);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::Stopped);
    EXPECT_EQ(test::file_bytes(over), library_bytes);
    // The database loaded here was saved in full earlier in this round, so the stop is the only
    // reason for the load to fail.
    const auto loaded = load_record_file(database, 80'000'000, TextEncoding::UTF8, stopping);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().kind, ErrorKind::Stopped);
  }
  const std::atomic<bool> stop{true};
  const auto stopped_library = load_record_file(library, 80'000'000, TextEncoding::UTF8, WorkProgress({}, &stop));
  ASSERT_FALSE(stopped_library.ok());
  EXPECT_EQ(stopped_library.error().kind, ErrorKind::Stopped);
  // The four entries are big.lib, plain.db, compressed.db and big.db, which both rounds share. The
  // stopped saves added none.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 4);
}

// Both databases have the same extension, so the form has to come from the content. A library
// reports the plain form.
TEST_F(RecordFileOnDisk, TheFormOfALoadedFileIsTheOneFound) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  struct Case {
    const char* name;
    FileKind kind;
    DatabaseForm form;
  };
  const std::vector<Case> cases = {
      {"jiutian_guide_v5-1_lz4.db", FileKind::Database, DatabaseForm::Lz4},
      {"jiutian_guide_v5-1_uncompressed.db", FileKind::Database, DatabaseForm::Plain},
      {"D4.lib", FileKind::Library, DatabaseForm::Plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loaded = load_record_file(samples / c.name, 80'000'000, TextEncoding::UTF8);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value().kind, c.kind);
    EXPECT_EQ(loaded.value().form, c.form);
  }
}

}  // namespace
}  // namespace morvane

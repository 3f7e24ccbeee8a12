#include "formats/file_kinds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/position_keys.h"
#include "formats/lib_test_bytes.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"
#include "tests/support/string_sink.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

TEST(FileKinds, KindFollowsTheExtensionInAnyCase) {
  struct Case {
    const char* path;
    std::optional<FileKind> named;  // what the name says
    FileKind read_as;
  };
  const std::vector<Case> cases = {
      {"openings.db", FileKind::Database, FileKind::Database},
      {"dir/openings.lib.db", FileKind::Database, FileKind::Database},
      {"openings.DB", FileKind::Database, FileKind::Database},
      {"openings.Db", FileKind::Database, FileKind::Database},
      {"openings.dB", FileKind::Database, FileKind::Database},
      {"openings.lib", FileKind::Library, FileKind::Library},
      {"openings.LIB", FileKind::Library, FileKind::Library},
      {"openings.db.lib", FileKind::Library, FileKind::Library},
      {"openings.DBX", std::nullopt, FileKind::Library},
      {"openings.dbx", std::nullopt, FileKind::Library},
      {"openings.li", std::nullopt, FileKind::Library},
      {"notes.txt", std::nullopt, FileKind::Library},
      {".db", std::nullopt, FileKind::Library},  // a hidden file named "db", no extension
      {".lib", std::nullopt, FileKind::Library},
      {"db", std::nullopt, FileKind::Library},
      {"lib", std::nullopt, FileKind::Library},
      {"openings.", std::nullopt, FileKind::Library},
      {"folder.db/openings", std::nullopt, FileKind::Library},
      {"..db", FileKind::Database, FileKind::Database},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(kind_named_by(c.path), c.named);
    EXPECT_EQ(kind_of_path(c.path), c.read_as);
  }
}

TEST(FileKinds, APathNamedAsAKindGetsItsExtension) {
  struct Case {
    const char* path;
    FileKind kind;
    const char* named;
  };
  const std::vector<Case> cases = {
      {"dir/a.lib", FileKind::Library, "dir/a.lib"},
      {"dir/a.LIB", FileKind::Library, "dir/a.LIB"},  // already names it, in its own case
      {"dir/a.lib", FileKind::Database, "dir/a.db"},
      {"dir/a.DB", FileKind::Library, "dir/a.lib"},
      {"dir/a", FileKind::Library, "dir/a.lib"},
      {"dir/a", FileKind::Database, "dir/a.db"},
      {"dir/a.b.lib", FileKind::Database, "dir/a.b.db"},
      {"dir/notes.txt", FileKind::Database, "dir/notes.txt.db"},  // an extension of no kind stays
      {"dir/.lib", FileKind::Database, "dir/.lib.db"},               // a hidden file's name stays
      {"dir.lib/a", FileKind::Library, "dir.lib/a.lib"},
      {"dir/定石.lib", FileKind::Database, "dir/定石.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " as " + std::string(file_kind(c.kind).name));
    const fs::path named = path_named_as(path_from_utf8(c.path), c.kind);
    EXPECT_EQ(utf8_from_path(named), c.named);
    EXPECT_EQ(kind_named_by(named), c.kind);
  }
}

// A new row must not claim a name another row reads, or the first would win silently.
TEST(FileKinds, EachExtensionNamesOneKindAndEveryRowKnowsHowToRead) {
  std::set<std::string_view> seen;
  for (const FileKindRow& row : file_kinds()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(&file_kind(row.kind), &row);
    ASSERT_FALSE(row.extensions.empty());
    for (const std::string_view extension : row.extensions) {
      EXPECT_TRUE(seen.insert(extension).second) << extension;
      for (const char c : extension) EXPECT_FALSE(c >= 'A' && c <= 'Z') << extension;
      const std::string name = "x." + std::string(extension);
      EXPECT_EQ(row.read ? kind_named_by(name) : games_kind_named_by(name), row.kind);
      EXPECT_EQ(row.read ? games_kind_named_by(name) : kind_named_by(name), std::nullopt);
    }
    EXPECT_NE(row.sniff, nullptr);
    EXPECT_EQ(row.write != nullptr, !row.forms.empty());
    // A row reads records or games, never both: opening and importing each ask for one.
    EXPECT_NE(row.read != nullptr, row.read_games != nullptr);
    if (row.read_games) {
      EXPECT_EQ(row.write, nullptr);
    }
  }
  EXPECT_EQ(record_extensions(), (std::vector<std::string_view>{"lib", "db"}));
  EXPECT_EQ(game_extensions(), (std::vector<std::string_view>{"rif", "bdt", "psq", "pos", "sgf", "txt"}));
  EXPECT_EQ(file_types().size(), kFileTypeCount);
  EXPECT_EQ(form_written(FileKind::Library, DatabaseForm::Lz4), DatabaseForm::Plain);
  EXPECT_EQ(form_written(FileKind::Database, DatabaseForm::Lz4), DatabaseForm::Lz4);
}

// h8 with a comment, then i9 and j8 below it (no two the same position up to symmetry),
// i9 with a board text.
RecordTree small_tree() {
  RecordTreeBuilder tree(RecordTree::root_only());
  const NodeIndex h8 = tree.add_child(kRootNode, 7, 7, canonical_key(std::vector{Point::at(7, 7)}));
  tree.set_comment(h8, tree.text_pool().intern("centre"));
  const NodeIndex i9 = tree.add_child(h8, 8, 8, canonical_key(std::vector{Point::at(7, 7), Point::at(8, 8)}));
  tree.set_board_text(i9, tree.text_pool().intern("A"));
  tree.add_child(h8, 9, 7, canonical_key(std::vector{Point::at(7, 7), Point::at(9, 7)}));
  return std::move(tree).finish();
}

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Every type the save dialog offers reads back, through its own row, as a file of its
// kind in the form it was written, every position with its texts.
TEST(FileKinds, EveryTypeReadsBackWhatItWrote) {
  const RecordTree tree = small_tree();
  for (const FileType type : file_types()) {
    const FileKindRow& row = file_kind(type.kind);
    SCOPED_TRACE(std::string(row.name) + (type.form == DatabaseForm::Lz4 ? " lz4" : ""));
    StringSink written;
    ASSERT_TRUE(write_record_file(type.kind, type.form, tree.nodes(), tree.text_pool(), TextEncoding::UTF8, {}, written));
    EXPECT_NE(row.sniff(bytes_of(written.text)), Sniff::Unlike);
    ReadNotes notes;
    Result<RecordTree> back = row.read(bytes_of(written.text), ReadOptions{1000, TextEncoding::UTF8, {}}, notes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(notes.form, type.form);
    for (NodeIndex node = 1; node < tree.node_count(); ++node) {
      const std::optional<NodeIndex> found = back.value().lookup_position(tree.nodes()[node].key);
      ASSERT_TRUE(found.has_value()) << node;
      const std::uint32_t texts = back.value().nodes()[*found].texts;
      EXPECT_EQ(back.value().text_pool().comment_text(texts, TextEncoding::UTF8),
                tree.text_pool().comment_text(tree.nodes()[node].texts, TextEncoding::UTF8));
      EXPECT_EQ(back.value().text_pool().board_text(texts, TextEncoding::UTF8),
                tree.text_pool().board_text(tree.nodes()[node].texts, TextEncoding::UTF8));
    }
  }
}

// What a load says of a file whose name gives one kind and whose bytes may not: the
// question to ask before opening such a file is built on it.
TEST(FileKinds, ALoadSaysWhetherTheBytesLookLikeTheirKind) {
  const fs::path folder = fs::temp_directory_path() / ("morvane_file_kinds_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const RecordTree tree = small_tree();
  ASSERT_TRUE(save_record_file(folder / "real.lib", tree.nodes(), tree.text_pool(), TextEncoding::UTF8).ok());
  ASSERT_TRUE(save_record_file(folder / "plain.db", tree.nodes(), tree.text_pool(), TextEncoding::UTF8).ok());
  ASSERT_TRUE(save_record_file(folder / "small.db", tree.nodes(), tree.text_pool(), TextEncoding::UTF8, {},
                               DatabaseForm::Lz4)
                  .ok());
  // Twenty bytes that any reader takes for a header, then h8 alone.
  std::ofstream(folder / "unsigned.lib", std::ios::binary)
      << test::LibBytes(std::string(20, '\0')).record(0x78, kLibFlagNoChild).str();
  struct Case {
    const char* name;
    FileKind kind;
    Sniff content;
  };
  const std::vector<Case> cases = {
      {"real.lib", FileKind::Library, Sniff::Alike},
      {"unsigned.lib", FileKind::Library, Sniff::Unlike},
      {"plain.db", FileKind::Database, Sniff::NoSign},
      {"small.db", FileKind::Database, Sniff::Alike},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<LoadedRecord> loaded = load_record_file(folder / c.name, 1000, TextEncoding::UTF8);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value().kind, c.kind);
    EXPECT_EQ(loaded.value().content, c.content);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace morvane

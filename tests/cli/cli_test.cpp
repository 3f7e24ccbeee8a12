// morvane-cli run as a program: exit statuses, messages and the exact dump format.
#include <gtest/gtest.h>
#include <morvane_version.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include "formats/lz4_frame.h"
#include "platform/private_temp_file.h"
#include "samples.h"
#include "tests/cli/cli_runner.h"
#include "tests/formats/lib_test_bytes.h"

namespace morvane {
namespace {

using namespace testing_cli;

namespace fs = std::filesystem;

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("morvane_cli_" + std::to_string(current_process_id()));
    fs::create_directories(folder_);
    ASSERT_TRUE(fs::exists(cli_path())) << cli_path() << " is not built";
  }
  void TearDown() override { fs::remove_all(folder_); }

  CliRun run(const std::string& arguments) const { return run_cli(arguments, folder_ / "stderr.txt"); }

  fs::path write(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path folder_;
};

TEST_F(Cli, HelpAndErrors) {
  struct Case {
    std::string arguments;
    int status;
    const char* out_starts;
    const char* err_starts;
  };
  const std::vector<Case> cases = {
      {"--help", 0, "usage: ", ""},
      {"--version", 0, "morvane-cli " MORVANE_VERSION "\n", ""},
      {"info --help", 0, "usage: ", ""},
      {"line --help", 0, "usage: morvane-cli line ", ""},
      {"dump --help", 0, "usage: morvane-cli dump ", ""},
      {"info " + (folder_ / "missing.lib").string(), 1, "", "error: "},
      {"dump " + write("short.lib", "RenLib").string(), 1, "", "error: "},
      {"convert " + write("one_move.lib", test::LibBytes().record(0x78, kLibFlagNoChild).str()).string() + " " +
           (folder_ / "no" / "x.lib").string(),
       1, "", "error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun r = run(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out.rfind(c.out_starts, 0), 0u) << r.out;
    EXPECT_EQ(r.err.rfind(c.err_starts, 0), 0u) << r.err;
  }
}

// Every command reads its arguments the same way: a wrong one is named on the first line
// of standard error, the usage follows, nothing goes to standard output, and the status is 2.
TEST_F(Cli, UsageErrorsNameTheWrongArgument) {
  const std::string encodings = "ShiftJIS, UTF8, GBK, Big5, EucKR, Windows1251 or Windows1252";
  const std::string point = "a point needs x,y with both 0..14 or a board name a1..o15, got ";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"", "missing command"},
      {"frobnicate", "unknown command \"frobnicate\""},
      {"info", "missing FILE"},
      {"info a.lib b.lib", "unexpected argument \"b.lib\""},
      {"info --foo a.lib", "unknown option --foo"},
      {"convert only_one.lib", "missing OUT"},
      {"convert --encoding Latin1 a.lib b.lib", "--encoding needs " + encodings + ", got \"Latin1\""},
      {"convert a.lib b.lib --encoding", "--encoding needs " + encodings},
      {"convert --lz4 a.lib b.lib", "--lz4 needs an OUT that is a database (.db), got \"b.lib\""},
      {"dump --decode", "--decode needs " + encodings},
      {"dump --max-nodes ten x.lib", "--max-nodes needs a number, got \"ten\""},
      {"dump --max-nodes -1 x.lib", "--max-nodes needs a number, got \"-1\""},
      {"dump -x x.lib", "unknown option -x"},
      {"search x.lib", "missing TEXT"},
      {"search -x.lib text", "unknown option -x.lib"},
      {"search --decode GB2312 x.lib text", "--decode needs " + encodings + ", got \"GB2312\""},
      {"merge a.lib b.lib", "missing OUT"},
      {"merge a.lib b.lib c.lib d.lib", "unexpected argument \"d.lib\""},
      {"rules 7,7 15,0", point + "\"15,0\""},
      {"rules h8 p8", point + "\"p8\""},
      {"rules h8 h16", point + "\"h16\""},
      {"rules 7,7 --fast", "unknown option --fast"},
      {"line", "missing parse or export"},
      {"line transpose h8", "unknown line command \"transpose\""},
      {"line parse notation", "missing TEXT"},
      {"line parse kifu h8", "line parse needs notation, sgf or url, got \"kifu\""},
      {"line export png 7,7", "line export needs notation, sgf, v1 or v2, got \"png\""},
      {"line export notation 7,7 7", point + "\"7\""},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(arguments);
    const CliRun r = run(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The commands with a usage of their own show it; the others show the general one.
    std::string usage = "usage: morvane-cli <command> ";
    for (const char* own : {"line", "dump"}) {
      if (std::string_view(arguments).starts_with(own)) usage = std::string("usage: morvane-cli ") + own + " ";
    }
    EXPECT_EQ(r.err.rfind("error: " + error + "\n" + usage, 0), 0u) << r.err;
  }
}

// A .lib that does not start like a RenLib library, or that ends before its records do, is
// still read, but every command says so on standard error and exits with status 1.
TEST_F(Cli, FilesThatAreNotWholeLibrariesAreReadWithAWarning) {
  std::mt19937 random(29);
  std::string noise(4096, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  const fs::path not_a_library = write("noise.lib", noise);
  // h8, then i9, which promises a child the file does not hold.
  const fs::path cut = write("cut.lib", test::LibBytes().record(0x78, 0).record(0x89, 0).str());
  const std::string no_header = "warning: " + not_a_library.string() + ": does not start like a RenLib library\n";
  const std::string ends_early = "warning: " + cut.string() + ": the file ends early: read 3 nodes of it\n";
  struct Case {
    std::string arguments;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"info " + not_a_library.string(), no_header},
      {"dump " + not_a_library.string(), no_header},
      {"convert " + not_a_library.string() + " " + (folder_ / "noise_copy.lib").string(), no_header},
      {"info " + cut.string(), ends_early},
      {"dump " + cut.string(), ends_early},
      {"search " + cut.string() + " x", ends_early},
      {"merge " + cut.string() + " " + cut.string() + " " + (folder_ / "merged.lib").string(), ends_early + ends_early},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun r = run(c.arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind(c.warning, 0), 0u) << r.err;
  }
  EXPECT_EQ(run("info " + cut.string()).out.rfind("kind library\nnodes 3\n", 0), 0u);
  // What was read is written: the copy is a whole library, read without a word.
  const CliRun copy = run("info " + (folder_ / "merged.lib").string());
  EXPECT_EQ(copy.status, 0) << copy.err;
  EXPECT_EQ(copy.err, "");
}

// Every output goes through the safe save, which never writes over what is not a plain
// file it may write: the command fails with the reason and the target stays as it was.
TEST_F(Cli, OutputsThatAreNoWritableFileAreRefused) {
  const fs::path library = write("a.lib", test::LibBytes().record(0x78, kLibFlagNoChild).str());
  const fs::path read_only = write("read_only.lib", "keep me");
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case {
    std::string name;
    fs::path out;
    const char* reason;
  };
#ifdef _WIN32
  const char* const folder_reason = "target is a folder";
#else
  const char* const folder_reason = "cannot replace file";
#endif
  std::vector<Case> cases = {{"a read-only file", read_only, "target is read-only"},
                             {"a folder", folder_, folder_reason}};
#ifndef _WIN32
  const fs::path fifo = folder_ / "fifo.lib";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({"a FIFO", fifo, "target is not a regular file"});
  // Like /dev/null, but made here, where nothing else uses it.
  const fs::path device = folder_ / "null.db";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    cases.push_back({"a character device", device, "target is not a regular file"});
  }
#endif
  for (const Case& c : cases) {
    for (const std::string& command : {std::string("convert "), "merge " + library.string() + " "}) {
      SCOPED_TRACE(c.name + ", " + command);
      const fs::file_type type = fs::status(c.out).type();
      const CliRun r = run(command + library.string() + " " + c.out.string());
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err.rfind("error: " + c.out.string() + ": " + c.reason, 0), 0u) << r.err;
      EXPECT_EQ(fs::status(c.out).type(), type);
    }
  }
  fs::permissions(read_only, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(test::file_bytes(read_only), std::vector<std::uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
}

TEST_F(Cli, InfoCountsTheLoadedTree) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const std::string library = (samples / "Allrenjuopenings.lib").string();
  const CliRun r = run(library);
  EXPECT_EQ(r.status, 2);  // no subcommand
  const CliRun info = run("info " + library);
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out.rfind("kind library\nnodes 39885\nreachable 39885\npositions ", 0), 0u) << info.out;
  EXPECT_NE(info.out.find("\nload_ms "), std::string::npos);
}

TEST_F(Cli, DatabasesThatCannotBeReadSayWhyAndOnesCutShortSayHowMuchWasRead) {
  // Two records, a black stone at 7,7 and then a white one at 8,8 beside it.
  const std::string whole("\x02\x00\x00\x00"
                          "\x05\x00\x02\x0F\x0F\x07\x07\x00\x00"
                          "\x07\x00\x02\x0F\x0F\x07\x07\x08\x08\x00\x00",
                          4 + 9 + 11);
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    const char* err;  // what standard error says after the file's path, all of it
  };
  const Case cases[] = {
      {"whole.db", whole, 0, nullptr},
      {"cut.db", whole.substr(0, whole.size() - 3), 1, ": the file ends early: read 1 of 2 records\n"},
      {"overclaimed.db", std::string("\xFF\xFF\xFF\x00", 4) + whole.substr(4), 1,
       ": the declared record count cannot fit the file's size\n"},
      {"damaged.db", std::string("\x04\x22\x4D\x18\x64\x40\xA7", 7) + "damaged", 1,
       ": LZ4 decompression failed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = utf8_from_path(write(c.name, c.bytes));
    // Standard error is a file here, so no progress is shown whatever the work takes.
    const CliRun info = run("info '" + path + "'");
    EXPECT_EQ(info.status, c.status);
    // A file read in part is read with a warning, and the exit status says not all went well.
    const bool read = std::string_view(c.name) == "cut.db";
    const std::string said = c.err == nullptr ? "" : (read ? "warning: " : "error: ") + path + c.err;
    EXPECT_EQ(info.err, said);
  }
}

TEST_F(Cli, DumpPrintsTheArenaExactly) {
  // Root record with comment "ab", then h8 and a pass with board text "a1".
  const fs::path file = write("small.lib", test::LibBytes()
                                               .record(0x00, kLibFlagComment, "ab")
                                               .record(0x78, 0x00)
                                               .record(0x00, kLibFlagNoChild | kLibFlagBoardText, "", "a1")
                                               .str());
  const CliRun r = run("dump " + file.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string h8 = "723bacc76bd51551";  // the key of a black stone on h8
  EXPECT_EQ(r.out,
            "nodes 3\n"
            "0 - 1 - - 0000000000000000 ffff 0 00 6162 -\n"
            "1 0 2 - - " + h8 + " 0707 1 00 - -\n"
            "2 1 - - 1 " + h8 + " ffff 2 00 - 6131\n");

  const CliRun limited = run("dump --max-nodes 2 " + file.string());
  ASSERT_EQ(limited.status, 0);
  EXPECT_EQ(limited.out.rfind("nodes 2\n", 0), 0u);
}

TEST_F(Cli, DumpDecodesTextsWhenAsked) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const std::string guide = (samples / "shuxingge_opening_guide_gbk.lib").string();
  const CliRun raw = run("dump " + guide);
  const CliRun decoded = run("dump --decode GBK " + guide);
  ASSERT_EQ(raw.status, 0);
  ASSERT_EQ(decoded.status, 0);
  const std::string node1 = decoded.out.substr(decoded.out.find("\n1 "), 400);
  EXPECT_NE(node1.find("e58fafe4bba5e4bca0e99885"), std::string::npos);  // "可以传阅" as UTF-8
  EXPECT_NE(raw.out.find("bfc9d2d4b4abd4c4"), std::string::npos);        // the same in GBK
}

TEST_F(Cli, ConvertWritesTheFormatOfTheTarget) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const std::string library = (samples / "D4.lib").string();
  const fs::path copy = folder_ / "copy.lib";
  const CliRun converted = run("convert " + library + " " + copy.string());
  ASSERT_EQ(converted.status, 0) << converted.err;
  const CliRun original = run("dump " + library);
  const CliRun back = run("dump " + copy.string());
  EXPECT_EQ(back.out, original.out);

  const fs::path database = folder_ / "COPY.DB";  // a database in any letter case
  ASSERT_EQ(run("convert --encoding UTF8 " + copy.string() + " " + database.string()).status, 0);
  const CliRun info = run("info " + database.string());
  EXPECT_EQ(info.out.rfind("kind database\n", 0), 0u) << info.out << info.err;

  // Compressed, it is an LZ4 frame that reads back as the same database.
  const fs::path compressed = folder_ / "copy_lz4.db";
  ASSERT_EQ(run("convert --lz4 --encoding UTF8 " + copy.string() + " " + compressed.string()).status, 0);
  const std::vector<std::uint8_t> frame = test::file_bytes(compressed);
  EXPECT_TRUE(starts_with_lz4_frame(frame));
  EXPECT_LT(frame.size(), fs::file_size(database));
  EXPECT_EQ(run("dump " + compressed.string()).out, run("dump " + database.string()).out);
}

// The distinct texts of a dump (its last two columns, hex), whatever nodes hold them, as
// bytes with line ends as a database keeps them (LF alone).
std::set<std::string> dumped_texts(const std::string& dump) {
  std::set<std::string> texts;
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> columns{std::istream_iterator<std::string>(words), {}};
    if (columns.size() != 11) continue;
    for (const std::string& hex : {columns[9], columns[10]}) {
      if (hex == "-" || hex == ".") continue;
      std::string bytes;
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const char byte = static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        if (byte == '\n' && !bytes.empty() && bytes.back() == '\r') bytes.pop_back();
        bytes.push_back(byte);
      }
      texts.insert(bytes);
    }
  }
  return texts;
}

TEST_F(Cli, TextsAreNotReencodedThroughAGuessedDecoding) {
  MORVANE_SAMPLES_OR_SKIP(samples);
  const std::string gbk = (samples / "Allrenjuopenings.lib").string();
  const std::string d4 = (samples / "D4.lib").string();
  const std::string out_db = (folder_ / "out.db").string();
  const std::string out_lib = (folder_ / "out.lib").string();
  // Writing a database re-encodes; writing a library keeps the bytes and needs no word.
  const struct {
    std::string arguments;
    int status;
    std::string names;  // in the message when refused
  } cases[] = {
      {"convert " + gbk + " " + out_db, 2, "--encoding GBK"},
      {"convert --lz4 " + gbk + " " + out_db, 2, "--encoding GBK"},
      {"merge " + d4 + " " + gbk + " " + out_db, 2, "--encoding-b GBK"},
      {"convert " + gbk + " " + out_lib, 0, ""},
      {"convert --encoding ShiftJIS " + gbk + " " + out_db, 0, ""},
      {"convert --encoding GBK " + gbk + " " + out_db, 0, ""},
  };
  for (const auto& c : cases) {
    const CliRun ran = run(c.arguments);
    EXPECT_EQ(ran.status, c.status) << c.arguments << "\n" << ran.err;
    EXPECT_NE(ran.err.find(c.names), std::string::npos) << c.arguments << "\n" << ran.err;
    if (c.status != 0) {
      EXPECT_FALSE(fs::exists(out_db)) << c.arguments;
    }
  }

  // Given GBK, the database's texts (declared UTF-8) are the library's read as GBK; a
  // database record may join a comment and a board text in one text.
  ASSERT_EQ(run("convert --encoding GBK " + gbk + " " + out_db).status, 0);
  std::string written;
  for (const std::string& text : dumped_texts(run("dump --decode UTF8 " + out_db).out)) written += text + '\0';
  const std::set<std::string> read = dumped_texts(run("dump --decode GBK " + gbk).out);
  EXPECT_GT(read.size(), 100u);
  for (const std::string& text : read) EXPECT_NE(written.find(text), std::string::npos) << text;
  // A database declares its charset, which counts as given.
  EXPECT_EQ(run("convert " + out_db + " " + (folder_ / "again.db").string()).status, 0);
}

// Three small files built from bytes, each in its own encoding: a Shift_JIS library, a
// GBK one, and a database (UTF-8, which it declares) made from a UTF-8 library.
TEST_F(Cli, EachInputIsReadInItsOwnEncodingAndNothingIsWrittenAsCodes) {
  const std::string sjis = write("sjis.lib", test::LibBytes()
                                                 .record(0x78, kLibFlagNoChild | kLibFlagComment, "\x8D\x95\x94\xD4")  // 黒番
                                                 .str())
                               .string();
  const std::string gbk = write("gbk.lib", test::LibBytes()
                                               .record(0x78, kLibFlagComment, "\xC6\xE5\xC6\xD7\xBA\xDA\xCF\xC8")  // 棋谱黑先
                                               .record(0x89, kLibFlagNoChild | kLibFlagComment,
                                                       "\xB0\xD7\xC6\xE5\xB1\xD8\xCA\xA4")  // 白棋必胜
                                               .str())
                              .string();
  const std::string utf8_lib =
      write("utf8.lib", test::LibBytes().record(0x78, kLibFlagNoChild | kLibFlagComment, "标记 한국어").str()).string();
  const std::string db = (folder_ / "utf8.db").string();
  ASSERT_EQ(run("convert --encoding UTF8 " + utf8_lib + " " + db).status, 0);
  const auto out = [&](const std::string& name) { return (folder_ / name).string(); };

  const struct {
    std::string arguments;
    int status;
    std::vector<std::string> said;  // on standard error
    std::string written;            // the file written, when one is
    std::string decode;             // how its texts read
    std::vector<std::string> texts;
  } cases[] = {
      // A UTF-8 database into a Shift_JIS library: what Shift_JIS can't hold is refused.
      {"merge " + sjis + " " + db + " " + out("a.lib"), 2, {"(标记한국어)", ".db", "--utf8"}, "", "", {}},
      {"merge " + sjis + " " + db + " " + out("b.db"), 0, {}, out("b.db"), "UTF8", {"黒番\n标记 한국어"}},
      {"merge --utf8 " + sjis + " " + db + " " + out("c.lib"), 0, {}, out("c.lib"), "UTF8", {"黒番\n标记 한국어"}},
      // Two libraries: each decoding has to read its own texts well, or be given.
      {"merge " + sjis + " " + gbk + " " + out("d.lib"), 2, {"--encoding-b GBK"}, "", "", {}},
      {"merge --encoding-b GBK " + sjis + " " + gbk + " " + out("e.lib"), 2, {"胜"}, "", "", {}},
      {"merge " + gbk + " " + sjis + " " + out("f.lib"), 2, {"--encoding GBK"}, "", "", {}},
      {"merge --encoding GBK " + gbk + " " + sjis + " " + out("g.lib"), 0, {}, out("g.lib"), "GBK",
       {"棋谱黑先\n黒番", "白棋必胜"}},
      // analyse --store refuses as convert does, before it asks the engine anything.
      {"analyse --engine " + out("no_engine") + " --store " + gbk + " " + out("h.db"), 2, {"--encoding GBK"}, "", "",
       {}},
      {"analyse --engine " + out("no_engine") + " --encoding GBK --store " + gbk + " " + out("i.db"), 1,
       {"could not be started"}, out("i.db"), "UTF8", {"棋谱黑先", "白棋必胜"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun ran = run(c.arguments);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    for (const std::string& said : c.said) EXPECT_NE(ran.err.find(said), std::string::npos) << ran.err;
    if (c.written.empty()) continue;
    const std::vector<std::uint8_t> bytes = test::file_bytes(c.written);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("&#"), std::string::npos);
    const std::set<std::string> texts = dumped_texts(run("dump --decode " + c.decode + " " + c.written).out);
    EXPECT_EQ(texts, std::set<std::string>(c.texts.begin(), c.texts.end()));
  }
  for (const char* refused : {"a.lib", "d.lib", "e.lib", "f.lib", "h.db"}) EXPECT_FALSE(fs::exists(out(refused)));
  // The Shift_JIS bytes did not go into the GBK library raw.
  const std::vector<std::uint8_t> g = test::file_bytes(out("g.lib"));
  EXPECT_EQ(std::string(g.begin(), g.end()).find("\x8D\x95\x94\xD4"), std::string::npos);
}

// A database record holds one board text per point: one that has to go is counted.
TEST_F(Cli, ADatabaseSaysWhichBoardTextsItCouldNotHold) {
  // h8, then i7 and g9 (mirror images of one position), with j6 and f10 below them (one
  // point of that position), carrying two board texts.
  const fs::path library = write("mirrored.lib", test::LibBytes()
                                                     .record(0x78, 0x00)
                                                     .record(0x89, kLibFlagSibling)
                                                     .record(0x9A, kLibFlagNoChild | kLibFlagBoardText, "", "x")
                                                     .record(0x67, 0x00)
                                                     .record(0x56, kLibFlagNoChild | kLibFlagBoardText, "", "y")
                                                     .str());
  const CliRun ran = run("convert " + library.string() + " " + (folder_ / "mirrored.db").string());
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.err.find("mirrored.db: 1 board texts left out"), std::string::npos) << ran.err;
  const CliRun again = run("convert " + library.string() + " " + (folder_ / "copy.lib").string());
  EXPECT_EQ(again.err, "");  // a library holds them all
}

}  // namespace
}  // namespace morvane

// What the subcommands share: the usage, one reader of their arguments, the error
// conventions, and loading and saving record files with the failure reported.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/point.h"
#include "core/text_codec.h"
#include "core/texts_encoding.h"
#include "formats/record_file.h"

namespace morvane::cli {

inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr std::uint64_t kDefaultMaxNodes = 80'000'000;

extern const char* const kUsage;

using Args = std::vector<std::string>;  // the arguments after the subcommand's name

// [SECTION] Wrong usage and errors

// A word as a message quotes it: "b.lib".
std::string in_quotes(std::string_view word);
// Prints "error: <message>" and then the usage on standard error; returns the wrong-usage
// status.
int usage_error(std::string_view message, const char* usage = kUsage);
// Prints "error: <message>" on standard error and returns the error status.
int fail(const std::string& message);
// Prints the usage on standard output for --help.
int print_usage(const char* usage = kUsage);
// Prints "warning: <message>" on standard error: the command goes on, but its exit status
// (through exit_status) says that something was not as it should be.
void warn(const std::string& message);
// A command's own status, made the error status when it succeeded after a warning.
int exit_status(int status);

// [SECTION] Reading a command line
//
// A command tells the reader its options and its operands, then reads its arguments once.
// Options may stand anywhere, each value in the word after its name; --help prints the
// usage. Operands fill in order. A word that begins with '-' and names no option is a
// wrong option, except where a command lets its later operands begin with one (a search
// text). Any wrong word ends the command with a usage error that names it.
class ArgumentReader {
 public:
  explicit ArgumentReader(const char* usage = kUsage) : usage_(usage) {}

  void flag(std::string_view name, bool& on);
  void encoding(std::string_view name, std::optional<TextEncoding>& encoding);
  void count(std::string_view name, std::uint64_t& count);
  void text(std::string_view name, std::string& value);  // any word, a path say

  // A required operand, named as the usage names it ("FILE").
  void operand(std::string_view name, std::string& value);
  // Any number of operands after the required ones.
  void more_operands(std::vector<std::string>& values);
  // Operands from this one on (counted from 0) may begin with '-'.
  void dashes_from(std::size_t operand) { dashes_from_ = operand; }

  // The exit status when the command ends here (its usage printed, for --help or a wrong
  // word), nothing when it can run.
  std::optional<int> read(const Args& args) const;

  int usage_error(std::string_view message) const { return cli::usage_error(message, usage_); }

 private:
  struct Option {
    std::string_view name;
    std::string_view wants;                      // "a number"; empty for a flag
    std::function<bool(std::string_view)> take;  // false when the value is unusable
  };
  struct Operand {
    std::string_view name;
    std::string* value;
  };

  const char* usage_;
  std::vector<Option> options_;
  std::vector<Operand> operands_;
  std::vector<std::string>* more_ = nullptr;
  std::size_t dashes_from_ = static_cast<std::size_t>(-1);
};

// Settings-file spellings: ShiftJIS, UTF8, GBK, Big5, EucKR; then Windows1251, Windows1252.
std::optional<TextEncoding> encoding_named(std::string_view name);
std::string_view encoding_spelling(TextEncoding encoding);
std::optional<std::uint64_t> parse_count(std::string_view text);
// A point written "x,y", x the column from the left and y the row from the top, both 0..14.
std::string point_argument(Point p);
// The points of a line given as arguments: each argument a point written x,y, or as the
// board names it, "h8" (column letter in either case, row from the bottom 1..15), or more
// of them apart by spaces or written together, as the notation field and `search` write a
// line ("h8 h9 j10", "h8h9j10"). A usage error names the first argument that is none.
std::optional<int> read_points(const std::vector<std::string>& words, std::vector<Point>& points,
                               const char* usage = kUsage);
// Whether one argument reads as points of a line, as read_points reads them.
bool reads_as_points(std::string_view word);
// An answer spells its points as its line was given: board names when any argument used
// them, else x,y.
enum class PointSpelling : std::uint8_t { Coordinates, BoardNames };
PointSpelling spelling_of(const std::vector<std::string>& words);
std::string point_text(Point p, PointSpelling spelling);

// [SECTION] Record files and the output

// Shows on standard error how far a long file operation has got, as one line rewritten in
// place ("reading big.db 42%"), once the work has taken a second and only when standard
// error is a terminal; the line goes again when the work ends.
class TerminalProgress {
 public:
  explicit TerminalProgress(std::string what);
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  const WorkProgress& progress() const { return progress_; }

 private:
  void show(double done);

  std::string what_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point last_shown_;
  bool shown_ = false;
  WorkProgress progress_;
};

// Loads a record file as the viewer does, `given` the encoding named for its texts (ENC),
// if any; on failure prints "error: <path>: <message>". A library that does not start with
// RenLib's header, or a file that ends early, is still loaded, with a warning saying so.
std::optional<LoadedRecord> load_or_report(const std::string& path, std::optional<TextEncoding> given,
                                           std::uint64_t max_nodes = kDefaultMaxNodes);
// How the texts of a file are read: as it declares, else in the encoding given for it
// (ENC), else in the default (core/texts_encoding.h).
TextsEncoding texts_encoding_of(const LoadedRecord& loaded, std::optional<TextEncoding> given);
// Whether texts of `path` read as `read_as` may be re-encoded: they may when that encoding
// was given (declared by the file, or ENC), or when nothing in them says it is wrong.
// Otherwise prints "error: <path>: ..." naming what the texts look like and `option`, the
// option that gives this file's ENC, and returns false.
bool may_recode_or_report(const std::string& path, const RecordTree& tree, TextsEncoding read_as,
                          std::string_view option = "--encoding");
// The encoding's name as ENC spells it: "ShiftJIS".
std::string encoding_name(TextEncoding encoding);
// Saves the tree through the viewer's safe save, its progress on a terminal; false after
// "error: <path>: <message>". A library is written with `lib_version` in its header (the
// version of the file read). What the file's kind could not hold is said on standard
// error ("warning: <path>: 2 board texts left out ...").
bool save_or_report(const std::string& path, const RecordTree& tree, TextEncoding encoding,
                    DatabaseForm form = DatabaseForm::Plain, LibVersion lib_version = {});
// Writes bytes to standard output unbuffered by us; after the last, finish_output says
// whether they all reached it (the error status and a message when not).
void put_output(std::string_view bytes);
int finish_output();

}  // namespace morvane::cli

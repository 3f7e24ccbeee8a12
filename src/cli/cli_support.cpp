/*
 * Shared groundwork of the command-line commands: it turns argument words into options, operands
 * and board points, and loads and saves record files with messages on standard error. A command
 * registers its variables with an ArgumentReader, whose read fills them and returns an exit status
 * if the command must stop there. The parsers return an empty optional or false on bad input, and
 * their callers word the error. Warnings are remembered for the whole process, so that exit_status
 * can turn a success into an error status at the end.
 */
#include "cli/cli_support.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "core/recoding_doubt.h"
#include "platform/command_line.h"
#include "formats/line_text.h"
#include "platform/utf8_path.h"

namespace morvane::cli {

const char* const kUsage =
    "usage: morvane-cli <command> [options]\n"
    "\n"
    "  info FILE                                  kind, node counts, positions, texts, load time\n"
    "  convert [--encoding ENC] [--lz4] IN OUT    rewrite IN as OUT in the format OUT's extension selects;\n"
    "                                             --lz4: a database compressed as one LZ4 frame\n"
    "  dump [--max-nodes N] [--decode ENC] FILE   every node of the arena, one per line (see dump --help)\n"
    "  line parse {notation|sgf|url} TEXT         the points of a line text\n"
    "  line export {notation|sgf|v1|v2} [POINT ...]\n"
    "                                             the text of a line\n"
    "  rules [POINT ...]                          side to move, winner, opening, Black's forbidden points\n"
    "  search [--decode ENC] FILE TEXT            every comment and board text containing TEXT, any case\n"
    "  merge [--encoding ENC] [--encoding-b ENC] [--utf8] A B OUT\n"
    "                                             A with B's lines and texts added, saved as OUT;\n"
    "                                             --encoding for A's texts, --encoding-b for B's;\n"
    "                                             --utf8: a library OUT holds its texts in UTF-8\n"
    "  import [--encoding ENC] OUT FILE|FOLDER... played games merged into OUT (made when missing)\n"
    "  games [--encoding ENC] FILE|FOLDER... [--] [POINT ...]\n"
    "                                             how the games went on from the position the points make\n"
    "  analyse --engine PATH [--ms N] [--nbest K] [--threads T] [--hash MB] [POINT ...]\n"
    "                                             an engine's best moves in the position the points make\n"
    "  analyse --engine PATH [--ms N] ... --store IN OUT\n"
    "                                             every position of IN without evaluation analysed, saved as OUT\n"
    "  --version                                  the version of morvane-cli\n"
    "\n"
    "Files whose extension is \"db\" (in any letter case) are Yixin databases, all others RenLib\n"
    "libraries.\n"
    "ENC is one of ShiftJIS, UTF8, GBK, Big5, EucKR, Windows1251, Windows1252 (default ShiftJIS):\n"
    "how the texts of a file are read when it declares nothing (a database's charset record\n"
    "decides for itself).\n"
    "Game files are .rif, .bdt, .psq, .pos, .sgf and .txt (in any letter case); a FOLDER stands\n"
    "for every game file below it, in the byte order of the whole path.\n"
    "Texts written re-encoded (into a database, or merged into a file read in another\n"
    "encoding) need ENC given when they do not read well in ShiftJIS. No character is\n"
    "ever written as a code: what a library's encoding cannot hold is refused, naming it.\n"
    "POINT is x,y (x the column from the left, y the row from the top, both 0..14) or the\n"
    "board's name for it, a1..o15 (h8 is 7,7); one argument may hold a whole line in board\n"
    "names, \"h8 h9 j10\" (as search and analyse write a line) or h8h9j10; rules answers\n"
    "in the spelling it was given.\n";

namespace {

// In TextEncoding order, the first five spelled as the settings file spells them.
constexpr std::array<std::string_view, kAllTextEncodingCount> kEncodingNames = {
    "ShiftJIS", "UTF8", "GBK", "Big5", "EucKR", "Windows1251", "Windows1252"};
// Follows "needs" in the message ArgumentReader::read builds, so it has to list the same spellings
// as kEncodingNames.
constexpr std::string_view kWantsEncoding = "ShiftJIS, UTF8, GBK, Big5, EucKR, Windows1251 or Windows1252";
// Ends in "got " because read_points appends the refused word in quotes.
const std::string kWantsPoint = "a point needs x,y with both 0..14 or a board name a1..o15, got ";

std::optional<int> parse_coordinate(std::string_view text) {
  int value = -1;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the whole text counts as read
  // only if `ptr` reached its end: "7a" fails there, "15" fails on the range.
  if (error != std::errc{} || ptr != text.data() + text.size() || value < 0 || value >= kBoardSize) {
    return std::nullopt;
  }
  return value;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "h8" as the board is labelled: the column letter (either case) and the row counted from
// the bottom, 1..15; several written together ("h8h9j10") follow one another.
bool parse_board_names(std::string_view text, std::vector<Point>& points) {
  // Names read before a bad one stay in `points`: "h8z9" returns false with h8 already added. A
  // caller has to drop the list on false.
  if (text.empty()) return false;
  while (!text.empty()) {
    // Setting bit 0x20 folds an ASCII capital onto its small letter ('H' 0x48 becomes 'h' 0x68);
    // no character other than a letter lands in a..o this way.
    const char letter = static_cast<char>(text[0] | 0x20);
    if (letter < 'a' || letter >= 'a' + kBoardSize) return false;
    std::size_t end = 1;
    while (end < text.size() && is_digit(text[end])) ++end;
    const std::string_view digits = text.substr(1, end - 1);
    int row = 0;
    const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // A letter without digits is refused, and so is a row too long for an int, which from_chars
    // reports as an error.
    if (digits.empty() || error != std::errc{} || row < 1 || row > kBoardSize) return false;
    // Rows are labelled from the bottom but stored from the top: h8 gives x 7 and y 15 - 8 = 7, a1
    // gives x 0 and y 14.
    points.push_back(Point::at(letter - 'a', kBoardSize - row));
    text.remove_prefix(end);
  }
  return true;
}

std::optional<Point> parse_coordinates(std::string_view text) {
  // Splits at the first comma; in "7,7,7" the second part is "7,7", which parse_coordinate refuses
  // because of its comma.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int> x = parse_coordinate(text.substr(0, comma));
  const std::optional<int> y = parse_coordinate(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return Point::at(*x, *y);
}

// One argument of a line: points apart by white space, each x,y or board names.
bool parse_line_argument(std::string_view word, std::vector<Point>& points) {
  constexpr std::string_view kSpace = " \t\r\n";
  bool any = false;
  for (std::size_t at = word.find_first_not_of(kSpace); at != std::string_view::npos;
       at = word.find_first_not_of(kSpace, at)) {
    // The last piece has no white space after it, so find_first_of gives npos, which min turns
    // into the word's length.
    const std::size_t end = std::min(word.find_first_of(kSpace, at), word.size());
    const std::string_view piece = word.substr(at, end - at);
    // A comma decides the spelling for each piece, so "h8 7,6" may mix both. White space separates
    // pieces first, so "7, 7" is split into "7," and "7" and refused.
    if (piece.find(',') != std::string_view::npos) {
      const std::optional<Point> point = parse_coordinates(piece);
      if (!point) return false;
      points.push_back(*point);
    } else if (!parse_board_names(piece, points)) {
      return false;
    }
    any = true;
    at = end;
  }
  // An argument that is empty or all white space is an error, not a line without points.
  return any;
}

}  // namespace

// [SECTION] Wrong usage and errors

std::string in_quotes(std::string_view word) {
  std::string out(1, '"');
  out.append(word).push_back('"');
  return out;
}

int usage_error(std::string_view message, const char* usage) {
  // A string_view need not end in a zero byte, so its length goes along as the precision, which
  // printf wants as an int.
  std::fprintf(stderr, "error: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fputs(usage, stderr);
  return kExitUsage;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return kExitError;
}

int print_usage(const char* usage) {
  std::fputs(usage, stdout);
  return 0;
}

namespace {
// Set by warn and not cleared again: one warning counts for the rest of the run.
bool warned = false;
}  // namespace

void warn(const std::string& message) {
  std::fprintf(stderr, "warning: %s\n", message.c_str());
  warned = true;
}

// A run that warned does not end as a success, while a status that is already an error is kept as
// it is.
int exit_status(int status) { return status == 0 && warned ? kExitError : status; }

// [SECTION] Reading a command line

void ArgumentReader::flag(std::string_view name, bool& on) {
  // The empty `wants` marks an option without a value, which read takes without looking at the
  // next word. The lambda holds a reference, as those of the other options do, so the caller's
  // variable must live until read is done.
  options_.push_back({name, {}, [&on](std::string_view) { return on = true; }});
}

void ArgumentReader::encoding(std::string_view name, std::optional<TextEncoding>& encoding) {
  options_.push_back({name, kWantsEncoding, [&encoding](std::string_view value) {
                        // A misspelled name empties `encoding` before the refusal, so its value
                        // means nothing after a usage error.
                        encoding = encoding_named(value);
                        return encoding.has_value();
                      }});
}

void ArgumentReader::count(std::string_view name, std::uint64_t& count) {
  options_.push_back({name, "a number", [&count](std::string_view value) {
                        const std::optional<std::uint64_t> parsed = parse_count(value);
                        // Assigned only when the number parsed, so the default the caller put
                        // there survives otherwise.
                        if (parsed) count = *parsed;
                        return parsed.has_value();
                      }});
}

void ArgumentReader::text(std::string_view name, std::string& value) {
  options_.push_back({name, "a value", [&value](std::string_view given) {
                        value = std::string(given);
                        // An empty value is refused, as in `--engine ""`.
                        return !given.empty();
                      }});
}

// The order of these calls is the order in which read hands out the words.
void ArgumentReader::operand(std::string_view name, std::string& value) { operands_.push_back({name, &value}); }

void ArgumentReader::more_operands(std::vector<std::string>& values) { more_ = &values; }

// Goes through the words once, left to right, and stops at the first error. An empty result means
// the command may go on; a status means the usage or an error has been printed and the command has
// to return it.
std::optional<int> ArgumentReader::read(const Args& args) const {
  std::size_t operands = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // Looked at before the options, but a word that an option takes as its value has been skipped
    // by then, so it does not ask for help there.
    if (word == "--help") return print_usage(usage_);
    const Option* option = nullptr;
    for (const Option& o : options_) {
      if (word == o.name) option = &o;
    }
    if (option != nullptr) {
      if (option->wants.empty()) {
        option->take({});
        continue;
      }
      if (i + 1 == args.size()) return usage_error(word + " needs " + std::string(option->wants));
      // The next word is the value whatever it looks like, even with a leading dash. An option
      // given twice is taken twice, and the later value stands.
      const std::string& value = args[++i];
      if (!option->take(value)) {
        return usage_error(word + " needs " + std::string(option->wants) + ", got " + in_quotes(value));
      }
      continue;
    }
    // Once `dashes_from_` operands are in, a word with a leading dash passes as an operand instead
    // of being an unknown option. Registered options are still recognised after that, since they
    // were looked up above.
    if (word.starts_with('-') && operands < dashes_from_) return usage_error("unknown option " + word);
    // Named operands are filled first; the open list gets what is left over.
    if (operands < operands_.size()) {
      *operands_[operands].value = word;
    } else if (more_ != nullptr) {
      more_->push_back(word);
    } else {
      return usage_error("unexpected argument " + in_quotes(word));
    }
    ++operands;
  }
  // The count is also the index of the first operand left unfilled, so the message names that one.
  // The open list may stay empty; a command that needs words there checks for itself.
  if (operands < operands_.size()) return usage_error("missing " + std::string(operands_[operands].name));
  return std::nullopt;
}

std::optional<TextEncoding> encoding_named(std::string_view name) {
  for (std::size_t i = 0; i < kEncodingNames.size(); ++i) {
    // Letter case matters, and the index is cast straight to the enumeration, so the table and
    // TextEncoding must change together.
    if (name == kEncodingNames[i]) return static_cast<TextEncoding>(i);
  }
  return std::nullopt;
}

std::string_view encoding_spelling(TextEncoding encoding) {
  const auto i = static_cast<std::size_t>(encoding);
  // A value outside the table gets the first spelling, ShiftJIS, instead of reading past the end.
  return i < kEncodingNames.size() ? kEncodingNames[i] : kEncodingNames[0];
}

std::optional<std::uint64_t> parse_count(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be one number that fits 64 bits: "12ms" stops early, "-1" has a sign
  // from_chars does not take for an unsigned type, and 18446744073709551616 is one too large.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string point_argument(Point p) { return std::to_string(p.x()) + ',' + std::to_string(p.y()); }

std::optional<int> read_points(const std::vector<std::string>& words, std::vector<Point>& points,
                               const char* usage) {
  // Points are appended in the order of the words, which is the order of play. Without words the
  // list stays as it was and there is no error, so a command run without points gets the empty
  // board.
  for (const std::string& word : words) {
    if (!parse_line_argument(word, points)) return usage_error(kWantsPoint + in_quotes(word), usage);
  }
  return std::nullopt;
}

bool reads_as_points(std::string_view word) {
  // Runs the same parser as read_points into a list that is thrown away, so the two agree on what
  // a point is.
  std::vector<Point> points;
  return parse_line_argument(word, points);
}

PointSpelling spelling_of(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    // One character beyond digits, commas and white space decides for board names, so "7,7" with
    // "h8" counts as board names. No words at all give coordinates.
    if (word.find_first_not_of("0123456789, \t\r\n") != std::string::npos) return PointSpelling::BoardNames;
  }
  return PointSpelling::Coordinates;
}

std::string point_text(Point p, PointSpelling spelling) {
  if (spelling == PointSpelling::Coordinates) return point_argument(p);
  return export_notation(std::span<const Point>(&p, 1));
}

// [SECTION] Record files and the output

TerminalProgress::TerminalProgress(std::string what) : what_(std::move(what)), started_(std::chrono::steady_clock::now()) {
  // When standard error is redirected, show is not hooked up, so no carriage returns end up in a
  // log. The callback holds `this`, so the object has to stay where it is while the work runs.
  if (standard_error_is_terminal()) progress_ = WorkProgress([this](double done) { show(done); });
}

TerminalProgress::~TerminalProgress() {
  if (!shown_) return;
  // Overwrites the line with blanks and returns to its start. The line is `what_` plus 5
  // characters (a space, three digits, the percent sign), so 8 covers it with 3 to spare.
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(what_.size() + 8), "");
  std::fflush(stderr);
}

void TerminalProgress::show(double done) {
  // Rewritten a few times a second at most, and not at all for work of under a second.
  const auto now = std::chrono::steady_clock::now();
  // `shown_` is tested before `last_shown_`, which holds no time until something has been shown.
  if (now - started_ < std::chrono::seconds(1) || (shown_ && now - last_shown_ < std::chrono::milliseconds(200))) {
    return;
  }
  last_shown_ = now;
  shown_ = true;
  // `done` is a fraction, and the cast cuts it: 0.999 shows 99%. The fixed width of three lets a
  // later figure cover the earlier one.
  std::fprintf(stderr, "\r%s %3d%%", what_.c_str(), static_cast<int>(done * 100.0));
  std::fflush(stderr);
}

std::optional<LoadedRecord> load_or_report(const std::string& path, std::optional<TextEncoding> given,
                                           std::uint64_t max_nodes) {
  // The lambda bounds the life of the progress line: its destructor wipes it before any message
  // below is printed, which would otherwise land on the same row.
  Result<LoadedRecord> loaded = [&] {
    const TerminalProgress shown("reading " + path);
    return load_record_file(path_from_utf8(path), max_nodes, given.value_or(kDefaultTextEncoding), shown.progress());
  }();
  if (!loaded) {
    fail(path + ": " + loaded.error().message);
    return std::nullopt;
  }
  // From here on the record is usable and is returned in spite of the warnings; they make
  // exit_status report an error at the end.
  if (loaded.value().content == Sniff::Unlike) warn(path + ": does not start like a RenLib library");
  if (loaded.value().ends_early) {
    warn(path + ": the file ends early: read " + std::to_string(loaded.value().tree.node_count()) + " nodes of it");
  }
  const DbRecordCount& records = loaded.value().records;
  // With `max_nodes` reached, fewer records than declared is the caller's own limit at work, not a
  // short file, so nothing is said.
  if (records.read < records.declared && loaded.value().tree.node_count() < max_nodes) {
    warn(path + ": the file ends early: read " + std::to_string(records.read) + " of " +
         std::to_string(records.declared) + " records");
  }
  return std::move(loaded).value();
}

TextsEncoding texts_encoding_of(const LoadedRecord& loaded, std::optional<TextEncoding> given) {
  return texts_encoding(loaded.tree, given, kDefaultTextEncoding);
}

std::string encoding_name(TextEncoding encoding) { return std::string(encoding_spelling(encoding)); }

bool may_recode_or_report(const std::string& path, const RecordTree& tree, TextsEncoding read_as,
                          std::string_view option) {
  // An encoding marked as given is accepted without a look at the texts, which is how a user
  // overrides the doubt below.
  if (read_as.given) return true;
  const TextEncoding decoding = read_as.encoding;
  const std::optional<RecodingDoubt> doubt = recoding_doubt(tree.text_pool(), decoding);
  if (!doubt) return true;
  const auto name = encoding_name;
  const std::string given(option);
  std::string message = path + ": ";
  // With a likely encoding the message offers both ways out. For `option` "--encoding", texts read
  // as ShiftJIS that look like GBK give "give --encoding GBK (or --encoding ShiftJIS to keep
  // that)". Without one, it can only ask for a name.
  if (doubt->likely) {
    message += "texts look like " + name(*doubt->likely) + ", not " + name(decoding) + "; re-encoding them as " +
               name(decoding) + " would ruin them: give " + given + " " + name(*doubt->likely) + " (or " + given +
               " " + name(decoding) + " to keep that)";
  } else {
    message += "some texts are not valid " + name(decoding) + "; re-encoding them would ruin them: name their encoding with " +
               given;
  }
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return false;
}

bool save_or_report(const std::string& path, const RecordTree& tree, TextEncoding encoding, DatabaseForm form,
                    LibVersion lib_version) {
  TextsLeftOut left_out;
  // Scoped as in load_or_report, so that the progress line is gone before an error or warning is
  // written.
  const Status saved = [&] {
    const TerminalProgress shown("writing " + path);
    return save_record_file(path_from_utf8(path), tree.nodes(), tree.text_pool(), encoding, tree.unlinked_positions(), form,
                            lib_version, shown.progress(), nullptr, &left_out);
  }();
  if (!saved) {
    fail(path + ": " + saved.error().message);
    return false;
  }
  // Printed directly and not through warn, so texts left out do not change the exit status; the
  // save still counts as done.
  if (left_out.board_texts > 0) {
    std::fprintf(stderr,
                 "warning: %s: %llu board texts left out: another node of the same position had its own on the same "
                 "point, and a database record holds one (the later is kept)\n",
                 path.c_str(), static_cast<unsigned long long>(left_out.board_texts));
  }
  return true;
}

// Writes by length, so zero bytes pass through. The result is not looked at here, which is why a
// command ends with finish_output.
void put_output(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

int finish_output() {
  // Standard output may be buffered, so a full disk or closed pipe can show only when the rest is
  // flushed. It belongs after the last put_output, and its status is the command's.
  if (std::fflush(stdout) != 0) return fail("cannot write the output");
  return 0;
}

}  // namespace morvane::cli
